#pragma once

#include "core/data/date_time.h"
#include "core/data/json.h"

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace orvanta {

class JsonObjectReader;

enum class StreakMode { daily, weekly };

inline constexpr std::array<std::string_view, 2> kStreakModeNames{"daily", "weekly"};

std::string_view name(StreakMode mode);

// The day key of t's local calendar date: YYYY-MM-DD. Time of day is ignored.
std::string dayKey(const DateTime& t);
// Local midnight at the start of the Monday of t's week (weeks run Monday to Sunday).
DateTime mondayOf(const DateTime& t);

// Study days turned into a daily or weekly streak, with weekly freezes.
struct StreakTracker {
    StreakMode mode = StreakMode::daily;
    // Active days a week needs to count, in weekly mode.
    std::int64_t weeklyTarget = 3;
    // Day keys; kept sorted, which for day keys is date order.
    std::set<std::string> activeDays;
    // Missed days covered by spending freezes.
    std::set<std::string> frozenDays;
    std::int64_t freezes = 1;
    // Day key of the Monday of the week of the last weekly grant.
    std::optional<std::string> lastGrantWeek;
    std::int64_t best = 0;

    friend bool operator==(const StreakTracker&, const StreakTracker&) = default;

    // Grants the week's free freeze unless this week already had its grant. The
    // week counts as granted even when two freezes are held and none is added.
    void grantWeeklyFreeze(const DateTime& t);
    // Records study on t's day; false when the day was already active. In daily
    // mode a gap since the last covered day is bridged with freezes when enough
    // are held. Raises `best` to the current streak.
    bool record(const DateTime& t);
    bool isActive(const DateTime& t) const;
    // `dailyStreak` or `weeklyStreak`, by `mode`.
    std::int64_t current(const DateTime& t) const;
    // Active days in the unbroken run of covered days ending today, or yesterday
    // while today has no activity yet. Frozen days keep the run but add nothing.
    std::int64_t dailyStreak(const DateTime& t) const;
    // Consecutive weeks that met the target, ending with this week; the running
    // week counts once it meets the target and breaks nothing before.
    std::int64_t weeklyStreak(const DateTime& t) const;
    // Active days among `monday` and the six days after it.
    std::int64_t activeDaysInWeek(const DateTime& monday) const;

    Json toJson() const;
    static StreakTracker fromJson(const JsonObjectReader& object);

private:
    // Active or frozen.
    bool _covered(const DateTime& t) const;
    bool _covered(const Date& day) const;
    bool _active(const Date& day) const;
    std::int64_t _activeDaysInWeek(const Date& monday) const;
};

} // namespace orvanta
