#pragma once

#include "core/data/date_time.h"

#include <functional>

namespace orvanta {

// The current local date and time. The product reads the system clock; tests
// pass a clock they move by hand.
using Clock = std::function<DateTime()>;

Clock systemClock();

} // namespace orvanta
