#pragma once

#include "core/data/profile.h"
#include "core/domain/streak_tracker.h"

#include <cstdint>
#include <string>

namespace orvanta {

struct UserState;

namespace learner {

// Takes the profile the learner gave, marked onboarded, and their streak choice.
void completeOnboarding(UserState& state, Profile profile, StreakMode mode,
                        std::int64_t weeklyTarget);
// Changes how the streak counts; the study days stay.
void setStreakMode(UserState& state, StreakMode mode, std::int64_t weeklyTarget);
void setStudying(UserState& state, const std::string& trackId, bool studying);
bool isStudying(const UserState& state, const std::string& trackId);

} // namespace learner
} // namespace orvanta
