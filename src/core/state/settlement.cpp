#include "core/state/settlement.h"

#include "core/data/user_state.h"
#include "core/domain/streak_tracker.h"
#include "core/state/stats.h"

namespace orvanta::learner {

bool recordStudyDay(UserState& state, const DateTime& now) {
    return streak::record(state.streak, now);
}

Reward settle(UserState& state, const ContentPack& content, const CpdRules& rules, Reward reward,
              const DateTime& now) {
    const std::int64_t before = state.xp;
    state.xp += reward.xp;
    // Only the highest rank reached is named when several are crossed at once.
    if (std::optional<Rank> promotion = game::promotion(before, state.xp)) {
        reward.promotion = std::move(promotion);
    }
    // Stats are built after everything the operation changed, XP included, so a
    // badge reached by this very activity is awarded with it.
    const std::string earnedAt = now.toString();
    for (BadgeDef& badge : game::newBadges(stats(state, content, rules, now), state.badges)) {
        state.badges.set(badge.id, earnedAt);
        reward.badges.push_back(std::move(badge));
    }
    return reward;
}

} // namespace orvanta::learner
