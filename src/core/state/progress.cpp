#include "core/state/progress.h"

#include "core/data/content_pack.h"
#include "core/data/user_state.h"
#include "core/domain/mastery.h"
#include "core/state/cpd_log.h"
#include "core/state/stats.h"

namespace orvanta::learner {

Eligibility eligibility(const UserState& state, const CpdRules& rules, const DateTime& now) {
    const Profile& profile = state.profile;
    return eligibility::checkEligibility({.assessmentPassed = profile.assessmentPassed,
                                          .cpdYearsComplete = cpdYearsComplete(state, rules, now),
                                          .grade = profile.grade,
                                          .hasLevel7 = profile.hasLevel7,
                                          .memberSince = profile.memberSince,
                                          .rules = rules,
                                          .yearsExperience = profile.yearsExperience});
}

std::vector<Chapter> chapters(const UserState& state, const ContentPack& content,
                              const CpdRules& rules, const DateTime& now) {
    std::vector<double> readiness;
    for (const Realm& realm : content.realms()) {
        readiness.push_back(mastery::realmReadiness(realm, state.skills));
    }
    return eligibility::chapters(
        {.profile = state.profile,
         .stats = stats(state, content, rules, now),
         .countedHoursThisYear = cpdSummary(state, rules, now).countedHours(),
         .rules = rules,
         .realmReadiness = std::move(readiness)});
}

} // namespace orvanta::learner
