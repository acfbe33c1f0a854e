#pragma once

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

// The stored study days and freezes behind the streak; the rules that move and
// count them are in core/domain/streak_tracker.h.
struct StreakRecord {
    StreakMode mode = StreakMode::daily;
    // Active days a week needs to count, in weekly mode.
    std::int64_t weeklyTarget = 3;
    // Day keys (YYYY-MM-DD); kept sorted, which for day keys is date order.
    std::set<std::string> activeDays;
    // Missed days covered by spending freezes.
    std::set<std::string> frozenDays;
    std::int64_t freezes = 1;
    // Day key of the Monday of the week of the last weekly grant.
    std::optional<std::string> lastGrantWeek;
    std::int64_t best = 0;

    friend bool operator==(const StreakRecord&, const StreakRecord&) = default;

    Json toJson() const;
    static StreakRecord fromJson(const JsonObjectReader& object);
};

} // namespace orvanta
