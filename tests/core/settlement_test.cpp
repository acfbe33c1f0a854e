
#include "core/domain/streak_tracker.h"
#include "core/state/settlement.h"
#include "support/core/content_builder.h"
#include "support/core/state_rig.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace orvanta {
namespace {

using namespace std::chrono_literals;
using test::ContentBuilder;
using test::StateRig;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

std::vector<std::string> badgeIds(const Reward& reward) {
    std::vector<std::string> ids;
    for (const BadgeDef& badge : reward.badges) {
        ids.push_back(badge.id);
    }
    return ids;
}

ContentPack twoRealms() {
    return ContentBuilder()
        .realm("a")
        .skill("a.s", 10)
        .realm("b")
        .skill("b.s", 2)
        .track("t")
        .skill("t.s", 4)
        .caseStudy("launch", "a", {"a.s"})
        .build();
}

MockExam examOf(const ContentPack& content, const std::vector<std::string>& questionIds) {
    MockSection section{.title = "Section", .questions = {}};
    for (const std::string& id : questionIds) {
        section.questions.push_back(*content.question(id));
    }
    return MockExam{.sections = {section}};
}

OrderedMap<std::int64_t> allRight(const MockExam& exam) {
    OrderedMap<std::int64_t> answers;
    for (const Question& question : exam.allQuestions()) {
        answers.set(question.id, question.answer);
    }
    return answers;
}

TEST(Settlement, FirstLessonRecordsTheDayAndEarnsFirstSteps) {
    StateRig h(twoRealms());
    const Reward reward = h->completeLesson("a.s", 2min);
    EXPECT_EQ(reward.xp, 20);
    EXPECT_THAT(badgeIds(reward), ElementsAre("first_lesson"));
    EXPECT_EQ(reward.badges.front().name, "First Steps");
    EXPECT_EQ(*h.state().badges.find("first_lesson"), h.clock.now().toString());
    EXPECT_TRUE(streak::isActive(h.state().streak, h.clock.now()));
    EXPECT_THAT(badgeIds(h->completeLesson("b.s", 2min)), ElementsAre("explorer"))
        << "First Steps is earned once; both areas now have a lesson";
}

TEST(Settlement, AnswerThatCompletesASevenDayStreakEarnsOnARoll) {
    StateRig h(twoRealms());
    for (int day = 1; day <= 6; ++day) {
        EXPECT_THAT(badgeIds(h->answer(h.question("a.s.q01"), 1, 2s).reward),
                    Not(Contains("streak_7")))
            << "day " << day;
        h.clock.advanceDays(1);
    }
    EXPECT_THAT(badgeIds(h->answer(h.question("a.s.q01"), 1, 2s).reward), Contains("streak_7"));
    h.clock.advanceDays(1);
    EXPECT_THAT(badgeIds(h->answer(h.question("a.s.q01"), 1, 2s).reward), IsEmpty());
    EXPECT_EQ(h->streak(), 8);
}

TEST(Settlement, CenturionComesWithTheHundredthAnswerOnly) {
    StateRig h(twoRealms());
    const Question& question = h.question("b.s.q01");
    for (int i = 1; i < 100; ++i) {
        ASSERT_THAT(badgeIds(h->answer(question, 1, 1s).reward), Not(Contains("centurion")))
            << "answer " << i;
    }
    EXPECT_THAT(badgeIds(h->answer(question, 1, 1s).reward), Contains("centurion"));
    EXPECT_THAT(badgeIds(h->answer(question, 1, 1s).reward), Not(Contains("centurion")));
    EXPECT_EQ(h->stats().questionsAnswered, 101);
}

TEST(Settlement, SettleNamesOnlyTheHighestRankCrossed) {
    UserState start;
    start.xp = 180;
    StateRig h(twoRealms(), start);
    const Reward reward =
        learner::settle(h.mutableState(), *h.content(), h.rules(), Reward(1400), h.now());
    EXPECT_EQ(h.state().xp, 1580);
    ASSERT_TRUE(reward.promotion);
    EXPECT_EQ(reward.promotion->name, "Marketing Manager");
    EXPECT_FALSE(
        learner::settle(h.mutableState(), *h.content(), h.rules(), Reward(5), h.now()).promotion);
}

TEST(Settlement, CaseStudyCompletionRecordsNoStudyDay) {
    StateRig h(twoRealms());
    const Reward reward = h->completeCase("launch", 1);
    EXPECT_EQ(reward.xp, 20);
    EXPECT_FALSE(streak::isActive(h.state().streak, h.clock.now()));
    EXPECT_EQ(h.state().unloggedStudySeconds, 0);
}

TEST(Settlement, StatsCountModulesOncePerRealmAndAssessmentsByKind) {
    StateRig h(twoRealms());
    const MockExam module = examOf(*h.content(), {"t.s.q01", "t.s.q02"});
    const Reward first = h->recordMock(module, allRight(module), 60, {"t"}, MockKind::module);
    EXPECT_THAT(badgeIds(first), ElementsAre("module_pass"));
    h->recordMock(module, allRight(module), 60, {"t"}, MockKind::module);
    h->recordMock(module, {}, 60, {"t"}, MockKind::chartered);
    const MockExam mock = examOf(*h.content(), {"a.s.q01", "b.s.q01"});
    const Reward passed = h->recordMock(mock, allRight(mock), 60, {"a", "b"}, MockKind::chartered);
    EXPECT_THAT(badgeIds(passed), ElementsAre("mock_pass"));

    const Stats stats = h->stats();
    EXPECT_EQ(stats.modulesPassed, 1);
    EXPECT_EQ(stats.mocksTaken, 2);
    EXPECT_EQ(stats.mocksPassed, 1);
    EXPECT_EQ(stats.questionsAnswered, 8);
}

TEST(Settlement, RealmCountsLeaveTracksOutAndASkillessRealmIsCapable) {
    StateRig h(ContentBuilder()
                   .realm("a")
                   .skill("a.s", 6)
                   .realm("empty")
                   .track("t")
                   .skill("t.s", 2)
                   .build());
    Stats stats = h->stats();
    EXPECT_EQ(stats.realmCount, 2);
    EXPECT_EQ(stats.capableRealms, 1) << "the realm without skills";
    EXPECT_EQ(stats.realmsStarted, 0);

    // Every skill of the core realms: Explorer without touching the track.
    const Reward lesson = h->completeLesson("a.s", 1min);
    EXPECT_THAT(badgeIds(lesson), Contains("first_lesson"));
    EXPECT_EQ(h->stats().realmsStarted, 1);

    for (int i = 1; i <= 3; ++i) {
        h->answer(h.question("a.s.q0" + std::to_string(i)), 0, 3s);
    }
    stats = h->stats();
    EXPECT_EQ(stats.capableRealms, 2);
    EXPECT_TRUE(h.state().badges.contains("capable_realm"));
    EXPECT_TRUE(h.state().badges.contains("full_circle")) << "the track does not hold it back";
}

TEST(Settlement, StatsReadTheCpdLogForTheCurrentYear) {
    UserState stored;
    stored.cpd.push_back(CpdEntry{.id = "1",
                                  .title = "Course",
                                  .type = "formal",
                                  .hours = 8,
                                  .date = StateRig::defaultStart(),
                                  .reflection = "Short.",
                                  .evidence = "cert",
                                  .realm = std::nullopt,
                                  .fromApp = false});
    stored.cpd.push_back(CpdEntry{.id = "2",
                                  .title = "Book",
                                  .type = "informal",
                                  .hours = 6,
                                  .date = StateRig::defaultStart().addDays(-400),
                                  .reflection = "Short.",
                                  .evidence = " ",
                                  .realm = std::nullopt,
                                  .fromApp = false});
    stored.streak.best = 9;
    StateRig h(twoRealms(), stored);
    const Stats stats = h->stats();
    EXPECT_EQ(stats.cpdEntries, 2);
    EXPECT_EQ(stats.cpdHoursThisYear, 5) << "training is capped at 5 hours";
    EXPECT_EQ(stats.evidencedEntries, 1);
    EXPECT_EQ(stats.bestStreak, 9);
    EXPECT_EQ(stats.cpdYearsComplete, 0);
}

} // namespace
} // namespace orvanta
