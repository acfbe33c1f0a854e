#include "core/domain/eligibility.h"

#include "core/domain/cpd_rules.h"
#include "core/domain/game.h"
#include "support/core/test_time.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace orvanta {
namespace {

using test::at;
using testing::ElementsAre;

CpdRules pathRules() {
    CpdRules rules;
    rules.annualHours = 35;
    rules.consecutiveYearsForChartered = 3;
    rules.types = {CpdActivityType{.id = "formal",
                                   .label = "Formal learning",
                                   .maxHours = 35,
                                   .evidenceRequired = true,
                                   .examples = "Courses."}};
    rules.lastVerified = "March 2026";
    rules.transitionCutoff = at(2026, 9, 1);
    rules.transitionYears = 3;
    return rules;
}

const CpdRules kRules = pathRules();

struct MembershipCase {
    const char* name;
    MembershipGrade grade;
    std::int64_t yearsExperience;
    StepStatus status;
    const char* detail;
};

void PrintTo(const MembershipCase& row, std::ostream* os) {
    *os << row.name;
}

class EligibilityMembership : public testing::TestWithParam<MembershipCase> {};

TEST_P(EligibilityMembership, GradedMembersAreDoneOthersGetASuggestion) {
    const MembershipCase& row = GetParam();
    const Eligibility result = eligibility::checkEligibility(
        {.grade = row.grade, .rules = kRules, .yearsExperience = row.yearsExperience});
    EXPECT_EQ(result.steps[0].title, "Graded CIM membership");
    EXPECT_EQ(result.steps[0].status, row.status);
    EXPECT_EQ(result.steps[0].detail, row.detail);
}

INSTANTIATE_TEST_SUITE_P(
    Grades, EligibilityMembership,
    testing::Values(
        MembershipCase{"AffiliateWithFourYears", MembershipGrade::affiliate, 4, StepStatus::todo,
                       "Apply to CIM with your CV or LinkedIn profile. Based on 4 years of "
                       "experience: Associate (ACIM) is likely."},
        MembershipCase{"OneYearAsWritten", MembershipGrade::none, 1, StepStatus::todo,
                       "Apply to CIM with your CV or LinkedIn profile. Based on 1 years of "
                       "experience: Affiliate for now; Associate needs about 2 years in a "
                       "marketing role."},
        MembershipCase{"TwoYears", MembershipGrade::none, 2, StepStatus::todo,
                       "Apply to CIM with your CV or LinkedIn profile. Based on 2 years of "
                       "experience: Associate (ACIM) is likely."},
        MembershipCase{"FiveYears", MembershipGrade::none, 5, StepStatus::todo,
                       "Apply to CIM with your CV or LinkedIn profile. Based on 5 years of "
                       "experience: Member (MCIM) is likely."},
        MembershipCase{"FourteenYears", MembershipGrade::affiliate, 14, StepStatus::todo,
                       "Apply to CIM with your CV or LinkedIn profile. Based on 14 years of "
                       "experience: Member (MCIM) is likely."},
        MembershipCase{"FifteenYears", MembershipGrade::none, 15, StepStatus::todo,
                       "Apply to CIM with your CV or LinkedIn profile. Based on 15 years of "
                       "experience: Fellow (FCIM) may be possible."},
        MembershipCase{"Associate", MembershipGrade::associate, 1, StepStatus::done,
                       "You hold Associate (ACIM)."},
        MembershipCase{"Member", MembershipGrade::member, 1, StepStatus::done,
                       "You hold Member (MCIM)."},
        MembershipCase{"Fellow", MembershipGrade::fellow, 30, StepStatus::done,
                       "You hold Fellow (FCIM)."}),
    [](const testing::TestParamInfo<MembershipCase>& row) { return std::string(row.param.name); });

TEST(Eligibility, CpdStepCountsCompleteYearsAgainstTheRules) {
    const auto step = [](std::int64_t years) {
        return eligibility::checkEligibility({.cpdYearsComplete = years, .rules = kRules}).steps[1];
    };
    EXPECT_EQ(step(0), (PathStep{"3 consecutive years of CPD", StepStatus::todo,
                                 "0 of 3 years complete. Each year needs 35 counted hours with a "
                                 "reflection for every activity."}));
    EXPECT_EQ(step(2).status, StepStatus::inProgress);
    EXPECT_EQ(step(2).detail, "2 of 3 years complete. Each year needs 35 counted hours with a "
                              "reflection for every activity.");
    EXPECT_EQ(step(3), (PathStep{"3 consecutive years of CPD", StepStatus::done,
                                 "Done: 3 complete years in a row."}));
    EXPECT_EQ(step(5).detail, "Done: 5 complete years in a row.");

    CpdRules halfHours = kRules;
    halfHours.annualHours = 17.5;
    EXPECT_THAT(eligibility::checkEligibility({.rules = halfHours}).steps[1].detail,
                testing::HasSubstr("needs 17.5 counted hours"));
}

TEST(Eligibility, LevelSevenExemptionWinsOverAPass) {
    const auto step = [](bool passed, bool level7) {
        return eligibility::checkEligibility(
                   {.assessmentPassed = passed, .hasLevel7 = level7, .rules = kRules})
            .steps[2];
    };
    EXPECT_EQ(step(true, true), (PathStep{"Chartered Marketer assessment", StepStatus::done,
                                          "Exempt: you hold a Level 7 marketing qualification."}));
    EXPECT_EQ(step(true, false).detail, "Passed.");
    EXPECT_EQ(step(false, false), (PathStep{"Chartered Marketer assessment", StepStatus::todo,
                                            "Online multiple choice: a general section plus "
                                            "competency areas you choose. Up to 5 attempts."}));
}

TEST(Eligibility, NoteDependsOnJoiningBeforeOrAfterTheCutoff) {
    const auto note = [](std::optional<DateTime> memberSince) {
        return eligibility::checkEligibility({.memberSince = memberSince, .rules = kRules}).note;
    };
    const std::string before = "You joined CIM before the September 2026 rule change, so you "
                               "can qualify under the existing criteria until about 9/2029. "
                               "Check the date with CIM.";
    const std::string after = "CIM changed the Chartered criteria from September 2026 and "
                              "hasn't published every detail yet. This app follows the latest "
                              "published rules (checked March 2026).";
    EXPECT_EQ(note(at(2026, 9, 1)), before);
    EXPECT_EQ(note(at(2019, 5, 1)), before);
    EXPECT_EQ(note(at(2026, 9, 1).addMicros(1)), after);
    EXPECT_EQ(note(std::nullopt), after);
}

struct Quest {
    Profile profile;
    Stats stats;
    double countedHours = 0;
    std::vector<double> readiness{0.0, 0.0};

