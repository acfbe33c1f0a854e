#include "core/domain/mastery.h"

#include "core/data/content_pack.h"
#include "support/core/test_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace orvanta {
namespace {

using test::at;

const DateTime kNow = at(2025, 6, 2, 9, 30);

// A rating whose p (chance on a medium question) is `p`.
SkillRating withP(double p, std::int64_t attempts) {
    return SkillRating{
        .rating = std::log(p / (1 - p)), .attempts = attempts, .correct = attempts, .last = kNow};
}

TEST(Mastery, RunOfCorrectMediumAnswersClimbsThroughTheTiers) {
    SkillRating rating;
    std::vector<double> ratings;
    std::vector<Tier> tiers;
    for (int i = 0; i < 17; ++i) {
        mastery::update(rating, kNow, true, 2);
        ratings.push_back(rating.rating);
        tiers.push_back(mastery::tier(rating));
    }
    EXPECT_NEAR(ratings[0], 0.45, 1e-4);
    EXPECT_NEAR(ratings[1], 0.7547, 1e-4);
    EXPECT_NEAR(ratings[2], 0.9761, 1e-4);
    EXPECT_EQ(tiers[0], Tier::aware);
    EXPECT_EQ(tiers[1], Tier::aware);
    EXPECT_EQ(tiers[2], Tier::capable);
    EXPECT_NEAR(ratings[5], 1.3934, 1e-4);
    EXPECT_EQ(tiers[5], Tier::skilled);
    EXPECT_EQ(tiers[15], Tier::skilled) << "p ≈ 0.8772 after 16";
    EXPECT_NEAR(ratings[16], 1.9991, 1e-4);
    EXPECT_EQ(tiers[16], Tier::expert) << "p ≈ 0.8807 after 17";
    EXPECT_EQ(rating.attempts, 17);
    EXPECT_EQ(rating.correct, 17);
    EXPECT_EQ(rating.last, kNow);
}

TEST(Mastery, FirstWrongAnswer) {
    SkillRating rating;
    mastery::update(rating, kNow, false, 2);
    EXPECT_NEAR(rating.rating, -0.45, 1e-12);
    EXPECT_EQ(rating.attempts, 1);
    EXPECT_EQ(rating.correct, 0);
    EXPECT_EQ(mastery::tier(rating), Tier::aware);
}

TEST(Mastery, StepFallsToItsFloorFromTheNineteenthAnswer) {
    // K = 0.9 / (1 + 0.15 × attempts), never below 0.25; from 0 a correct
    // medium answer moves the rating by K / 2.
    SkillRating seventeen{.rating = 0, .attempts = 17, .correct = 0, .last = std::nullopt};
    SkillRating eighteen{.rating = 0, .attempts = 18, .correct = 0, .last = std::nullopt};
    mastery::update(seventeen, kNow, true, 2);
    mastery::update(eighteen, kNow, true, 2);
    EXPECT_NEAR(seventeen.rating, 0.9 / 3.55 / 2, 1e-12);
    EXPECT_NEAR(eighteen.rating, 0.125, 1e-12);
}

TEST(Mastery, RatingStaysWithinFour) {
    SkillRating high{.rating = 4, .attempts = 30, .correct = 30, .last = std::nullopt};
    mastery::update(high, kNow, true, 3);
    EXPECT_EQ(high.rating, 4);
    EXPECT_NEAR(mastery::probability(high), 0.982, 1e-3);
    SkillRating low{.rating = -4, .attempts = 30, .correct = 0, .last = std::nullopt};
    mastery::update(low, kNow, false, 1);
    EXPECT_EQ(low.rating, -4);
    EXPECT_NEAR(mastery::probability(low), 0.018, 1e-3);
}

TEST(Mastery, ExpectedScoreShiftsByDifficulty) {
    const SkillRating rating{.rating = 0.5, .attempts = 4, .correct = 3, .last = std::nullopt};
    const auto sigma = [](double x) { return 1 / (1 + std::exp(-x)); };
    EXPECT_DOUBLE_EQ(mastery::expected(rating, 1), sigma(1.5));
    EXPECT_DOUBLE_EQ(mastery::expected(rating, 2), sigma(0.5));
    EXPECT_DOUBLE_EQ(mastery::expected(rating, 3), sigma(-0.5));
    EXPECT_DOUBLE_EQ(mastery::expected(rating, 7), sigma(0.5)) << "unknown counts as medium";
}

struct TierRow {
    double p;
    std::int64_t attempts;
    Tier tier;
};

class MasteryTier : public testing::TestWithParam<TierRow> {};

TEST_P(MasteryTier, FirstRuleThatHolds) {
    EXPECT_EQ(mastery::tier(withP(GetParam().p, GetParam().attempts)), GetParam().tier);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MasteryTier,
    testing::Values(TierRow{0.98, 2, Tier::aware}, TierRow{0.95, 12, Tier::expert},
                    TierRow{0.95, 11, Tier::skilled}, TierRow{0.95, 5, Tier::capable},
                    TierRow{0.8801, 12, Tier::expert}, TierRow{0.8799, 40, Tier::skilled},
                    TierRow{0.7501, 6, Tier::skilled}, TierRow{0.7499, 6, Tier::capable},
                    TierRow{0.6001, 3, Tier::capable}, TierRow{0.5999, 3, Tier::knowledgeable},
                    TierRow{0.4501, 3, Tier::knowledgeable}, TierRow{0.4499, 30, Tier::aware},
                    TierRow{0.02, 30, Tier::aware}),
    [](const testing::TestParamInfo<TierRow>& row) {
        return "P" + std::to_string(static_cast<int>(row.param.p * 10'000 + 0.5)) + "After" +
               std::to_string(row.param.attempts) + "Is" + std::string(label(row.param.tier));
    });

TEST(Mastery, TierLabelsAndPositions) {
    EXPECT_EQ(label(Tier::aware), "Aware");
    EXPECT_EQ(label(Tier::knowledgeable), "Knowledgeable");
    EXPECT_EQ(label(Tier::capable), "Capable");
    EXPECT_EQ(label(Tier::skilled), "Skilled");
    EXPECT_EQ(label(Tier::expert), "Expert");
    EXPECT_EQ(position(Tier::aware), 1);
    EXPECT_EQ(position(Tier::expert), 5);
}

TEST(Mastery, NeedsARefreshAfterMoreThanTwentyOneWholeDays) {
    const SkillRating rating{.rating = 1, .attempts = 5, .correct = 4, .last = kNow};
    EXPECT_FALSE(mastery::needsRefresh(rating, kNow.addDays(21).addSeconds(23 * 3600)));
    EXPECT_TRUE(mastery::needsRefresh(rating, kNow.addDays(22)));
    EXPECT_FALSE(mastery::needsRefresh(SkillRating{}, kNow.addDays(400)));
}

TEST(Mastery, ConfidentMasteryDiscountsFewAnswers) {
    EXPECT_DOUBLE_EQ(mastery::confidentMastery(
                         SkillRating{.rating = 0, .attempts = 3, .correct = 2, .last = kNow}),
                     0.25);
    EXPECT_DOUBLE_EQ(mastery::confidentMastery(SkillRating{}), 0);
    EXPECT_NEAR(mastery::confidentMastery(withP(0.8, 40)), 0.8, 1e-12);
}

TEST(Mastery, ReadinessIsTheMeanWithUntestedSkillsAtZero) {
    EXPECT_EQ(mastery::readiness({}), 0);
    EXPECT_NEAR(mastery::readiness({std::nullopt, withP(0.8, 6)}), 0.4, 1e-12);
    EXPECT_EQ(mastery::percent(0.4), 40);
    EXPECT_EQ(mastery::percent(0.125), 13);
    EXPECT_EQ(mastery::percent(0.1249), 12);
}

TEST(Mastery, RealmAndOverallReadinessMapSkillsToTheirRatings) {
    const auto realm = [](const std::string& id, const std::vector<std::string>& skills) {
        Realm result;
        result.id = id;
        for (const std::string& skillId : skills) {
            Skill skill;
            skill.id = skillId;
            skill.realmId = id;
            result.skills.push_back(std::move(skill));
        }
        return result;
    };
    const ContentPack pack({realm("a", {"a.1", "a.2"}), realm("b", {"b.1", "b.2"})},
                           {realm("t", {"t.1"})}, {});
    OrderedMap<SkillRating> ratings;
    ratings.set("a.1", withP(0.8, 6));
    ratings.set("b.1", withP(0.6, 6));
    ratings.set("t.1", withP(0.9, 6));

    EXPECT_NEAR(mastery::realmReadiness(pack.realms()[0], ratings), 0.4, 1e-12);
    EXPECT_NEAR(mastery::realmReadiness(pack.tracks()[0], ratings), 0.9, 1e-12);
    // Tracks are not part of the overall figure.
    EXPECT_NEAR(mastery::overallReadiness(pack, ratings), (0.8 + 0.6) / 4, 1e-12);
}

} // namespace
} // namespace orvanta
