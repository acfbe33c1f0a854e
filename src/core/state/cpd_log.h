#pragma once

#include "core/data/cpd_entry.h"
#include "core/domain/cpd.h"
#include "core/domain/game.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta {

class ContentPack;
class DateTime;
struct CpdRules;
struct UserState;

namespace learner {

// Appends the entry and rewards it: 35 XP with evidence, 25 without. An entry
// made from the app's study time takes its hours off the time waiting to be
// logged. Records the study day.
Reward addCpdEntry(UserState& state, const ContentPack& content, const CpdRules& rules,
                   CpdEntry entry, const DateTime& now);
// Replaces the first entry with the same id. An edit is not study: no XP, no
// study day, and the study time an entry made from the app once took stays
// taken; badges the edit now earns are recorded.
void updateCpdEntry(UserState& state, const ContentPack& content, const CpdRules& rules,
                    const CpdEntry& entry, const DateTime& now);
// Removes every entry with the id; XP and badges stay.
void deleteCpdEntry(UserState& state, std::string_view id);

// The CPD year holding `now` for the learner's renewal month.
CpdYear currentCpdYear(const UserState& state, const DateTime& now);
// The current year and the two before it.
std::vector<CpdYear> loggableYears(const UserState& state, const DateTime& now);
CpdYearSummary cpdSummary(const UserState& state, const CpdRules& rules, const CpdYear& year);
// The current year's summary.
CpdYearSummary cpdSummary(const UserState& state, const CpdRules& rules, const DateTime& now);
std::int64_t cpdYearsComplete(const UserState& state, const CpdRules& rules, const DateTime& now);
// Whole days until the current year's submission deadline.
std::int64_t daysToDeadline(const UserState& state, const DateTime& now);
// The year's CPD record as plain text.
std::string exportCpd(const UserState& state, const CpdRules& rules, const CpdYear& year);

} // namespace learner
} // namespace orvanta
