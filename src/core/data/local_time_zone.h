#pragma once

#include <cstdint>

namespace orvanta::localzone {

// The seam to the operating system's time-zone rules. Both work in whole
// seconds; "wall seconds" count from 1970-01-01T00:00 on the local clock face.
std::int64_t wallSecondsAt(std::int64_t epochSeconds);
// A wall time the zone repeats (clocks going back) means its first occurrence;
// one it skips (clocks going forward) is read with the offset in force before
// the change. The answer never depends on earlier conversions.
std::int64_t epochSecondsAt(std::int64_t wallSeconds);

} // namespace orvanta::localzone
