// The steps every rewarded operation ends with before it commits, and the
// counts the badges test.
#include "app/state/app_controller.h"

#include "core/data/content_pack.h"

#include <algorithm>
#include <set>

namespace orvanta {

bool AppController::_activity() {
    return _state.streak.record(now());
}

Reward AppController::_settle(Reward reward) {
    const std::int64_t before = _state.xp;
    _state.xp += reward.xp;
    // Only the highest rank reached is named when several are crossed at once.
    if (std::optional<Rank> promotion = game::promotion(before, _state.xp)) {
        reward.promotion = std::move(promotion);
    }
    // Stats are built after everything the operation changed, XP included, so a
    // badge reached by this very activity is awarded with it.
    const std::string earnedAt = now().toString();
    for (BadgeDef& badge : game::newBadges(stats(), _state.badges)) {
        _state.badges.set(badge.id, earnedAt);
        reward.badges.push_back(std::move(badge));
    }
    return reward;
}

Stats AppController::stats() const {
    const std::vector<Realm>& realms = content().realms();
    Stats s;

    std::set<std::string> modules;
    for (const MockResult& result : _state.mocks) {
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

    s.lessonsDone = static_cast<std::int64_t>(_state.lessonsDone.size());
    s.questionsAnswered = _state.questionsAnswered;
    s.cpdEntries = static_cast<std::int64_t>(_state.cpd.size());
    s.cpdHoursThisYear = cpdSummary().countedHours();
    s.cpdYearsComplete = cpdYearsComplete();
    s.bestStreak = _state.streak.best;
    s.evidencedEntries = static_cast<std::int64_t>(
        std::count_if(_state.cpd.begin(), _state.cpd.end(),
                      [](const CpdEntry& e) { return cpd::hasEvidence(e); }));

    // Capability areas only: tracks are optional study.
    s.realmCount = static_cast<std::int64_t>(realms.size());
    for (const Realm& realm : realms) {
        const bool started =
            std::any_of(realm.skills.begin(), realm.skills.end(), [this](const Skill& skill) {
                return _state.lessonsDone.contains(skill.id);
            });
        const bool capable =
            std::all_of(realm.skills.begin(), realm.skills.end(),
                        [this](const Skill& skill) { return tierOf(skill.id) >= Tier::capable; });
        s.realmsStarted += started ? 1 : 0;
        s.capableRealms += capable ? 1 : 0;
    }
    return s;
}

} // namespace orvanta
