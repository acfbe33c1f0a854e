#pragma once

#include "core/domain/game.h"

namespace orvanta {

// What one practice answer came to.
struct AnswerOutcome {
    // The chosen option was the question's correct one.
    bool correct = false;
    // What the answer earned, settled: XP, tier-ups, badges, promotion.
    Reward reward{};

    friend bool operator==(const AnswerOutcome&, const AnswerOutcome&) = default;
};

} // namespace orvanta
