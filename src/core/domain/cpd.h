#pragma once

#include "core/data/cpd_entry.h"
#include "core/data/date_time.h"
#include "core/data/ordered_map.h"
#include "core/domain/cpd_rules.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvanta {

// One CPD year: from the first day of the renewal month to the day before the
// same day a year later.
struct CpdYear {
    // Local midnight of the first day; inside the year.
    DateTime start{};
    // Local midnight of the first day of the next year; outside it.
    DateTime end{};
    // The last day of the next year's first month, 23:59:59.
    DateTime deadline{};

    friend bool operator==(const CpdYear&, const CpdYear&) = default;

    // The year that holds `date`. A renewal month outside 1 to 12 is read as the
    // nearest of them.
    static CpdYear containing(const DateTime& date, std::int64_t renewalMonth);
    bool contains(const DateTime& date) const { return start <= date && date < end; }
    CpdYear previous(std::int64_t renewalMonth) const;
    // "Mar 2025 – Feb 2026".
    std::string label() const;
};

// One activity type's hours within a year.
struct TypeTally {
    CpdActivityType type{};
    double logged = 0;
    // Hours of entries that meet the evidence rule, before the cap.
    double counted = 0;

    friend bool operator==(const TypeTally&, const TypeTally&) = default;
};

// A CPD year's entries measured against the rules. Derived values are computed
// on each call.
struct CpdYearSummary {
    CpdRules rules{};
    // One per rule type, in the rules' order, including types without entries.
    OrderedMap<TypeTally> tallies{};
    // The entries dated inside the year, newest first.
    std::vector<CpdEntry> entries{};
    // Entries whose reflection is shorter than the rules' minimum.
    std::int64_t shortReflections = 0;

    friend bool operator==(const CpdYearSummary&, const CpdYearSummary&) = default;

    double loggedHours() const;
    // Each type's counted hours up to its cap, added up.
    double countedHours() const;
    // Counted hours over the annual hours, within 0 to 1.
    double progress() const;
    // Never below 0.
    double hoursRemaining() const;
    // Enough counted hours and no short reflection.
    bool complete() const;
    // Cap and evidence warnings type by type, then the reflection warning.
    std::vector<std::string> warnings() const;
};

namespace cpd {

// The year's entries tallied by type. Entries of an unknown type count under
// the first type. Throws std::out_of_range when the year holds an entry and the
// rules hold no type.
CpdYearSummary summarise(const CpdYear& year, const CpdRules& rules,
                         const std::vector<CpdEntry>& entries);

// Complete years in a row ending with the current year, or with the year before
// while the current one is still under way; at most 11.
std::int64_t consecutiveCompleteYears(const CpdRules& rules, const std::vector<CpdEntry>& entries,
                                      std::int64_t renewalMonth, const DateTime& now);

// The format of hours in every CPD text: a whole number without decimals,
// otherwise one decimal rounded half away from zero ("12", "0.3", "3.0").
std::string _fmt(double hours);

// The evidence, with surrounding white space removed, is not empty.
bool hasEvidence(const CpdEntry& entry);

} // namespace cpd
} // namespace orvanta
