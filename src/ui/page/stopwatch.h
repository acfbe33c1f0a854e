#pragma once

#include <chrono>
#include <functional>

namespace orvanta {

// Monotonic time since an arbitrary start: answer and lesson times and the
// exam clock are differences of two readings, so moving the wall clock never
// bends them.
using Stopwatch = std::function<std::chrono::microseconds()>;

// The system's monotonic clock.
Stopwatch monotonicStopwatch();

} // namespace orvanta
