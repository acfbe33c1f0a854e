#include "core/domain/game.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace orvanta {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

std::vector<std::string> ids(const std::vector<BadgeDef>& list) {
    std::vector<std::string> result;
    for (const BadgeDef& b : list) {
        result.push_back(b.id);
    }
    return result;
}

TEST(Rank, IndexIsTheLastThresholdReached) {
    const std::vector<std::pair<std::int64_t, std::string>> rows{
        {-5, "Marketing Intern"},
        {0, "Marketing Intern"},
        {199, "Marketing Intern"},
        {200, "Marketing Assistant"},
        {2999, "Marketing Manager"},
        {3000, "Senior Marketing Manager"},
        {13999, "Marketing Director"},
        {14000, "Chief Marketing Officer"},
        {10'000'000, "Chief Marketing Officer"}};
    for (const auto& [xp, name] : rows) {
        EXPECT_EQ(game::rankOf(xp).name, name) << xp;
    }
}

TEST(Rank, ProgressRunsFromThisRankToTheNext) {
    EXPECT_EQ(game::rankProgress(0), 0.0);
    EXPECT_EQ(game::rankProgress(200), 0.0);
    EXPECT_EQ(game::rankProgress(400), 0.5);
    EXPECT_DOUBLE_EQ(game::rankProgress(1000), 400.0 / 900.0);
    EXPECT_LT(game::rankProgress(13999), 1.0);
    EXPECT_EQ(game::rankProgress(14000), 1.0);
    EXPECT_EQ(game::rankProgress(20000), 1.0);
}

TEST(Rank, NextRankIsNoneAtTheTop) {
    EXPECT_EQ(game::nextRank(199)->name, "Marketing Assistant");
    EXPECT_EQ(game::nextRank(9000)->name, "Chief Marketing Officer");
    EXPECT_FALSE(game::nextRank(14000).has_value());
}

TEST(Rank, PromotionNamesOnlyTheHighestRankReached) {
    EXPECT_EQ(game::promotion(180, 220)->name, "Marketing Assistant");
    EXPECT_EQ(game::promotion(190, 215)->name, "Marketing Assistant");
    EXPECT_EQ(game::promotion(180, 1580)->name, "Marketing Manager");
    EXPECT_FALSE(game::promotion(200, 590).has_value());
    EXPECT_FALSE(game::promotion(14000, 90000).has_value());
}

TEST(Badges, SixteenInTableOrder) {
    EXPECT_THAT(ids(game::badges()),
                ElementsAre("first_lesson", "explorer", "centurion", "first_reflection", "evidence",
                            "cpd_10", "cpd_year", "cpd_two", "streak_7", "streak_30",
                            "capable_realm", "full_circle", "first_mock", "mock_pass",
                            "module_pass", "certificate_ready"));
    const BadgeDef* year = game::badge("cpd_year");
    ASSERT_NE(year, nullptr);
    EXPECT_EQ(year->name, "Year Complete");
    EXPECT_EQ(year->description, "Complete a full 35-hour CPD year.");
    EXPECT_EQ(year->icon, "event_available");
    EXPECT_EQ(game::badge("nope"), nullptr);
}

struct Threshold {
    const char* id;
    std::function<void(Stats&)> justBelow;
    std::function<void(Stats&)> reached;
};

void PrintTo(const Threshold& row, std::ostream* os) {
    *os << row.id;
}

class BadgeThreshold : public testing::TestWithParam<Threshold> {};

