#include "core/domain/fsrs.h"

#include "support/core/test_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace orvanta {
namespace {

using namespace std::chrono_literals;
using test::at;

constexpr double kTolerance = 0.00005;
const DateTime kStart = at(2025, 6, 2, 9, 30);

const char* gradeName(Grade grade) {
    constexpr const char* names[] = {"Again", "Hard", "Good", "Easy"};
    return names[static_cast<int>(grade)];
}

CardState reviewed(const std::vector<std::pair<Grade, DateTime>>& answers) {
    const Fsrs fsrs;
    CardState card;
    card.id = "q";
    for (const auto& [grade, when] : answers) {
        fsrs.review(card, grade, when);
    }
    return card;
}

struct NewCardRow {
    Grade grade;
    double stability;
    double difficulty;
    // Due this long after the answer.
    std::int64_t dueSeconds;
};

class FsrsNewCard : public testing::TestWithParam<NewCardRow> {};

TEST_P(FsrsNewCard, FirstAnswerSetsTheInitialMemory) {
    const NewCardRow& row = GetParam();
    const CardState card = reviewed({{row.grade, kStart}});
    EXPECT_DOUBLE_EQ(card.stability, row.stability);
    EXPECT_NEAR(card.difficulty, row.difficulty, 1e-12);
    EXPECT_EQ(card.reps, 1);
    EXPECT_EQ(card.lapses, 0) << "a first `again` is not a lapse";
    EXPECT_EQ(card.last, kStart);
    EXPECT_EQ(card.due, kStart.addSeconds(row.dueSeconds));
}

INSTANTIATE_TEST_SUITE_P(Grades, FsrsNewCard,
                         testing::Values(NewCardRow{Grade::again, 0.4872, 7.6214, 600},
                                         NewCardRow{Grade::hard, 1.4003, 6.3916, 86'400},
                                         NewCardRow{Grade::good, 3.7145, 5.1618, 4 * 86'400},
                                         NewCardRow{Grade::easy, 13.8206, 3.932, 14 * 86'400}),
                         [](const auto& row) { return gradeName(row.param.grade); });

struct ReviewRow {
    Grade grade;
    double difficulty;
    double stability;
    std::int64_t lapses;
    std::int64_t dueSeconds;
};

class FsrsSecondReview : public testing::TestWithParam<ReviewRow> {};

// A card first answered `good`, answered again exactly 4 days (5,760 minutes) later.
TEST_P(FsrsSecondReview, FourDaysAfterAGoodAnswer) {
    const ReviewRow& row = GetParam();
    const DateTime later = kStart.addSeconds(5'760 * 60);
    const CardState card = reviewed({{Grade::good, kStart}, {row.grade, later}});
    EXPECT_NEAR(card.difficulty, row.difficulty, kTolerance);
    EXPECT_NEAR(card.stability, row.stability, kTolerance);
    EXPECT_EQ(card.reps, 2);
    EXPECT_EQ(card.lapses, row.lapses);
    EXPECT_EQ(card.last, later);
    EXPECT_EQ(card.due, later.addSeconds(row.dueSeconds));
}

INSTANTIATE_TEST_SUITE_P(Grades, FsrsSecondReview,
                         testing::Values(ReviewRow{Grade::good, 5.1618, 14.8081, 0, 15 * 86'400},
                                         ReviewRow{Grade::again, 6.9012, 1.4006, 1, 600},
                                         ReviewRow{Grade::easy, 4.2921, 40.3660, 0, 40 * 86'400}),
                         [](const auto& row) { return gradeName(row.param.grade); });

TEST(Fsrs, RetrievabilityFourDaysAfterAGoodAnswer) {
    EXPECT_NEAR(Fsrs().retrievability(4, 3.7145), 0.8935, kTolerance);
    EXPECT_DOUBLE_EQ(Fsrs().retrievability(7.5, 7.5), 0.9);
    EXPECT_DOUBLE_EQ(Fsrs().retrievability(0, 2), 1.0);
}

TEST(Fsrs, AgainThenGoodTenMinutesLaterUsesMinutesAsAFractionOfADay) {
    const DateTime later = kStart.addSeconds(600);
    const CardState card = reviewed({{Grade::again, kStart}, {Grade::good, later}});
    EXPECT_NEAR(card.difficulty, 7.5452, kTolerance);
    EXPECT_NEAR(card.stability, 0.504, kTolerance);
    EXPECT_EQ(card.due, later.addSeconds(86'400));
    EXPECT_EQ(card.lapses, 0);
}

TEST(Fsrs, ElapsedTimeCountsWholeMinutesOnly) {
    // 10 minutes and 59 seconds count as 10 minutes.
    const CardState exact =
        reviewed({{Grade::again, kStart}, {Grade::good, kStart.addSeconds(600)}});
    const CardState withSeconds =
        reviewed({{Grade::again, kStart}, {Grade::good, kStart.addSeconds(659)}});
    EXPECT_DOUBLE_EQ(withSeconds.stability, exact.stability);
}

TEST(Fsrs, ALapseNeverRaisesTheStability) {
    const Fsrs fsrs;
    for (double stability : {0.1, 0.2, 0.4872, 1.0, 3.7145, 50.0, 3000.0}) {
        for (std::int64_t days : {0, 1, 10, 400, 5000}) {
            CardState card{.id = "q",
                           .stability = stability,
                           .difficulty = 9.5,
                           .reps = 3,
                           .lapses = 0,
                           .due = std::nullopt,
                           .last = kStart};
            fsrs.review(card, Grade::again, kStart.addDays(days));
            EXPECT_LE(card.stability, std::max(stability, 0.1)) << stability << " after " << days;
            EXPECT_GE(card.stability, 0.1) << stability << " after " << days;
            EXPECT_EQ(card.lapses, 1);
        }
    }
}

TEST(Fsrs, DueIsWholeDaysOfRealTimeAcrossADaylightSavingChange) {
    // The clocks go forward on 30 March 2025: four 24-hour days after 10:00 GMT
    // is 11:00 BST.
    const CardState card = reviewed({{Grade::good, at(2025, 3, 28, 10)}});
    EXPECT_EQ(card.due, at(2025, 4, 1, 11));
}

TEST(Fsrs, IntervalIsRoundedAndBoundedToAYear) {
    const Fsrs fsrs;
    const std::vector<std::pair<double, std::int64_t>> rows{
        {0.1, 1},    {1.4003, 1},   {1.49, 1},   {1.5, 1},     {2.5, 2},   {2.51, 3},
        {3.7145, 4}, {13.8206, 14}, {14.81, 15}, {364.4, 364}, {400, 365}, {1e300, 365}};
    for (const auto& [stability, days] : rows) {
        EXPECT_EQ(fsrs.nextIntervalDays(stability), days) << stability;
    }
}

TEST(Fsrs, CardWithoutUsableStabilityIsScheduledAfreshKeepingItsCounts) {
    const Fsrs fsrs;
    for (double stability : {0.0, -2.0, std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity()}) {
        CardState card{.id = "q",
                       .stability = stability,
                       .difficulty = 5,
                       .reps = 3,
                       .lapses = 1,
                       .due = std::nullopt,
                       .last = kStart};
        fsrs.review(card, Grade::good, kStart.addDays(2));
        EXPECT_DOUBLE_EQ(card.stability, 3.7145) << stability;
        EXPECT_DOUBLE_EQ(card.difficulty, 5.1618);
        EXPECT_EQ(card.reps, 4);
        EXPECT_EQ(card.lapses, 1);
        EXPECT_EQ(card.due, kStart.addDays(2).addSeconds(4 * 86'400));

        card.stability = stability;
        fsrs.review(card, Grade::again, kStart);
        EXPECT_DOUBLE_EQ(card.stability, 0.4872);
        EXPECT_EQ(card.lapses, 2) << "an `again` on a reviewed card is a lapse";
    }
}

TEST(Fsrs, ReviewBeforeTheLastAnswerCountsAsNoTimeElapsed) {
    const CardState card =
        reviewed({{Grade::good, kStart}, {Grade::good, kStart.addSeconds(-3600)}});
    const CardState sameMoment = reviewed({{Grade::good, kStart}, {Grade::good, kStart}});
    EXPECT_DOUBLE_EQ(card.stability, sameMoment.stability);
}

TEST(Fsrs, GradeOfAPracticeAnswer) {
    EXPECT_EQ(fsrs::gradeFromAnswer(false, 1s), Grade::again);
    EXPECT_EQ(fsrs::gradeFromAnswer(false, 60s), Grade::again);
    EXPECT_EQ(fsrs::gradeFromAnswer(true, 0s), Grade::easy);
    EXPECT_EQ(fsrs::gradeFromAnswer(true, 7900ms), Grade::easy);
    EXPECT_EQ(fsrs::gradeFromAnswer(true, 8000ms), Grade::good);
    EXPECT_EQ(fsrs::gradeFromAnswer(true, 5min), Grade::good);
}

} // namespace
} // namespace orvanta
