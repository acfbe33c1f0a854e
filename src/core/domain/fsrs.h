#pragma once

#include "core/data/card_state.h"

#include <array>
#include <chrono>
#include <cstdint>

namespace orvanta {

class DateTime;

// How well a question was answered; the numeric grade g is the position plus one.
enum class Grade { again, hard, good, easy };

// The spaced-repetition scheduler: the FSRS-4.5 memory model (17 default
// weights, power forgetting curve) with this app's own scheduling choices:
// no learning steps (every `again` is due after ten minutes, every other grade
// after whole days), elapsed time measured in minutes as a fraction of a day,
// the difficulty updated before the stability and used by it, and no fuzz.
class Fsrs {
public:
    static constexpr double kDecay = -0.5;
    // 0.9^(1/kDecay) − 1: makes the retrievability 0.9 after `stability` days.
    static constexpr double kFactor = 19.0 / 81.0;
    static constexpr double kDefaultRetention = 0.9;
    static constexpr std::array<double, 17> kDefaultWeights{
        0.4872, 1.4003, 3.7145, 13.8206, 5.1618, 1.2298, 0.8975, 0.031, 1.6474,
        0.1367, 1.0461, 2.1072, 0.0793,  0.3246, 1.587,  0.2272, 2.8755};
    // Longest interval in days.
    static constexpr std::int64_t kMaxIntervalDays = 365;
    // An `again` brings the question back after this long.
    static constexpr std::int64_t kAgainDelaySeconds = 600;

    Fsrs() = default;

    double desiredRetention() const { return _desiredRetention; }
    const std::array<double, 17>& weights() const { return _weights; }

    // Moves the card for one answer graded `grade` at `now`. A card the caller
    // has just made (all numbers 0, no dates) is new. A stored card that claims
    // reviews but has no usable stability or difficulty is scheduled afresh
    // from the grade, keeping its review and lapse counts.
    void review(CardState& card, Grade grade, const DateTime& now) const;

    // Whole days from 1 to 365 until a card of this stability should be seen
    // again, rounded to the nearest day (halves away from zero).
    std::int64_t nextIntervalDays(double stability) const;

    // Predicted probability of recall `elapsedDays` after the last review.
    double retrievability(double elapsedDays, double stability) const;

private:
    double _initDifficulty(Grade grade) const;
    double _initStability(Grade grade) const;

    double _desiredRetention = kDefaultRetention;
    std::array<double, 17> _weights = kDefaultWeights;
};

namespace fsrs {

// The grade of a practice answer: wrong is `again`; right is `easy` when
// answered within 7 whole seconds and `good` from 8 seconds on. Never `hard`.
Grade gradeFromAnswer(bool correct, std::chrono::microseconds took);

} // namespace fsrs

} // namespace orvanta
