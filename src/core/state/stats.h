#pragma once

#include "core/domain/game.h"

namespace orvanta {

class ContentPack;
class DateTime;
struct CpdRules;
struct UserState;

namespace learner {

// The counts that badges and missions test, as of `now`.
Stats stats(const UserState& state, const ContentPack& content, const CpdRules& rules,
            const DateTime& now);

} // namespace learner
} // namespace orvanta
