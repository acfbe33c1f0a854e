#include "core/domain/fsrs.h"

#include "core/data/date_time.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvanta {

namespace {

int numeric(Grade grade) {
    return static_cast<int>(grade) + 1;
}

double clampDifficulty(double difficulty) {
    return std::clamp(difficulty, 1.0, 10.0);
}

constexpr std::int64_t kMicrosPerMinute = 60'000'000;
constexpr double kMinutesPerDay = 1440.0;
constexpr std::int64_t kSecondsPerDay = 86'400;
// A lapse never leaves less stability than this, in days.
constexpr double kMinLapseStability = 0.1;

} // namespace

double Fsrs::_initDifficulty(Grade grade) const {
    return clampDifficulty(_weights[4] - _weights[5] * (numeric(grade) - 3));
}

double Fsrs::_initStability(Grade grade) const {
    return _weights[static_cast<std::size_t>(numeric(grade) - 1)];
}

double Fsrs::retrievability(double elapsedDays, double stability) const {
    return std::pow(elapsedDays * kFactor / stability + 1, kDecay);
}

std::int64_t Fsrs::nextIntervalDays(double stability) const {
    // R^(1/kDecay) is R^-2, worked out with multiplication and division only:
    // C libraries' pow differ in the last bit (MinGW's gives 1.5000000000000011
    // days where glibc gives 1.4999999999999998), which would round an interval
    // to another day on Windows than on Linux.
    static_assert(kDecay == -0.5);
    const double interval =
        stability / kFactor * (1.0 / (_desiredRetention * _desiredRetention) - 1.0);
    if (!(interval >= 1.0)) {
        return 1;
    }
    // std::round rounds halves away from zero.
    return static_cast<std::int64_t>(
        std::round(std::min(interval, static_cast<double>(kMaxIntervalDays))));
}

void Fsrs::review(CardState& card, Grade grade, const DateTime& now) const {
    const int g = numeric(grade);
    // Stability 0 or less cannot be divided by, and a damaged file may hold
    // such a card; it starts again from the grade like a new one.
    const bool usable = card.reps > 0 && std::isfinite(card.stability) && card.stability > 0 &&
                        std::isfinite(card.difficulty);
    if (!usable) {
        card.stability = _initStability(grade);
        card.difficulty = _initDifficulty(grade);
        if (card.reps > 0 && grade == Grade::again) {
            ++card.lapses;
        }
    } else {
        double elapsedDays = 0;
        if (card.last) {
            const std::int64_t minutes =
                DateTime::microsBetween(*card.last, now) / kMicrosPerMinute;
            elapsedDays = std::max<double>(0.0, static_cast<double>(minutes) / kMinutesPerDay);
        }
        const double s = card.stability;
        const double r = retrievability(elapsedDays, s);
        const double w7 = _weights[7];
        const double d = clampDifficulty(w7 * _initDifficulty(Grade::good) +
                                         (1 - w7) * (card.difficulty - _weights[6] * (g - 3)));
        card.difficulty = d;
        double next = 0;
        if (grade == Grade::again) {
            next = _weights[11] * std::pow(d, -_weights[12]) * (std::pow(s + 1, _weights[13]) - 1) *
                   std::exp(_weights[14] * (1 - r));
            next = std::max(std::min(next, s), kMinLapseStability);
            ++card.lapses;
        } else {
            const double hard = grade == Grade::hard ? _weights[15] : 1.0;
            const double easy = grade == Grade::easy ? _weights[16] : 1.0;
            next = s * (1 + std::exp(_weights[8]) * (11 - d) * std::pow(s, -_weights[9]) *
                                (std::exp(_weights[10] * (1 - r)) - 1) * hard * easy);
        }
        // The stability has no upper bound, but it must stay a number the
        // state document can hold.
        card.stability = std::isfinite(next) ? next : std::numeric_limits<double>::max();
    }
    ++card.reps;
    card.last = now;
    card.due = grade == Grade::again
                   ? now.addSeconds(kAgainDelaySeconds)
                   : now.addSeconds(nextIntervalDays(card.stability) * kSecondsPerDay);
}

namespace fsrs {

Grade gradeFromAnswer(bool correct, std::chrono::microseconds took) {
    if (!correct) {
        return Grade::again;
    }
    return std::chrono::duration_cast<std::chrono::seconds>(took).count() >= 8 ? Grade::good
                                                                               : Grade::easy;
}

} // namespace fsrs

} // namespace orvanta
