#include "core/state/stats.h"

#include "core/data/content_pack.h"
#include "core/data/user_state.h"
#include "core/domain/assessment.h"
#include "core/domain/cpd.h"
#include "core/state/cpd_log.h"
#include "core/state/study.h"

#include <algorithm>
#include <set>

namespace orvanta::learner {

Stats stats(const UserState& state, const ContentPack& content, const CpdRules& rules,
            const DateTime& now) {
    const std::vector<Realm>& realms = content.realms();
    Stats s;

    std::set<std::string> modules;
    for (const MockResult& result : state.mocks) {
        if (result.kind == MockKind::module && !result.realms.empty() &&
            assessment::passed(result)) {
            modules.insert(result.realms.front());
        }
        if (result.kind == MockKind::chartered) {
            s.mocksTaken += 1;
            s.mocksPassed += assessment::passed(result) ? 1 : 0;
        }
    }
    s.modulesPassed = static_cast<std::int64_t>(modules.size());

    s.lessonsDone = static_cast<std::int64_t>(state.lessonsDone.size());
    s.questionsAnswered = state.questionsAnswered;
    s.cpdEntries = static_cast<std::int64_t>(state.cpd.size());
    s.cpdHoursThisYear = cpdSummary(state, rules, now).countedHours();
    s.cpdYearsComplete = cpdYearsComplete(state, rules, now);
    s.bestStreak = state.streak.best;
    s.evidencedEntries = static_cast<std::int64_t>(std::count_if(
        state.cpd.begin(), state.cpd.end(), [](const CpdEntry& e) { return cpd::hasEvidence(e); }));

    // Capability areas only: tracks are optional study.
    s.realmCount = static_cast<std::int64_t>(realms.size());
    for (const Realm& realm : realms) {
        const bool started =
            std::any_of(realm.skills.begin(), realm.skills.end(), [&state](const Skill& skill) {
                return state.lessonsDone.contains(skill.id);
            });
        const bool capable =
            std::all_of(realm.skills.begin(), realm.skills.end(), [&state](const Skill& skill) {
                return tierOf(state, skill.id) >= Tier::capable;
            });
        s.realmsStarted += started ? 1 : 0;
        s.capableRealms += capable ? 1 : 0;
    }
    return s;
}

} // namespace orvanta::learner
