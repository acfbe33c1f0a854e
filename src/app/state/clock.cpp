#include "app/state/clock.h"

#include <chrono>

namespace orvanta {

Clock systemClock() {
    return [] {
        const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
        return DateTime::fromEpochMicros(
            std::chrono::duration_cast<std::chrono::microseconds>(sinceEpoch).count());
    };
}

} // namespace orvanta
