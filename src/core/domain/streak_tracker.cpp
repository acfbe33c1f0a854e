#include "core/domain/streak_tracker.h"

#include <algorithm>
#include <vector>

namespace orvanta {
namespace {

constexpr std::int64_t kMaxFreezes = 2;
// How far back `record` looks for the last covered day. A gap this long is
// never bridged.
constexpr std::int64_t kGapSearchDays = 60;

// Active or frozen.
bool covered(const StreakRecord& stored, const Date& day) {
    const std::string key = day.key();
    return stored.activeDays.contains(key) || stored.frozenDays.contains(key);
}

bool active(const StreakRecord& stored, const Date& day) {
    return stored.activeDays.contains(day.key());
}

std::int64_t activeDaysIn(const StreakRecord& stored, const Date& monday) {
    std::int64_t count = 0;
    for (int i = 0; i < 7; ++i) {
        if (active(stored, monday.addDays(i))) {
            ++count;
        }
    }
    return count;
}

} // namespace

std::string dayKey(const DateTime& t) {
    return t.date().key();
}

DateTime mondayOf(const DateTime& t) {
    const Date date = t.date();
    return DateTime::fromParts(date.addDays(-(date.weekday() - 1)));
}

namespace streak {

void grantWeeklyFreeze(StreakRecord& stored, const DateTime& t) {
    std::string week = dayKey(mondayOf(t));
    if (stored.lastGrantWeek == week) {
        return;
    }
    stored.lastGrantWeek = std::move(week);
    if (stored.freezes < kMaxFreezes) {
        ++stored.freezes;
    }
}

bool record(StreakRecord& stored, const DateTime& t) {
    grantWeeklyFreeze(stored, t);
    const Date today = t.date();
    if (active(stored, today)) {
        return false;
    }
    if (stored.mode == StreakMode::daily && !stored.activeDays.empty()) {
        // A gap is bridged whole or not at all: freezing only its newest days
        // would still leave the run broken, and the freezes would be wasted.
        std::vector<Date> gap;
        for (Date day = today.addDays(-1);
             static_cast<std::int64_t>(gap.size()) < kGapSearchDays && !covered(stored, day);
             day = day.addDays(-1)) {
            gap.push_back(day);
        }
        const auto length = static_cast<std::int64_t>(gap.size());
        if (length >= 1 && length < kGapSearchDays && stored.freezes >= length) {
            for (const Date& day : gap) {
                stored.frozenDays.insert(day.key());
            }
            stored.freezes -= length;
        }
    }
    stored.activeDays.insert(today.key());
    stored.best = std::max(stored.best, current(stored, t));
    return true;
}

bool isActive(const StreakRecord& stored, const DateTime& t) {
    return active(stored, t.date());
}

std::int64_t current(const StreakRecord& stored, const DateTime& t) {
    return stored.mode == StreakMode::daily ? dailyStreak(stored, t) : weeklyStreak(stored, t);
}

std::int64_t dailyStreak(const StreakRecord& stored, const DateTime& t) {
    // Until today's first activity the run that ended yesterday still stands.
    Date day = t.date();
    if (!covered(stored, day)) {
        day = day.addDays(-1);
    }
    std::int64_t count = 0;
    for (; covered(stored, day); day = day.addDays(-1)) {
        if (active(stored, day)) {
            ++count;
        }
    }
    return count;
}

std::int64_t weeklyStreak(const StreakRecord& stored, const DateTime& t) {
    // A stored target outside 1 to 7 is read as the nearest of them: below 1
    // every week would qualify and the walk would never end.
    const std::int64_t target = std::clamp<std::int64_t>(stored.weeklyTarget, 1, 7);
    const Date monday = mondayOf(t).date();
    std::int64_t weeks = activeDaysIn(stored, monday) >= target ? 1 : 0;
    for (Date week = monday.addDays(-7); activeDaysIn(stored, week) >= target;
         week = week.addDays(-7)) {
        ++weeks;
    }
    return weeks;
}

std::int64_t activeDaysInWeek(const StreakRecord& stored, const DateTime& monday) {
    return activeDaysIn(stored, monday.date());
}

} // namespace streak
} // namespace orvanta
