#pragma once

#include "core/data/date_time.h"
#include "core/data/streak_record.h"

#include <cstdint>
#include <string>

namespace orvanta {

// The day key of t's local calendar date: YYYY-MM-DD. Time of day is ignored.
std::string dayKey(const DateTime& t);
// Local midnight at the start of the Monday of t's week (weeks run Monday to Sunday).
DateTime mondayOf(const DateTime& t);

// Study days turned into a daily or weekly streak, with weekly freezes: the
// rules over a stored StreakRecord.
namespace streak {

// Grants the week's free freeze unless this week already had its grant. The
// week counts as granted even when two freezes are held and none is added.
void grantWeeklyFreeze(StreakRecord& stored, const DateTime& t);
// Records study on t's day; false when the day was already active. In daily
// mode a gap since the last covered day is bridged with freezes when enough
// are held. Raises `best` to the current streak.
bool record(StreakRecord& stored, const DateTime& t);
bool isActive(const StreakRecord& stored, const DateTime& t);
// `dailyStreak` or `weeklyStreak`, by the record's mode.
std::int64_t current(const StreakRecord& stored, const DateTime& t);
// Active days in the unbroken run of covered days ending today, or yesterday
// while today has no activity yet. Frozen days keep the run but add nothing.
std::int64_t dailyStreak(const StreakRecord& stored, const DateTime& t);
// Consecutive weeks that met the target, ending with this week; the running
// week counts once it meets the target and breaks nothing before.
std::int64_t weeklyStreak(const StreakRecord& stored, const DateTime& t);
// Active days among `monday` and the six days after it.
std::int64_t activeDaysInWeek(const StreakRecord& stored, const DateTime& monday);

} // namespace streak
} // namespace orvanta
