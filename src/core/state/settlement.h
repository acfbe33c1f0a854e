#pragma once

#include "core/domain/game.h"

namespace orvanta {

class ContentPack;
class DateTime;
struct CpdRules;
struct UserState;

namespace learner {

// Records `now` as a study day; true when the day was new.
bool recordStudyDay(UserState& state, const DateTime& now);

// Adds the reward's XP to the total, names a promotion and awards the badges
// whose tests now hold, earned at `now`; returns the completed reward. Every
// rewarded operation ends with it, after everything else it changed.
Reward settle(UserState& state, const ContentPack& content, const CpdRules& rules, Reward reward,
              const DateTime& now);

} // namespace learner
} // namespace orvanta
