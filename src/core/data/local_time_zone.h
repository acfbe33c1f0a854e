#pragma once

#include <cstdint>

namespace orvanta::localzone {

// The seam to the operating system's time-zone rules. Both work in whole
// seconds; "wall seconds" count from 1970-01-01T00:00 on the local clock face.
std::int64_t wallSecondsAt(std::int64_t epochSeconds);
std::int64_t epochSecondsAt(std::int64_t wallSeconds);

} // namespace orvanta::localzone
