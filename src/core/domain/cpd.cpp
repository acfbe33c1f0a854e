#include "core/domain/cpd.h"

#include "core/data/unicode_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string_view>

namespace orvanta {
namespace {

constexpr std::array<std::string_view, 12> kMonthAbbreviations{
    "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Earlier years looked at beyond the current one.
constexpr int kMaxEarlierYears = 10;

int clampedMonth(std::int64_t renewalMonth) {
    return static_cast<int>(std::clamp<std::int64_t>(renewalMonth, 1, 12));
}

std::string monthAndYear(const Date& date) {
    return std::string(kMonthAbbreviations[static_cast<std::size_t>(date.month - 1)]) + " " +
           std::to_string(date.year);
}

std::string lowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

// A fraction in [0, 1) times ten, rounded to a whole number with ties away
// from zero, decided on the exact binary value: 0.35 is stored just below 0.35
// and gives 3, 0.25 is exact and gives 3. The product's rounding error is
// recovered with a fused multiply-add, so a product that lands on .5 only by
// rounding is not taken for a tie.
int roundedTenth(double fraction) {
    const double product = fraction * 10;
    const double error = std::fma(fraction, 10, -product);
    const double whole = std::floor(product);
    const double rest = product - whole;
    // Away from .5 the error is smaller than the distance to .5 and cannot tip it.
    const bool up = rest > 0.5 || (rest == 0.5 && error >= 0);
    return static_cast<int>(up ? whole + 1 : whole);
}

std::string wholeNumber(double x) {
    if (std::fabs(x) < 9.0e15) {
        return std::to_string(static_cast<std::int64_t>(x));
    }
    // Beyond that every double is a whole number; print its digits exactly.
    std::string digits(400, '\0');
    const int written = std::snprintf(digits.data(), digits.size(), "%.0f", x);
    digits.resize(static_cast<std::size_t>(std::max(written, 0)));
    return digits;
}

} // namespace

CpdYear CpdYear::containing(const DateTime& date, std::int64_t renewalMonth) {
    const int month = clampedMonth(renewalMonth);
    const Date day = date.date();
    const int year = day.month >= month ? day.year : day.year - 1;
    CpdYear result;
    result.start = DateTime::fromParts(Date{year, month, 1});
    result.end = DateTime::fromParts(Date{year + 1, month, 1});
    result.deadline =
        DateTime::fromParts(Date{year + 1, month, Date::daysInMonth(year + 1, month)}, 23, 59, 59);
    return result;
}

CpdYear CpdYear::previous(std::int64_t renewalMonth) const {
    return containing(start.addDays(-1), renewalMonth);
}

std::string CpdYear::label() const {
    return monthAndYear(start.date()) + " \u2013 " + monthAndYear(end.date().addDays(-1));
}

double CpdYearSummary::loggedHours() const {
    double sum = 0;
    for (const auto& [id, tally] : tallies) {
        sum += tally.logged;
    }
    return sum;
}

double CpdYearSummary::countedHours() const {
    double sum = 0;
    for (const auto& [id, tally] : tallies) {
        sum += std::min(tally.counted, tally.type.maxHours);
    }
    return sum;
}

double CpdYearSummary::progress() const {
    // A scheme that asks for no hours is met by any year.
    if (!(rules.annualHours > 0)) {
        return 1.0;
    }
    return std::clamp(countedHours() / rules.annualHours, 0.0, 1.0);
}

double CpdYearSummary::hoursRemaining() const {
    return std::max(rules.annualHours - countedHours(), 0.0);
}

bool CpdYearSummary::complete() const {
    return countedHours() >= rules.annualHours && shortReflections == 0;
}

std::vector<std::string> CpdYearSummary::warnings() const {
    std::vector<std::string> result;
    for (const auto& [id, tally] : tallies) {
        // Measured on evidenced hours only: unevidenced hours have their own warning.
        const double over = tally.counted - tally.type.maxHours;
        if (over > 0) {
            result.push_back(tally.type.label + " is capped at " + cpd::_fmt(tally.type.maxHours) +
                             " hrs. " + cpd::_fmt(over) + " hrs above the cap won't count.");
        }
        const double missing = tally.logged - tally.counted;
        if (missing > 0) {
            result.push_back(cpd::_fmt(missing) + " hrs of " + lowerAscii(tally.type.label) +
                             " need evidence before they count.");
        }
    }
    if (shortReflections > 0) {
        result.push_back(std::to_string(shortReflections) + " " +
                         (shortReflections == 1 ? "entry needs" : "entries need") +
                         " a fuller reflection (at least " +
                         std::to_string(rules.reflectionMinChars) + " characters).");
    }
    return result;
}

namespace cpd {

CpdYearSummary summarise(const CpdYear& year, const CpdRules& rules,
                         const std::vector<CpdEntry>& entries) {
    CpdYearSummary summary;
    summary.rules = rules;
    summary.tallies.reserve(rules.types.size());
    for (const CpdActivityType& type : rules.types) {
        if (!summary.tallies.contains(type.id)) {
            summary.tallies.set(type.id, TypeTally{.type = type});
        }
    }
    for (const CpdEntry& entry : entries) {
        if (year.contains(entry.date)) {
            summary.entries.push_back(entry);
        }
    }
    // Stable, so entries of the same moment keep the order they were logged in.
    std::stable_sort(summary.entries.begin(), summary.entries.end(),
                     [](const CpdEntry& a, const CpdEntry& b) { return a.date > b.date; });

    for (const CpdEntry& entry : summary.entries) {
        TypeTally& tally = *summary.tallies.find(rules.type(entry.type).id);
        tally.logged += entry.hours;
        if (!tally.type.evidenceRequired || hasEvidence(entry)) {
            tally.counted += entry.hours;
        }
        const std::size_t length = unicode::utf16Length(unicode::trimmed(entry.reflection));
        if (rules.reflectionMinChars > 0 &&
            length < static_cast<std::uint64_t>(rules.reflectionMinChars)) {
            ++summary.shortReflections;
        }
    }
    return summary;
}

std::int64_t consecutiveCompleteYears(const CpdRules& rules, const std::vector<CpdEntry>& entries,
                                      std::int64_t renewalMonth, const DateTime& now) {
    // The year under way adds one only once complete, and does not break the run
    // of earlier years while it is not.
    CpdYear year = CpdYear::containing(now, renewalMonth);
    std::int64_t count = summarise(year, rules, entries).complete() ? 1 : 0;
    for (int i = 0; i < kMaxEarlierYears; ++i) {
        year = year.previous(renewalMonth);
        if (!summarise(year, rules, entries).complete()) {
            break;
        }
        ++count;
    }
    return count;
}

std::string _fmt(double hours) {
    if (!std::isfinite(hours)) {
        return "0";
    }
    if (hours == std::floor(hours)) {
        return wholeNumber(hours == 0 ? 0.0 : hours);
    }
    // A number with a fraction is below 2^52 in magnitude: its whole part and
    // fraction split exactly.
    const double magnitude = std::fabs(hours);
    auto whole = static_cast<std::int64_t>(std::floor(magnitude));
    int tenth = roundedTenth(magnitude - std::floor(magnitude));
    if (tenth == 10) {
        ++whole;
        tenth = 0;
    }
    const bool negative = hours < 0 && (whole != 0 || tenth != 0);
    std::string text = negative ? "-" : "";
    text += std::to_string(whole);
    text += '.';
    text += std::to_string(tenth);
    return text;
}

bool hasEvidence(const CpdEntry& entry) {
    return !unicode::isBlank(entry.evidence);
}

} // namespace cpd
} // namespace orvanta
