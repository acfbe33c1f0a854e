#pragma once

#include "core/data/date_time.h"

namespace orvanta::test {

// A wall-clock reading in the test zone: at(2025, 3, 14, 9, 5).
inline DateTime at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return DateTime::fromParts(Date{year, month, day}, hour, minute, second);
}

} // namespace orvanta::test
