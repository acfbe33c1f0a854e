#pragma once

#include "core/data/date_time.h"

#include <QColor>
#include <QString>

#include <cstdint>
#include <string>
#include <string_view>

namespace orvanta {

struct CpdEntry;
struct CpdRules;
struct CpdYear;
struct CpdYearSummary;

// Texts, colours and measures shared by the CPD log pages and the PDF record.
namespace logpage {

// Learner and rules text (UTF-8) for display, and back.
QString text(std::string_view utf8);
std::string utf8(const QString& text);

// Hours as every CPD text writes them: "12", "1.5", "0.3".
QString hours(double value);

// The colour of an activity type's bars and badges: the five known ids have
// their own, any other id a neutral grey.
QColor typeColor(std::string_view typeId);

// "5 Mar 2026".
QString fmtDate(const DateTime& date);

// Whole days from now to then, truncated toward zero (negative once then has
// passed by a full day).
std::int64_t wholeDaysBetween(const DateTime& now, const DateTime& then);

// The year's status under its label: complete, deadline passed, or the hours
// to go with the days left to submit.
QString statusLine(const CpdYearSummary& summary, const CpdYear& year, const DateTime& now);

// Unlogged study time rounded down to a quarter hour.
double draftHours(std::int64_t unloggedSeconds);

// The three reflection answers as one stored reflection: each trimmed, the
// second and third with their prefixes, empty ones left out, joined by line
// feeds.
std::string assembleReflection(const QString& learned, const QString& apply, const QString& impact);
// Length as the CPD rules count it: UTF-16 code units of the trimmed text.
std::int64_t ruleLength(std::string_view text);
QString trimmed(const QString& text);

// The notes an entry's tile shows: evidence its type needs but the entry lacks,
// and a reflection under the rules' minimum.
bool needsEvidence(const CpdRules& rules, const CpdEntry& entry);
bool reflectionTooShort(const CpdRules& rules, const CpdEntry& entry);

// The small print under the log and at the end of the record.
QString rulesFootnote(const CpdRules& rules);

} // namespace logpage
} // namespace orvanta
