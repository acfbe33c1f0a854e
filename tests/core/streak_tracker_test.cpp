#include "core/domain/streak_tracker.h"

#include "support/core/test_time.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

// These tests run with TZ=Europe/London. In 2025 the clocks go forward at 01:00
// on Sunday 30 March and back at 02:00 on Sunday 26 October, so those days last
// 23 and 25 hours: "the day before" computed as "minus 24 hours" lands on the
// wrong date near midnight.

namespace orvanta {
namespace {

using test::at;

// A tracker whose grant for t's week has already run, holding `freezes`.
StreakRecord grantedTracker(const DateTime& t, std::int64_t freezes,
                            std::set<std::string> active = {}) {
    StreakRecord tracker;
    tracker.lastGrantWeek = dayKey(mondayOf(t));
    tracker.freezes = freezes;
    tracker.activeDays = std::move(active);
    return tracker;
}

TEST(Streak, DayKeysArePaddedCalendarDates) {
    EXPECT_EQ(dayKey(at(2025, 3, 5, 23, 59)), "2025-03-05");
    EXPECT_EQ(dayKey(at(2024, 12, 31)), "2024-12-31");
    EXPECT_EQ(dayKey(at(987, 1, 1)), "0987-01-01");
}

struct MondayCase {
    const char* name;
    DateTime t;
    DateTime monday;
};

void PrintTo(const MondayCase& row, std::ostream* os) {
    *os << row.name;
}

class StreakMondayOf : public testing::TestWithParam<MondayCase> {};

TEST_P(StreakMondayOf, IsLocalMidnightOfTheWeeksMonday) {
    EXPECT_EQ(mondayOf(GetParam().t), GetParam().monday);
}

INSTANTIATE_TEST_SUITE_P(
    Weeks, StreakMondayOf,
    testing::Values(
        MondayCase{"SundayBelongsToTheWeekBefore", at(2025, 3, 9, 18, 30), at(2025, 3, 3)},
        MondayCase{"MondayItself", at(2025, 3, 3, 8), at(2025, 3, 3)},
        MondayCase{"SpringForwardSundayLateEvening", at(2025, 3, 30, 23, 30), at(2025, 3, 24)},
        MondayCase{"MondayAfterSpringForwardJustAfterMidnight", at(2025, 3, 31, 0, 30),
                   at(2025, 3, 31)},
        MondayCase{"FallBackSundayLateEvening", at(2025, 10, 26, 23, 30), at(2025, 10, 20)},
        MondayCase{"AcrossTheYearEnd", at(2026, 1, 1, 12), at(2025, 12, 29)}),
    [](const testing::TestParamInfo<MondayCase>& row) { return std::string(row.param.name); });

TEST(Streak, SecondActivityOnADayChangesNothingButADueGrant) {
    StreakRecord tracker = grantedTracker(at(2025, 3, 3), 0, {"2025-03-03"});
    tracker.best = 1;
    StreakRecord before = tracker;
    EXPECT_FALSE(streak::record(tracker, at(2025, 3, 3, 20)));
    EXPECT_EQ(tracker, before);

    // The Sunday of an old week was already active; the new week's grant still runs.
    tracker.activeDays.insert("2025-03-09");
    tracker.lastGrantWeek = "2025-02-24";
    EXPECT_FALSE(streak::record(tracker, at(2025, 3, 9, 21)));
    EXPECT_EQ(tracker.freezes, 1);
    EXPECT_EQ(tracker.lastGrantWeek, "2025-03-03");
}

struct BridgeCase {
    const char* name;
    std::set<std::string> active;
    std::int64_t freezesHeld;
    DateTime today;
    std::set<std::string> frozenAfter;
    std::int64_t freezesAfter;
    std::int64_t streakAfter;
};

void PrintTo(const BridgeCase& row, std::ostream* os) {
    *os << row.name;
}

class StreakBridge : public testing::TestWithParam<BridgeCase> {};

TEST_P(StreakBridge, GapIsBridgedWholeOrNotAtAll) {
    const BridgeCase& row = GetParam();
    StreakRecord tracker = grantedTracker(row.today, row.freezesHeld, row.active);
    EXPECT_TRUE(streak::record(tracker, row.today));
    EXPECT_EQ(tracker.frozenDays, row.frozenAfter);
    EXPECT_EQ(tracker.freezes, row.freezesAfter);
    EXPECT_EQ(streak::dailyStreak(tracker, row.today), row.streakAfter);
    EXPECT_EQ(tracker.best, row.streakAfter);
}

// The week of Monday 3 March 2025; the Sunday before is not covered.
INSTANTIATE_TEST_SUITE_P(
    Daily, StreakBridge,
    testing::Values(
        // A frozen day keeps the run but does not count: Monday and Wednesday.
        BridgeCase{
            "OneMissedDayOneFreeze", {"2025-03-03"}, 1, at(2025, 3, 5, 9), {"2025-03-04"}, 0, 2},
        BridgeCase{"TwoMissedDaysOneFreeze", {"2025-03-03"}, 1, at(2025, 3, 6, 9), {}, 1, 1},
        BridgeCase{"TwoMissedDaysTwoFreezes",
                   {"2025-03-03"},
                   2,
                   at(2025, 3, 6, 9),
                   {"2025-03-04", "2025-03-05"},
                   0,
                   2},
        BridgeCase{"NoGapSpendsNothing", {"2025-03-03"}, 2, at(2025, 3, 4, 9), {}, 2, 2},
        // A stored negative count never bridges anything.
        BridgeCase{
            "NegativeFreezesBridgeNothing", {"2025-03-03"}, -1, at(2025, 3, 5, 9), {}, -1, 1},
        // The missed Sunday is the 23-hour day; today starts half an hour in.
        BridgeCase{"MissedSpringForwardSunday",
                   {"2025-03-29"},
                   1,
                   at(2025, 3, 31, 0, 30),
                   {"2025-03-30"},
                   0,
                   2},
        // The missed Sunday is the 25-hour day; today ends half an hour later.
        BridgeCase{"MissedFallBackSunday",
                   {"2025-10-25"},
                   1,
                   at(2025, 10, 27, 23, 30),
                   {"2025-10-26"},
                   0,
                   2}),
    [](const testing::TestParamInfo<BridgeCase>& row) { return std::string(row.param.name); });

TEST(Streak, AGapOfSixtyDaysOrMoreIsNeverBridged) {
    // Only a stored document can hold this many freezes; the search stops at 60.
    const DateTime today = at(2025, 6, 1, 10);
    StreakRecord tracker = grantedTracker(today, 100, {dayKey(today.addDays(-61))});
    StreakRecord fiftyNine = tracker;
    fiftyNine.activeDays.insert(dayKey(today.addDays(-60)));

    streak::record(tracker, today);
    EXPECT_TRUE(tracker.frozenDays.empty());
    EXPECT_EQ(tracker.freezes, 100);

    streak::record(fiftyNine, today);
    EXPECT_EQ(fiftyNine.frozenDays.size(), 59u);
    EXPECT_EQ(fiftyNine.freezes, 41);
    EXPECT_EQ(streak::dailyStreak(fiftyNine, today), 3);
}

TEST(Streak, FirstEverActivitySpendsNoFreeze) {
    StreakRecord tracker = grantedTracker(at(2025, 3, 5), 2);
    EXPECT_TRUE(streak::record(tracker, at(2025, 3, 5, 9)));
    EXPECT_TRUE(tracker.frozenDays.empty());
    EXPECT_EQ(tracker.freezes, 2);
    EXPECT_EQ(tracker.best, 1);
    EXPECT_TRUE(streak::isActive(tracker, at(2025, 3, 5, 23, 59)));
    EXPECT_FALSE(streak::isActive(tracker, at(2025, 3, 6)));
}

TEST(Streak, DailyStreakShowsYesterdaysRunUntilAWholeDayIsMissed) {
    StreakRecord tracker = grantedTracker(at(2025, 3, 3), 0, {"2025-03-03", "2025-03-04"});
    EXPECT_EQ(streak::dailyStreak(tracker, at(2025, 3, 4, 22)), 2);
    EXPECT_EQ(streak::dailyStreak(tracker, at(2025, 3, 5, 9)), 2);
    EXPECT_EQ(streak::dailyStreak(tracker, at(2025, 3, 6, 9)), 0);
}

TEST(Streak, BridgedGapBringsTheEarlierRunBack) {
    StreakRecord tracker = grantedTracker(at(2025, 3, 3), 0, {"2025-03-03", "2025-03-04"});
    EXPECT_EQ(streak::current(tracker, at(2025, 3, 6, 9)), 0);
    tracker.freezes = 1;
    streak::record(tracker, at(2025, 3, 6, 9));
    EXPECT_EQ(streak::current(tracker, at(2025, 3, 6, 9)), 3);
}

TEST(Streak, DailyWalkCrossesBothDaylightSavingChanges) {
    // Saturday, the 23-hour Sunday and Monday, read just after midnight.
    StreakRecord spring =
        grantedTracker(at(2025, 3, 31), 0, {"2025-03-29", "2025-03-30", "2025-03-31"});
    EXPECT_EQ(streak::dailyStreak(spring, at(2025, 3, 31, 0, 30)), 3);

    // Read late on the 25-hour Sunday before any activity: yesterday's run.
    StreakRecord autumn = grantedTracker(at(2025, 10, 26), 0, {"2025-10-24", "2025-10-25"});
    EXPECT_EQ(streak::dailyStreak(autumn, at(2025, 10, 26, 23, 30)), 2);
}

// Target 3; this week is the week of Monday 17 March 2025.
StreakRecord weeklyTracker() {
    StreakRecord tracker = grantedTracker(at(2025, 3, 17), 2);
    tracker.mode = StreakMode::weekly;
    tracker.activeDays = {// week of 24 Feb: 2 days, stops the walk
                          "2025-02-24", "2025-02-25",
                          // week of 3 March: 3 days
                          "2025-03-03", "2025-03-05", "2025-03-09",
                          // week of 10 March: 4 days
                          "2025-03-10", "2025-03-11", "2025-03-12", "2025-03-13",
                          // the Sunday before 3 March counts in the week of 24 Feb
                          "2025-03-02",
                          // this week so far
                          "2025-03-17"};
    return tracker;
}

TEST(Streak, WeeklyStreakCountsWeeksThatMetTheTarget) {
    StreakRecord tracker = weeklyTracker();
    // Its Sunday, 2 March, makes the week of 24 February the third qualifying week.
    EXPECT_EQ(streak::activeDaysInWeek(tracker, at(2025, 2, 24)), 3);
    EXPECT_EQ(streak::weeklyStreak(tracker, at(2025, 3, 18, 9)), 3);

    tracker.activeDays.erase("2025-03-02");
    EXPECT_EQ(streak::weeklyStreak(tracker, at(2025, 3, 18, 9)), 2);

    streak::record(tracker, at(2025, 3, 19, 9));
    streak::record(tracker, at(2025, 3, 23, 23, 59));
    EXPECT_EQ(streak::activeDaysInWeek(tracker, at(2025, 3, 17)), 3);
    EXPECT_EQ(streak::current(tracker, at(2025, 3, 23, 23, 59)), 3);
    EXPECT_EQ(tracker.best, 3);
}

TEST(Streak, WeeklyModeNeverSpendsFreezes) {
    StreakRecord tracker = weeklyTracker();
    streak::record(tracker, at(2025, 3, 19, 9));
    EXPECT_TRUE(tracker.frozenDays.empty());
    EXPECT_EQ(tracker.freezes, 2);
}

TEST(Streak, StoredTargetOutsideOneToSevenIsClampedInTheWalk) {
    StreakRecord tracker = weeklyTracker();
    tracker.weeklyTarget = 0; // read as 1: would otherwise never end
    EXPECT_EQ(streak::weeklyStreak(tracker, at(2025, 3, 18)), 4);
    tracker.weeklyTarget = -5;
    EXPECT_EQ(streak::weeklyStreak(tracker, at(2025, 3, 18)), 4);

    for (int i = 0; i < 7; ++i) {
        tracker.activeDays.insert(dayKey(at(2025, 3, 10).addDays(i)));
    }
    tracker.weeklyTarget = 9; // read as 7: the full week of 10 March still counts
    EXPECT_EQ(streak::weeklyStreak(tracker, at(2025, 3, 18)), 1);
    EXPECT_EQ(tracker.weeklyTarget, 9);
}

TEST(Streak, GrantRaisesFreezesOncePerWeekAndNeverAboveTwo) {
    StreakRecord full = grantedTracker(at(2025, 3, 3), 2);
    streak::grantWeeklyFreeze(full, at(2025, 3, 10, 8));
    EXPECT_EQ(full.lastGrantWeek, "2025-03-10");
    EXPECT_EQ(full.freezes, 2);

    // Missed weeks do not pile up.
    StreakRecord empty = grantedTracker(at(2025, 3, 3), 0);
    streak::grantWeeklyFreeze(empty, at(2025, 4, 20, 8));
    EXPECT_EQ(empty.freezes, 1);
    EXPECT_EQ(empty.lastGrantWeek, "2025-04-14");
    streak::grantWeeklyFreeze(empty, at(2025, 4, 14));
    EXPECT_EQ(empty.freezes, 1);

    // A fresh learner's start-up grant brings the default one to two.
    StreakRecord fresh;
    streak::grantWeeklyFreeze(fresh, at(2025, 3, 5));
    EXPECT_EQ(fresh.freezes, 2);
}

TEST(Streak, SwitchingModeKeepsBestUntilAHigherValueIsRecorded) {
    StreakRecord tracker = grantedTracker(at(2025, 3, 12), 0);
    for (int i = 0; i < 12; ++i) {
        streak::record(tracker, at(2025, 3, 1, 9).addDays(i));
    }
    EXPECT_EQ(tracker.best, 12);

    tracker.mode = StreakMode::weekly;
    tracker.weeklyTarget = 1;
    streak::record(tracker, at(2025, 3, 13, 9));
    EXPECT_EQ(streak::current(tracker, at(2025, 3, 13, 9)), 3);
    EXPECT_EQ(tracker.best, 12);
}

} // namespace
} // namespace orvanta
