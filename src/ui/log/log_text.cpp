/*
 * Turns CPD values into the texts, colours and measures used by the log pages. The functions hold
 * no state, and the current time is passed in rather than read here. Longer texts are put together
 * from the small helpers: the status line joins the date, hours and day-count functions, and the
 * reflection check measures its text through the shared trimmed length.
 */
#include "ui/log/log_text.h"

#include "core/data/cpd_entry.h"
#include "core/data/unicode_text.h"
#include "core/domain/cpd.h"

#include <array>
#include <cmath>

namespace orvanta::logpage {

namespace {

constexpr std::array<const char*, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::int64_t kMicrosPerDay = 86'400'000'000;

} // namespace

QString text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string utf8(const QString& text) {
    return text.toStdString();
}

QString hours(double value) {
    return text(cpd::_fmt(value));
}

QColor typeColor(std::string_view typeId) {
    if (typeId == "formal") {
        return QColor(0x3A86FF);
    }
    if (typeId == "onTheJob") {
        return QColor(0x2E9E5B);
    }
    if (typeId == "professional") {
        return QColor(0x8E44AD);
    }
    if (typeId == "informal") {
        return QColor(0xE2B33C);
    }
    // "other" and any id the screens do not know.
    return QColor(0x7F8C8D);
}

QString fmtDate(const DateTime& date) {
    const Date day = date.date();
    // The month indexes the table unchecked, so it must be 1 to 12: March, 3, reads slot 2.
    return QString::number(day.day) + QLatin1Char(' ') +
           QLatin1String(kMonths[static_cast<std::size_t>(day.month - 1)]) + QLatin1Char(' ') +
           QString::number(day.year);
}

std::int64_t wholeDaysBetween(const DateTime& now, const DateTime& then) {
    return DateTime::microsBetween(now, then) / kMicrosPerDay;
}

QString statusLine(const CpdYearSummary& summary, const CpdYear& year, const DateTime& now) {
    const QString deadline = fmtDate(year.deadline);
    // Completion is tested first, so a complete year keeps this text even after its deadline.
    if (summary.complete()) {
        return QStringLiteral("Year complete. Submit it to CIM by ") + deadline +
               QStringLiteral(".");
    }
    const std::int64_t days = wholeDaysBetween(now, year.deadline);
    // A deadline 12 hours ago truncates to 0 days and still gets the countdown text; from 24 hours
    // on the count is -1 or lower.
    if (days < 0) {
        return QStringLiteral("Deadline passed on ") + deadline + QStringLiteral(".");
    }
    return hours(summary.hoursRemaining()) + QStringLiteral(" hrs to go · submit by ") + deadline +
           QStringLiteral(" (") + QString::number(days) + QStringLiteral(" days)");
}

double draftHours(std::int64_t unloggedSeconds) {
    if (unloggedSeconds <= 0) {
        return 0.0;
    }
    // The integer division comes before the cast and does the rounding down: 4000 seconds hold 4
    // whole quarters, giving 1.0 hour, while 899 seconds give 0.
    return static_cast<double>(unloggedSeconds / 900) / 4.0;
}

std::string assembleReflection(const QString& learned, const QString& apply,
                               const QString& impact) {
    std::string result;
    const auto add = [&result](std::string_view prefix, const QString& part) {
        const std::string whole = utf8(part);
        // core is a view into whole, so whole has to live until the append below.
        const std::string_view core = unicode::trimmed(whole);
        // Leaving before the line feed and prefix are written keeps blank answers from adding a
        // bare "Impact: " or an empty line.
        if (core.empty()) {
            return;
        }
        if (!result.empty()) {
            result += '\n';
        }
        result += prefix;
        result += core;
    };
    add("", learned);
    add("How I will apply it: ", apply);
    add("Impact: ", impact);
    return result;
}

std::int64_t ruleLength(std::string_view text) {
    return static_cast<std::int64_t>(unicode::utf16Length(unicode::trimmed(text)));
}

QString trimmed(const QString& value) {
    const std::string whole = utf8(value);
    // fromUtf8 copies the characters, so the result outlives the local string.
    return text(unicode::trimmed(whole));
}

bool needsEvidence(const CpdRules& rules, const CpdEntry& entry) {
    return rules.type(entry.type).evidenceRequired && !cpd::hasEvidence(entry);
}

bool reflectionTooShort(const CpdRules& rules, const CpdEntry& entry) {
    // A reflection of exactly the minimum length passes.
    return ruleLength(entry.reflection) < rules.reflectionMinChars;
}

QString rulesFootnote(const CpdRules& rules) {
    return QStringLiteral("Rules last checked ") + text(rules.lastVerified) +
           QStringLiteral(" against ") + text(rules.sourceUrl) +
           QStringLiteral(". Orvanta helps you prepare your record; CIM's own CPD platform is the "
                          "official one.");
}

} // namespace orvanta::logpage
