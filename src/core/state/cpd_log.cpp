#include "core/state/cpd_log.h"

#include "core/data/user_state.h"
#include "core/domain/cpd_export.h"
#include "core/state/settlement.h"

#include <algorithm>
#include <cmath>

namespace orvanta::learner {

Reward addCpdEntry(UserState& state, const ContentPack& content, const CpdRules& rules,
                   CpdEntry entry, const DateTime& now) {
    // Study time turned into an entry is no longer waiting to be logged.
    if (entry.fromApp) {
        const double seconds = entry.hours * 3600;
        if (seconds >= static_cast<double>(state.unloggedStudySeconds)) {
            state.unloggedStudySeconds = 0;
        } else if (seconds > 0) {
            state.unloggedStudySeconds =
                std::max<std::int64_t>(state.unloggedStudySeconds - std::llround(seconds), 0);
        }
    }
    const bool evidenced = cpd::hasEvidence(entry);
    state.cpd.push_back(std::move(entry));
    recordStudyDay(state, now);
    return settle(state, content, rules,
                  Reward(evidenced ? game::kXpCpdWithEvidence : game::kXpCpdWithoutEvidence), now);
}

void updateCpdEntry(UserState& state, const ContentPack& content, const CpdRules& rules,
                    const CpdEntry& entry, const DateTime& now) {
    const auto found = std::find_if(state.cpd.begin(), state.cpd.end(),
                                    [&entry](const CpdEntry& e) { return e.id == entry.id; });
    if (found != state.cpd.end()) {
        *found = entry;
    }
    settle(state, content, rules, Reward(), now);
}

void deleteCpdEntry(UserState& state, std::string_view id) {
    std::erase_if(state.cpd, [id](const CpdEntry& e) { return e.id == id; });
}

CpdYear currentCpdYear(const UserState& state, const DateTime& now) {
    return CpdYear::containing(now, state.profile.renewalMonth);
}

std::vector<CpdYear> loggableYears(const UserState& state, const DateTime& now) {
    const std::int64_t month = state.profile.renewalMonth;
    const CpdYear current = currentCpdYear(state, now);
    const CpdYear before = current.previous(month);
    return {current, before, before.previous(month)};
}

CpdYearSummary cpdSummary(const UserState& state, const CpdRules& rules, const CpdYear& year) {
    return cpd::summarise(year, rules, state.cpd);
}

CpdYearSummary cpdSummary(const UserState& state, const CpdRules& rules, const DateTime& now) {
    return cpdSummary(state, rules, currentCpdYear(state, now));
}

std::int64_t cpdYearsComplete(const UserState& state, const CpdRules& rules, const DateTime& now) {
    return cpd::consecutiveCompleteYears(rules, state.cpd, state.profile.renewalMonth, now);
}

std::int64_t daysToDeadline(const UserState& state, const DateTime& now) {
    constexpr std::int64_t kMicrosPerDay = 86'400'000'000;
    return DateTime::microsBetween(now, currentCpdYear(state, now).deadline) / kMicrosPerDay;
}

std::string exportCpd(const UserState& state, const CpdRules& rules, const CpdYear& year) {
    return cpd::exportText(year, cpdSummary(state, rules, year), state.profile);
}

} // namespace orvanta::learner
