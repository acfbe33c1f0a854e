#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvanta {

// A calendar date in the proleptic Gregorian calendar. Day arithmetic is by
// calendar date, so "the day before" stays right across daylight-saving changes.
struct Date {
    int year = 1970;
    int month = 1;
    int day = 1;

    friend auto operator<=>(const Date&, const Date&) = default;

    static bool isValid(int year, int month, int day);
    static int daysInMonth(int year, int month);
    // Days since 1970-01-01 (negative before it).
    static Date fromDayNumber(std::int64_t days);
    std::int64_t dayNumber() const;
    Date addDays(std::int64_t days) const;
    // Same day of the month n months later, clamped to the month's last day.
    Date addMonths(int months) const;
    // Monday = 1 … Sunday = 7.
    int weekday() const;
    // YYYY-MM-DD, the day key of stored documents.
    std::string key() const;
    static std::optional<Date> fromKey(std::string_view text);
};

// A local wall-clock date and time with microsecond resolution.
//
// Values compare and sort by their wall-clock reading. Adding seconds and
// measuring the time between two values go through real instants in the
// device's time zone, so "ten minutes later" and "whole minutes between" stay
// true across a daylight-saving change; adding days goes by calendar date.
class DateTime {
public:
    DateTime() = default;

    static DateTime fromParts(Date date, int hour = 0, int minute = 0, int second = 0,
                              int microsecond = 0);
    // The local wall-clock reading at an instant (microseconds since the Unix epoch).
    static DateTime fromEpochMicros(std::int64_t micros);
    // Reads the extended ISO 8601 forms: a date alone (local midnight), or a date,
    // "T" or a space, HH:MM with optional :SS and fraction, then optionally "Z" or
    // an offset. A zoned text is converted to this device's wall clock.
    static std::optional<DateTime> parse(std::string_view text);

    // YYYY-MM-DDTHH:MM:SS.mmm, plus three more digits when the sub-millisecond
    // part is not zero; never a zone designator.
    std::string toString() const;

    // The instant this wall-clock reading stands for on this device.
    std::int64_t toEpochMicros() const;

    Date date() const;
    int hour() const;
    int minute() const;
    int second() const;
    int microsecond() const;

    DateTime startOfDay() const { return fromParts(date()); }
    DateTime addMicros(std::int64_t micros) const;
    DateTime addSeconds(std::int64_t seconds) const { return addMicros(seconds * 1'000'000); }
    // Calendar days later, at the same wall-clock time.
    DateTime addDays(std::int64_t days) const;

    // Real time elapsed from `from` to `to` (negative when `to` is earlier).
    static std::int64_t microsBetween(const DateTime& from, const DateTime& to);
    static double secondsBetween(const DateTime& from, const DateTime& to);

    friend auto operator<=>(const DateTime&, const DateTime&) = default;

private:
    explicit DateTime(std::int64_t wall)
        : _wall(wall) {}

    // Microseconds since 1970-01-01T00:00 read as a wall-clock value, not an instant.
    std::int64_t _wall = 0;
};

} // namespace orvanta