TEST_P(BadgeThreshold, EarnedExactlyAtItsThreshold) {
    const BadgeDef* badge = game::badge(GetParam().id);
    ASSERT_NE(badge, nullptr);
    Stats below;
    GetParam().justBelow(below);
    Stats reached;
    GetParam().reached(reached);
    EXPECT_FALSE(badge->test(below));
    EXPECT_TRUE(badge->test(reached));
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadgeThreshold,
    testing::Values(
        Threshold{"first_lesson", [](Stats&) {}, [](Stats& s) { s.lessonsDone = 1; }},
        // Both area badges need at least one area to exist.
        Threshold{"explorer", [](Stats&) {}, [](Stats& s) { s.realmCount = s.realmsStarted = 8; }},
        Threshold{"explorer",
                  [](Stats& s) {
                      s.realmCount = 8;
                      s.realmsStarted = 7;
                  },
                  [](Stats& s) {
                      s.realmCount = 8;
                      s.realmsStarted = 8;
                  }},
        Threshold{"centurion", [](Stats& s) { s.questionsAnswered = 99; },
                  [](Stats& s) { s.questionsAnswered = 100; }},
        Threshold{"first_reflection", [](Stats&) {}, [](Stats& s) { s.cpdEntries = 1; }},
        Threshold{"evidence", [](Stats& s) { s.evidencedEntries = 4; },
                  [](Stats& s) { s.evidencedEntries = 5; }},
        Threshold{"cpd_10", [](Stats& s) { s.cpdHoursThisYear = 9.99; },
                  [](Stats& s) { s.cpdHoursThisYear = 10.0; }},
        Threshold{"cpd_year", [](Stats&) {}, [](Stats& s) { s.cpdYearsComplete = 1; }},
        Threshold{"cpd_two", [](Stats& s) { s.cpdYearsComplete = 1; },
                  [](Stats& s) { s.cpdYearsComplete = 2; }},
        Threshold{"streak_7", [](Stats& s) { s.bestStreak = 6; },
                  [](Stats& s) { s.bestStreak = 7; }},
        Threshold{"streak_30", [](Stats& s) { s.bestStreak = 29; },
                  [](Stats& s) { s.bestStreak = 30; }},
        Threshold{"capable_realm", [](Stats&) {}, [](Stats& s) { s.capableRealms = 1; }},
        Threshold{"full_circle", [](Stats&) {},
                  [](Stats& s) { s.realmCount = s.capableRealms = 1; }},
        Threshold{"full_circle",
                  [](Stats& s) {
                      s.realmCount = 8;
                      s.capableRealms = 7;
                  },
                  [](Stats& s) {
                      s.realmCount = 8;
                      s.capableRealms = 8;
                  }},
        Threshold{"first_mock", [](Stats&) {}, [](Stats& s) { s.mocksTaken = 1; }},
        Threshold{"mock_pass", [](Stats& s) { s.mocksTaken = 3; },
                  [](Stats& s) { s.mocksPassed = 1; }},
        Threshold{"module_pass", [](Stats&) {}, [](Stats& s) { s.modulesPassed = 1; }},
        Threshold{"certificate_ready", [](Stats& s) { s.modulesPassed = 3; },
                  [](Stats& s) { s.modulesPassed = 4; }}));

TEST(Badges, NewBadgesSkipsEarnedOnesAndKeepsTableOrder) {
    Stats stats;
    stats.modulesPassed = 1;
    stats.lessonsDone = 3;
    stats.cpdEntries = 2;
    stats.bestStreak = 7;
    const OrderedMap<std::string> earned{{"first_reflection", "2025-03-01T10:00:00.000"}};
    EXPECT_THAT(ids(game::newBadges(stats, earned)),
                ElementsAre("first_lesson", "streak_7", "module_pass"));

    // A count that dropped below the threshold leaves an earned badge alone.
    EXPECT_THAT(game::newBadges(Stats{}, earned), IsEmpty());
}

TEST(Reward, MergeAddsXpAppendsListsAndKeepsTheLatestPromotion) {
    Reward total;
    Reward first(5);
    first.tierUps = {"Pricing → Capable"};
    first.badges = {*game::badge("centurion")};
    first.promotion = game::ranks()[1];
    total.merge(first);

    Reward second(55);
    second.tierUps = {"Pricing → Capable"};
    total.merge(second);
    EXPECT_EQ(total.xp, 60);
    EXPECT_THAT(total.tierUps, ElementsAre("Pricing → Capable", "Pricing → Capable"));
    EXPECT_THAT(ids(total.badges), ElementsAre("centurion"));
    EXPECT_EQ(total.promotion->name, "Marketing Assistant");

    Reward third;
    third.promotion = game::ranks()[2];
    total.merge(third);
    EXPECT_EQ(total.promotion->name, "Marketing Executive");
}

} // namespace
} // namespace orvanta