    std::vector<Chapter> chapters() const {
        return eligibility::chapters({.profile = profile,
                                      .stats = stats,
                                      .countedHoursThisYear = countedHours,
                                      .rules = kRules,
                                      .realmReadiness = readiness});
    }
};

std::vector<bool> doneFlags(const Chapter& chapter) {
    std::vector<bool> flags;
    for (const Mission& m : chapter.missions) {
        flags.push_back(m.done);
    }
    return flags;
}

TEST(Quest, FreshLearnerStartsAtChapterOneWithNothingDone) {
    Quest quest;
    quest.stats.realmCount = 2;
    const std::vector<Chapter> chapters = quest.chapters();
    ASSERT_EQ(chapters.size(), 4u);
    EXPECT_EQ(eligibility::activeChapter(chapters), 0u);
    EXPECT_EQ(chapters[0].doneCount(), 0);
    EXPECT_EQ(chapters[0].missions.size(), 3u);

    std::vector<std::string> titles;
    for (const Chapter& c : chapters) {
        titles.push_back(std::to_string(c.number) + " " + c.title + ": " + c.goal);
        for (const Mission& m : c.missions) {
            titles.push_back(m.title + (m.selfReported ? " (self-reported)" : ""));
        }
    }
    EXPECT_THAT(
        titles,
        ElementsAre("1 Get Graded: Hold Associate, Member or Fellow membership of CIM.",
                    "Set up your profile", "Finish your first lesson",
                    "Hold a graded CIM membership (self-reported)",
                    "2 CPD Year One: Log 35 counted hours with reflections.",
                    "Log your first CPD activity", "Reach 10 counted hours",
                    "Complete a full CPD year",
                    "3 CPD Year Two: Complete a second CPD year in a row.", "Keep a streak of 7",
                    "Log 5 activities with evidence", "Complete two consecutive CPD years",
                    "4 The Assessment: Pass the Chartered Marketer assessment, or be "
                    "exempt via Level 7.",
                    "Finish a lesson in every area", "Reach 60% readiness in every area",
                    "Pass a practice assessment", "Pass the real CIM assessment (self-reported)"));
}

TEST(Quest, LevelSevenAloneCompletesThreeAssessmentMissions) {
    Quest quest;
    quest.stats.realmCount = 2;
    quest.profile.hasLevel7 = true;
    const Chapter assessment = quest.chapters()[3];
    EXPECT_THAT(doneFlags(assessment), ElementsAre(false, true, true, true));
    EXPECT_EQ(assessment.missions[3].title, "Exempt through Level 7");
}

TEST(Quest, ReadinessMissionNeedsSixtyPercentInTheWeakestArea) {
    Quest quest;
    quest.stats.realmCount = 2;
    quest.readiness = {0.9, 0.59};
    EXPECT_FALSE(quest.chapters()[3].missions[1].done);
    quest.readiness = {0.9, 0.6};
    EXPECT_TRUE(quest.chapters()[3].missions[1].done);

    // No areas at all: every area counts as started and ready.
    quest.stats.realmCount = 0;
    quest.readiness = {};
    EXPECT_THAT(doneFlags(quest.chapters()[3]), ElementsAre(true, true, false, false));
}

TEST(Quest, TenCountedHoursStayDoneOnceAYearIsComplete) {
    Quest quest;
    quest.countedHours = 9.9;
    EXPECT_FALSE(quest.chapters()[1].missions[1].done);
    quest.countedHours = 10.0;
    EXPECT_TRUE(quest.chapters()[1].missions[1].done);
    quest.countedHours = 0;
    quest.stats.cpdYearsComplete = 1;
    EXPECT_THAT(doneFlags(quest.chapters()[1]), ElementsAre(false, true, true));
}

TEST(Quest, ActiveChapterIsTheFirstIncompleteEvenWhenLaterOnesProgress) {
    Quest quest;
    quest.profile.onboarded = true;
    quest.profile.grade = MembershipGrade::member;
    quest.stats = Stats{.lessonsDone = 1, .bestStreak = 9, .evidencedEntries = 5};
    EXPECT_EQ(eligibility::activeChapter(quest.chapters()), 1u);

    quest.stats.cpdEntries = 1;
    quest.stats.cpdYearsComplete = 2;
    quest.stats.realmsStarted = quest.stats.realmCount = 2;
    quest.stats.mocksPassed = 1;
    quest.readiness = {0.7, 0.8};
    quest.profile.assessmentPassed = true;
    const std::vector<Chapter> all = quest.chapters();
    for (const Chapter& c : all) {
        EXPECT_TRUE(c.complete()) << c.title;
    }
    EXPECT_EQ(eligibility::activeChapter(all), 3u);

    // Lowering the grade reopens the first chapter.
    quest.profile.grade = MembershipGrade::affiliate;
    EXPECT_EQ(eligibility::activeChapter(quest.chapters()), 0u);
}

} // namespace
} // namespace orvanta
