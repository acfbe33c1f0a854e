#include "core/data/date_time.h"

#include "support/core/test_time.h"

#include <gtest/gtest.h>

// These tests run with TZ=Europe/London: GMT in winter, BST (+1) from the last
// Sunday of March to the last Sunday of October.

namespace orvanta {
namespace {

using test::at;

TEST(DateTime, WritesMillisecondsAndMicrosecondsOnlyWhenPresent) {
    EXPECT_EQ(DateTime::fromParts(Date{2025, 3, 14}, 9, 5, 7, 250000).toString(),
              "2025-03-14T09:05:07.250");
    EXPECT_EQ(DateTime::fromParts(Date{2025, 3, 14}, 9, 5, 7, 250431).toString(),
              "2025-03-14T09:05:07.250431");
    EXPECT_EQ(DateTime::fromParts(Date{987, 1, 2}).toString(), "0987-01-02T00:00:00.000");
}

struct ParseCase {
    const char* name;
    const char* text;
    const char* expected; // the local wall clock, or nullptr when the text is rejected
};

class DateTimeParse : public testing::TestWithParam<ParseCase> {};

TEST_P(DateTimeParse, ReadsExtendedIsoFormsAsLocalWallClock) {
    const auto parsed = DateTime::parse(GetParam().text);
    if (GetParam().expected == nullptr) {
        EXPECT_FALSE(parsed.has_value()) << parsed->toString();
    } else {
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->toString(), GetParam().expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, DateTimeParse,
    testing::Values(
        ParseCase{"DateAloneIsLocalMidnight", "2019-05-01", "2019-05-01T00:00:00.000"},
        ParseCase{"WrittenForm", "2019-05-01T00:00:00.000", "2019-05-01T00:00:00.000"},
        ParseCase{"MinutesOnly", "2024-01-10T08:30", "2024-01-10T08:30:00.000"},
        ParseCase{"SpaceSeparator", "2024-01-10 08:30:15", "2024-01-10T08:30:15.000"},
        ParseCase{"FractionBeyondMicrosIsCut", "2024-01-10T08:30:15.1234567",
                  "2024-01-10T08:30:15.123456"},
        ParseCase{"ZuluInWinterIsGmt", "2024-01-10T08:30:00Z", "2024-01-10T08:30:00.000"},
        ParseCase{"ZuluInSummerIsBst", "2024-07-10T08:30:00Z", "2024-07-10T09:30:00.000"},
        ParseCase{"OffsetWithColon", "2024-07-10T08:30:00+02:00", "2024-07-10T07:30:00.000"},
        ParseCase{"OffsetWithoutColon", "2024-01-10T23:30:00-0130", "2024-01-11T01:00:00.000"},
        ParseCase{"NotADate", "yesterday", nullptr},
        ParseCase{"ImpossibleDay", "2023-02-29", nullptr},
        ParseCase{"HourOutOfRange", "2024-01-10T24:00", nullptr},
        ParseCase{"TrailingText", "2024-01-10T08:30:00.000 GMT", nullptr},
        ParseCase{"ShortYear", "24-01-10", nullptr},
        ParseCase{"EmptyFraction", "2024-01-10T08:30:00.", nullptr},
        // A zoned text is read only when its local reading can be written back.
        ParseCase{"LastMomentOfYear9999", "9999-12-31T23:59:59.999Z", "9999-12-31T23:59:59.999"},
        ParseCase{"ZonedPastYear9999", "9999-12-31T23:59:59.999-01:00", nullptr},
        ParseCase{"ZonedBeforeYear0", "0000-01-01T00:00+2359", nullptr}),
    [](const testing::TestParamInfo<ParseCase>& row) { return std::string(row.param.name); });

TEST(DateTime, RoundTripsThroughItsText) {
    const DateTime t = DateTime::fromParts(Date{2025, 10, 26}, 1, 30, 0, 5);
    EXPECT_EQ(DateTime::parse(t.toString()), t);
}

TEST(DateTime, AddingSecondsAcrossSpringForwardSkipsTheMissingHour) {
    // 2025-03-30 01:00 GMT becomes 02:00 BST.
    const DateTime before = at(2025, 3, 30, 0, 55);
    EXPECT_EQ(before.addSeconds(600).toString(), "2025-03-30T02:05:00.000");
    EXPECT_EQ(DateTime::secondsBetween(before, at(2025, 3, 30, 2, 5)), 600.0);
}

TEST(DateTime, AddingSecondsAcrossFallBackRepeatsTheHour) {
    // 2025-10-26 02:00 BST becomes 01:00 GMT: 00:30 to 03:30 is four real hours.
    EXPECT_EQ(DateTime::secondsBetween(at(2025, 10, 26, 0, 30), at(2025, 10, 26, 3, 30)),
              4 * 3600.0);
    EXPECT_EQ(at(2025, 10, 26, 0, 0).addSeconds(24 * 3600).toString(), "2025-10-26T23:00:00.000");
}

TEST(DateTime, AmbiguousAndSkippedTimesTakeTheOffsetBeforeTheChange) {
    // 2025-10-26 01:30 happens twice (BST, then GMT): the first is meant.
    // 2025-03-30 01:30 never happens: it is read at GMT, so 01:30 UTC.
    constexpr std::int64_t kRepeated = (1761442200LL - 3600) * 1'000'000; // 00:30 UTC
    constexpr std::int64_t kSkipped = 1743298200LL * 1'000'000;           // 01:30 UTC
    // Each conversion follows one of a summer and a winter time, since a C
    // library's mktime may remember which it saw last.
    for (const DateTime& previous : {at(2025, 7, 1, 12), at(2025, 12, 1, 12)}) {
        SCOPED_TRACE(previous.toString());
        (void)previous.toEpochMicros();
        EXPECT_EQ(at(2025, 10, 26, 1, 30).toEpochMicros(), kRepeated);
        (void)previous.toEpochMicros();
        EXPECT_EQ(DateTime::parse("2025-10-26T01:30")->toEpochMicros(), kRepeated);
        (void)previous.toEpochMicros();
        EXPECT_EQ(at(2025, 3, 30, 1, 30).toEpochMicros(), kSkipped);
    }
    EXPECT_EQ(DateTime::fromEpochMicros(kSkipped).toString(), "2025-03-30T02:30:00.000");
    EXPECT_EQ(DateTime::fromEpochMicros(kRepeated + 3600LL * 1'000'000).toString(),
              "2025-10-26T01:30:00.000");
}

TEST(DateTime, CalendarDaysKeepTheWallClockAcrossChanges) {
    EXPECT_EQ(at(2025, 3, 29, 12).addDays(1).toString(), "2025-03-30T12:00:00.000");
    EXPECT_EQ(at(2025, 10, 27, 0).addDays(-1).toString(), "2025-10-26T00:00:00.000");
    // The Sunday of the spring change is 23 hours long.
    EXPECT_EQ(DateTime::secondsBetween(at(2025, 3, 30), at(2025, 3, 31)), 23 * 3600.0);
}

TEST(DateTime, EpochConversionsAgreeWithTheZone) {
#ifdef _WIN32
    // Windows' zone data has no history: 1970 follows today's rules there.
    EXPECT_EQ(DateTime::fromEpochMicros(0).toString(), "1970-01-01T00:00:00.000");
#else
    EXPECT_EQ(DateTime::fromEpochMicros(0).toString(),
              "1970-01-01T01:00:00.000"); // BST all year in 1970
#endif
    EXPECT_EQ(at(2024, 1, 1).toEpochMicros(), 1704067200LL * 1'000'000);
    EXPECT_EQ(at(2024, 7, 1).toEpochMicros(), (1719792000LL - 3600) * 1'000'000);
}

TEST(Date, CalendarArithmetic) {
    EXPECT_EQ((Date{2024, 2, 28}.addDays(1)), (Date{2024, 2, 29}));
    EXPECT_EQ((Date{2024, 3, 1}.addDays(-1)), (Date{2024, 2, 29}));
    EXPECT_EQ((Date{2025, 1, 31}.addMonths(1)), (Date{2025, 2, 28}));
    EXPECT_EQ((Date{2025, 11, 15}.addMonths(14)), (Date{2027, 1, 15}));
    EXPECT_EQ((Date{2025, 3, 10}).weekday(), 1); // Monday
    EXPECT_EQ((Date{2025, 3, 16}).weekday(), 7); // Sunday
    EXPECT_EQ((Date{2025, 3, 5}).key(), "2025-03-05");
    EXPECT_EQ(Date::fromKey("2025-03-05"), (Date{2025, 3, 5}));
    EXPECT_FALSE(Date::fromKey("2025-3-5").has_value());
}

} // namespace
} // namespace orvanta
