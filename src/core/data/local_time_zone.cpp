#include "core/data/local_time_zone.h"

#include "core/data/date_time.h"

#include <ctime>

namespace orvanta::localzone {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) {
        --q;
    }
    return q;
}

} // namespace

std::int64_t wallSecondsAt(std::int64_t epochSeconds) {
    const auto t = static_cast<std::time_t>(epochSeconds);
    std::tm local{};
#ifdef _WIN32
    if (_localtime64_s(&local, &t) != 0) {
        return epochSeconds;
    }
#else
    if (localtime_r(&t, &local) == nullptr) {
        return epochSeconds;
    }
#endif
    const Date date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
    return date.dayNumber() * kSecondsPerDay + local.tm_hour * 3600 + local.tm_min * 60 +
           local.tm_sec;
}

std::int64_t epochSecondsAt(std::int64_t wallSeconds) {
    const std::int64_t days = floorDiv(wallSeconds, kSecondsPerDay);
    const std::int64_t secondOfDay = wallSeconds - days * kSecondsPerDay;
    const Date date = Date::fromDayNumber(days);

    std::tm local{};
    local.tm_year = date.year - 1900;
    local.tm_mon = date.month - 1;
    local.tm_mday = date.day;
    local.tm_hour = static_cast<int>(secondOfDay / 3600);
    local.tm_min = static_cast<int>((secondOfDay / 60) % 60);
    local.tm_sec = static_cast<int>(secondOfDay % 60);
    local.tm_isdst = -1; // the zone rules decide whether summer time applies
#ifdef _WIN32
    const std::int64_t result = _mktime64(&local);
#else
    const std::int64_t result = std::mktime(&local);
#endif
    // -1 is also the genuine answer for the last second of 1969 UTC.
    const bool lastSecondOf1969 = local.tm_year == 69 && local.tm_mon == 11 && local.tm_mday == 31;
    if (result == -1 && !lastSecondOf1969) {
        // Outside what the platform can convert: read the wall clock as UTC.
        return wallSeconds;
    }
    return result;
}

} // namespace orvanta::localzone
