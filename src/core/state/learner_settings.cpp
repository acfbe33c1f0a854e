#include "core/state/learner_settings.h"

#include "core/data/user_state.h"

namespace orvanta::learner {

void completeOnboarding(UserState& state, Profile profile, StreakMode mode,
                        std::int64_t weeklyTarget) {
    profile.onboarded = true;
    state.profile = std::move(profile);
    setStreakMode(state, mode, weeklyTarget);
}

void setStreakMode(UserState& state, StreakMode mode, std::int64_t weeklyTarget) {
    state.streak.mode = mode;
    state.streak.weeklyTarget = weeklyTarget;
}

void setStudying(UserState& state, const std::string& trackId, bool studying) {
    if (studying) {
        state.profile.studyTracks.insert(trackId);
    } else {
        state.profile.studyTracks.erase(trackId);
    }
}

bool isStudying(const UserState& state, const std::string& trackId) {
    return state.profile.studyTracks.contains(trackId);
}

} // namespace orvanta::learner
