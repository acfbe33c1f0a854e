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

    Json toJson() const;
    static StreakTracker fromJson(const JsonObjectReader& object);
};

} // namespace orvanta
