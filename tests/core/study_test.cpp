
#include "core/domain/streak_tracker.h"
#include "support/core/content_builder.h"
#include "support/core/state_rig.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace orvanta {
namespace {

using namespace std::chrono_literals;
using test::ContentBuilder;
using test::StateRig;
using testing::ElementsAre;
using testing::IsEmpty;

std::vector<std::string> ids(const std::vector<Question>& questions) {
    std::vector<std::string> result;
    for (const Question& question : questions) {
        result.push_back(question.id);
    }
    return result;
}

std::set<std::string> idSet(const std::vector<Question>& questions) {
    const std::vector<std::string> list = ids(questions);
    return {list.begin(), list.end()};
}

CardState dueCard(const std::string& id, const DateTime& due) {
    return CardState{.id = id,
                     .stability = 3,
                     .difficulty = 5,
                     .reps = 1,
                     .lapses = 0,
                     .due = due,
                     .last = due.addDays(-3)};
}

ContentPack prContent() {
    return ContentBuilder()
        .realm("comms")
        .skill("comms.pr", 6, {2}, "Public relations")
        .skill("comms.events", 3)
        .caseStudy("launch", "comms", {"comms.pr"})
        .build();
}

TEST(Study, FirstCorrectAnswerMakesAnEasyCardAndEarnsFiveXp) {
    StateRig h(prContent());
    const DateTime start = h.clock.now();

    const AnswerOutcome outcome = h->answer(h.question("comms.pr.q01"), 0, 5s);

    EXPECT_TRUE(outcome.correct);
    EXPECT_EQ(outcome.reward.xp, 5);
    EXPECT_THAT(outcome.reward.tierUps, IsEmpty());
    const CardState& card = *h.state().cards.find("comms.pr.q01");
    EXPECT_EQ(card.id, "comms.pr.q01");
    EXPECT_EQ(card.reps, 1);
    EXPECT_EQ(card.due, start.addDays(14)) << "graded easy";
    const SkillRating& rating = *h.state().skills.find("comms.pr");
    EXPECT_NEAR(rating.rating, 0.45, 1e-9);
    EXPECT_EQ(h->tierOf("comms.pr"), Tier::aware);
    EXPECT_EQ(h.state().questionsAnswered, 1);
    EXPECT_EQ(h.state().unloggedStudySeconds, 5);
    EXPECT_EQ(h.state().xp, 5);
    EXPECT_TRUE(streak::isActive(h.state().streak, start));
}

TEST(Study, WrongAnswerEarnsOneXpAndBringsTheQuestionBackInTenMinutes) {
    StateRig h(prContent());
    const AnswerOutcome outcome = h->answer(h.question("comms.pr.q01"), 2, 4s);
    EXPECT_FALSE(outcome.correct);
    EXPECT_EQ(outcome.reward.xp, 1);
    EXPECT_EQ(h.state().cards.find("comms.pr.q01")->due, h.clock.now().addSeconds(600));
}

TEST(Study, ThirdCorrectAnswerLiftsTheSkillToCapableWithABonus) {
    StateRig h(prContent());
    h->answer(h.question("comms.pr.q01"), 0, 10s);
    h->answer(h.question("comms.pr.q02"), 0, 10s);
    const AnswerOutcome third = h->answer(h.question("comms.pr.q03"), 0, 10s);

    EXPECT_EQ(third.reward.xp, 55);
    EXPECT_THAT(third.reward.tierUps, ElementsAre("Public relations \u2192 Capable"));
    EXPECT_EQ(h->tierOf("comms.pr"), Tier::capable);
    EXPECT_EQ(h.state().xp, 5 + 5 + 55);
}

TEST(Study, StudyTimeCountsWholeSecondsUpToEachEventsCap) {
    StateRig h(prContent());
    const std::int64_t before = h.state().unloggedStudySeconds;
    h->answer(h.question("comms.pr.q01"), 0, 7999ms); // 7 whole seconds
    EXPECT_EQ(h.state().unloggedStudySeconds - before, 7);
    h->answer(h.question("comms.pr.q02"), 0, 10min);
    EXPECT_EQ(h.state().unloggedStudySeconds - before, 7 + 180);
    h->completeLesson("comms.pr", 30min);
    EXPECT_EQ(h.state().unloggedStudySeconds - before, 7 + 180 + 1200);
}

TEST(Study, CaseStudyAnswerMovesTheRatingButIsNeverScheduled) {
    StateRig h(prContent());
    const Question& caseQuestion = h.content()->caseStudy("launch")->questions.front();

    const AnswerOutcome outcome = h->answer(caseQuestion, 0, 6s);

    EXPECT_EQ(outcome.reward.xp, 5);
    EXPECT_EQ(h->rating("comms.pr").attempts, 1);
    EXPECT_TRUE(h.state().cards.empty());
    h.clock.advanceDays(60);
    EXPECT_EQ(h->dueCount(), 0);
    EXPECT_THAT(ids(h->buildReviewSession()), testing::Not(testing::Contains(caseQuestion.id)));
}

TEST(Study, LessonEarnsTwentyXpTheFirstTimeAndFiveAfter) {
    StateRig h(prContent());
    EXPECT_EQ(h->completeLesson("comms.pr", 3min).xp, 20);
    EXPECT_EQ(h->completeLesson("comms.pr", 3min).xp, 5);
    EXPECT_EQ(h.state().lessonsDone, OrderedSet{"comms.pr"});
}

TEST(Study, CaseBestOnlyRisesAndOnlyTheFirstRunEarnsXp) {
    StateRig h(prContent());
    struct Run {
        std::int64_t score, xp, best;
    };
    for (const Run& run : {Run{2, 20, 2}, Run{3, 0, 3}, Run{1, 0, 3}}) {
        EXPECT_EQ(h->completeCase("launch", run.score).xp, run.xp) << "score " << run.score;
        EXPECT_EQ(h->caseBest("launch"), run.best) << "score " << run.score;
    }
    EXPECT_EQ(h->caseBest("other"), std::nullopt);
}

TEST(Study, RatingOfAnUnansweredSkillIsFreshAndNotStored) {
    StateRig h(prContent());
    EXPECT_EQ(h->rating("comms.events"), SkillRating{});
    EXPECT_EQ(h->tierOf("comms.events"), Tier::aware);
    EXPECT_FALSE(h.state().skills.contains("comms.events"));
}

TEST(Study, LessonCheckTakesTheThreeEasiestInListOrder) {
    StateRig h(ContentBuilder().realm("a").skill("a.s", 6, {3, 2, 1, 2, 1, 3}).build());
    EXPECT_THAT(ids(h->lessonCheck("a.s")), ElementsAre("a.s.q03", "a.s.q05", "a.s.q02"));
    EXPECT_THAT(h->lessonCheck("missing"), IsEmpty());
}

TEST(Study, PracticeSessionsShuffleTheSkillWholeAndTheRealmToTen) {
    StateRig h(ContentBuilder().realm("a").skill("a.s", 12).skill("a.t", 5).build());
    EXPECT_EQ(h->practiceSkill("a.s").size(), 12u);
    EXPECT_EQ(idSet(h->practiceSkill("a.s")), idSet(h.content()->skill("a.s")->questions));
    EXPECT_THAT(h->practiceSkill("missing"), IsEmpty());
    const std::vector<Question> realm = h->practiceRealm("a");
    EXPECT_EQ(realm.size(), 10u);
    EXPECT_EQ(idSet(realm).size(), 10u);
    EXPECT_THROW(h->practiceRealm("missing"), std::out_of_range);
}

TEST(Study, DueQuestionsAreTheDueCardsMostOverdueFirstSkippingRemovedQuestions) {
    const DateTime now = StateRig::defaultStart();
    UserState stored;
    stored.cards.set("a.s.q01", dueCard("a.s.q01", now.addDays(1)));
    stored.cards.set("a.s.q02", dueCard("a.s.q02", now));
    stored.cards.set("gone.q01", dueCard("gone.q01", now.addDays(-2)));
    stored.cards.set("a.s.q03", dueCard("a.s.q03", now.addDays(-1)));
    CardState unscheduled;
    unscheduled.id = "a.s.q04";
    stored.cards.set("a.s.q04", unscheduled);
    StateRig h(ContentBuilder().realm("a").skill("a.s", 4).build(), stored);

    EXPECT_THAT(ids(h->dueQuestions()), ElementsAre("a.s.q03", "a.s.q02"));
    EXPECT_EQ(h->dueCount(), 2);
    h.clock.advanceDays(1);
    EXPECT_EQ(h->dueCount(), 3);
}

TEST(Study, ReviewSessionTakesTheTwelveMostOverdueWhenFifteenAreDue) {
    const DateTime now = StateRig::defaultStart();
    UserState stored;
    std::vector<std::string> mostOverdue;
    for (int i = 1; i <= 15; ++i) {
        const std::string id = "a.s.q" + std::string(i < 10 ? "0" : "") + std::to_string(i);
        stored.cards.set(id, dueCard(id, now.addSeconds(-3600 * i)));
        if (i > 3) {
            mostOverdue.push_back(id);
        }
    }
    StateRig h(ContentBuilder().realm("a").skill("a.s", 15).skill("a.fresh", 10).build(), stored);

    const std::vector<Question> session = h->buildReviewSession();
    EXPECT_EQ(idSet(session), std::set<std::string>(mostOverdue.begin(), mostOverdue.end()));
    // Shuffled: five sessions in the same order would be a one-in-10^43 chance.
    bool orderVaries = false;
    for (int i = 0; i < 4 && !orderVaries; ++i) {
        orderVaries = ids(h->buildReviewSession()) != ids(session);
    }
    EXPECT_TRUE(orderVaries);
}

TEST(Study, ReviewSessionTopsUpWithFreshQuestionsEasyFinishedLessonsFirst) {
    const DateTime now = StateRig::defaultStart();
    UserState stored;
    for (const char* id : {"a.due.q01", "a.due.q02", "a.due.q03"}) {
        stored.cards.set(id, dueCard(id, now.addDays(-1)));
    }
    stored.lessonsDone = {"a.done", "t.done"};
    // Fresh questions by key: a.done has 4 easy (key 0) and 4 medium (key 1);
    // a.new has 3 easy (key 2) and 5 others (key 3). The studied track adds 2 of key 0.
    StateRig h(ContentBuilder()
                   .realm("a")
                   .skill("a.due", 3)
                   .skill("a.done", 8, {1, 2})
                   .skill("a.new", 8, {1, 2, 2})
                   .track("t")
                   .skill("t.done", 2, {1})
                   .build(),
               stored);

    const auto countBy = [](const std::vector<Question>& session, const std::string& skill,
                            std::int64_t difficulty) {
        return std::count_if(session.begin(), session.end(), [&](const Question& q) {
            return q.skillId == skill && (difficulty == 0 || q.difficulty == difficulty);
        });
    };

    std::vector<Question> session = h->buildReviewSession();
    ASSERT_EQ(session.size(), 12u);
    EXPECT_EQ(countBy(session, "a.due", 0), 3);
    EXPECT_EQ(countBy(session, "a.done", 0), 8);
    EXPECT_EQ(countBy(session, "a.new", 1), 1) << "one easy question of an unread skill";
    EXPECT_EQ(countBy(session, "a.new", 2), 0);
    EXPECT_EQ(countBy(session, "t.done", 0), 0) << "a track not studied gives nothing";

    h->setStudying("t", true);
    session = h->buildReviewSession();
    EXPECT_EQ(countBy(session, "t.done", 0), 2);
    EXPECT_EQ(countBy(session, "a.done", 1), 4);
    EXPECT_EQ(countBy(session, "a.done", 2), 3);
    EXPECT_EQ(countBy(session, "a.new", 0), 0);
}

TEST(Study, ReviewSessionIsShortWhenLittleIsDueAndNothingFreshIsLeft) {
    StateRig h(ContentBuilder().realm("a").skill("a.s", 2).build());
    h->answer(h.question("a.s.q01"), 1, 3s);
    EXPECT_THAT(ids(h->buildReviewSession()), ElementsAre("a.s.q02"))
        << "the wrong answer is not due for 10 minutes";
    h.clock.advanceSeconds(600);
    EXPECT_THAT(ids(h->buildReviewSession()), testing::UnorderedElementsAre("a.s.q01", "a.s.q02"));
}

// Answers every question of the exam correctly except `wrong` of them.
OrderedMap<std::int64_t> answersFor(const MockExam& exam, std::size_t wrong = 0) {
    OrderedMap<std::int64_t> answers;
    const std::vector<Question> questions = exam.allQuestions();
    for (std::size_t i = 0; i < questions.size(); ++i) {
        answers.set(questions[i].id, i < wrong ? questions[i].answer + 1 : questions[i].answer);
    }
    return answers;
}

MockExam examOf(const ContentPack& content, const std::vector<std::string>& questionIds) {
    MockSection section{.title = "Section", .questions = {}};
    for (const std::string& id : questionIds) {
        section.questions.push_back(*content.question(id));
    }
    return MockExam{.sections = {section}};
}

TEST(Study, RecordedAssessmentEarnsOnlyItsResultXpAndCountsEveryQuestion) {
    struct Case {
        const char* name;
        MockKind kind;
        std::size_t wrong;
        std::int64_t xp;
    };
    for (const Case& c : {Case{"chartered all right", MockKind::chartered, 0, 125},
                          Case{"chartered 3 of 5", MockKind::chartered, 2, 50},
                          Case{"module 3 of 5", MockKind::module, 2, 125},
                          Case{"module 2 of 5", MockKind::module, 3, 50}}) {
        SCOPED_TRACE(c.name);
        StateRig h(ContentBuilder().realm("a").skill("a.s", 5).build());
        const MockExam exam =
            examOf(*h.content(), {"a.s.q01", "a.s.q02", "a.s.q03", "a.s.q04", "a.s.q05"});

        const Reward reward = h->recordMock(exam, answersFor(exam, c.wrong), 600, {"a"}, c.kind);

        EXPECT_EQ(reward.xp, c.xp);
        EXPECT_EQ(h.state().xp, c.xp);
        EXPECT_EQ(h.state().questionsAnswered, 5);
        EXPECT_EQ(h.state().cards.size(), 5u);
        // The first question is the one answered wrong when any is: `again`, else `good`.
        const CardState& first = *h.state().cards.find("a.s.q01");
        if (c.wrong > 0) {
            EXPECT_EQ(first.due, h.clock.now().addSeconds(600));
        } else {
            EXPECT_GE(first.due, h.clock.now().addDays(1));
        }
        EXPECT_EQ(h.state().skills.find("a.s")->attempts, 5);
        ASSERT_TRUE(h->lastMock());
        EXPECT_EQ(h->lastMock()->kind, c.kind);
        EXPECT_EQ(h->lastMock()->date, h.clock.now());
        EXPECT_EQ(h->lastMock()->sections.front().passMark, c.kind == MockKind::module ? 0.6 : 0.7);
        EXPECT_TRUE(streak::isActive(h.state().streak, h.clock.now()));
        if (c.wrong == 0) {
            EXPECT_THAT(reward.tierUps, ElementsAre("Skill a.s \u2192 Capable"))
                << "named, but no bonus XP";
        }
    }
}

TEST(Study, UnansweredExamQuestionIsWrong) {
    StateRig h(ContentBuilder().realm("a").skill("a.s", 2).build());
    const MockExam exam = examOf(*h.content(), {"a.s.q01", "a.s.q02"});
    OrderedMap<std::int64_t> answers;
    answers.set("a.s.q02", 0);
    h->recordMock(exam, answers, 60, {"a"}, MockKind::module);
    EXPECT_EQ(h.state().cards.find("a.s.q01")->lapses, 0);
    EXPECT_EQ(h.state().cards.find("a.s.q01")->due, h.clock.now().addSeconds(600));
    EXPECT_EQ(h.state().skills.find("a.s")->correct, 1);
}

TEST(Study, AssessmentStudyTimeIsCappedAtTwoHours) {
    StateRig h(ContentBuilder().realm("a").skill("a.s", 2).build());
    const MockExam exam = examOf(*h.content(), {"a.s.q01"});
    h->recordMock(exam, answersFor(exam), 3 * 3600, {"a"}, MockKind::chartered);
    EXPECT_EQ(h.state().unloggedStudySeconds, 7200);
    EXPECT_EQ(h->lastMock()->seconds, 3 * 3600);
}

TEST(Study, FirstAssessmentIgnoresPracticeAndLaterOnesSavePractisedQuestions) {
    StateRig h(ContentBuilder().realm("a").skill("a.s", 10).realm("b").skill("b.s", 10).build());
    const std::set<std::string> practised{"a.s.q01", "a.s.q02", "a.s.q03", "a.s.q04", "a.s.q05"};
    for (const std::string& id : practised) {
        h->answer(h.question(id), 0, 4s);
    }
    const auto realmSection = [](const MockExam& exam) {
        return idSet(exam.sections.at(1).questions);
    };
    const auto drawsPractised = [&](const MockExam& exam) {
        const std::set<std::string> section = realmSection(exam);
        return std::any_of(section.begin(), section.end(),
                           [&](const std::string& id) { return practised.contains(id); });
    };

    // Five of ten practised: a draw that honoured practice would never take one;
    // ten draws that ignore it all avoiding them is a 1 in 10^24 chance.
    bool tookPractised = false;
    for (int i = 0; i < 10 && !tookPractised; ++i) {
        tookPractised = drawsPractised(h->newMock({"a"}));
    }
    EXPECT_TRUE(tookPractised);

    const MockExam first = examOf(*h.content(), {"b.s.q01"});
    h->recordMock(first, answersFor(first), 60, {"b"}, MockKind::chartered);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(realmSection(h->newMock({"a"})),
                  (std::set<std::string>{"a.s.q06", "a.s.q07", "a.s.q08", "a.s.q09", "a.s.q10"}));
    }
}

TEST(Study, ModuleExamHoldsTheWholeRealmShuffled) {
    StateRig h(ContentBuilder().realm("a").skill("a.s", 2).track("t").skill("t.s", 7).build());
    const MockExam exam = h->newModuleMock("t");
    ASSERT_EQ(exam.sections.size(), 1u);
    EXPECT_EQ(idSet(exam.sections[0].questions), idSet(h.content()->skill("t.s")->questions));
}

TEST(Study, BestModuleResultIsTheFirstOfTheHighestScores) {
    StateRig h(ContentBuilder().realm("a").skill("a.s", 5).track("t").skill("t.s", 5).build());
    EXPECT_EQ(h->bestModuleResult("t"), std::nullopt);

    const MockExam five =
        examOf(*h.content(), {"t.s.q01", "t.s.q02", "t.s.q03", "t.s.q04", "t.s.q05"});
    const MockExam four = examOf(*h.content(), {"t.s.q01", "t.s.q02", "t.s.q03", "t.s.q04"});
    h->recordMock(five, answersFor(five, 2), 60, {"t"}, MockKind::module); // 0.6
    h.clock.advanceSeconds(60);
    h->recordMock(four, answersFor(four, 1), 60, {"t"}, MockKind::module); // 0.75
    const DateTime firstBest = h.clock.now();
    h.clock.advanceSeconds(60);
    h->recordMock(four, answersFor(four, 1), 60, {"t"}, MockKind::module); // 0.75
    h.clock.advanceSeconds(60);
    h->recordMock(four, answersFor(four), 60, {"t"}, MockKind::chartered); // not a module result

    EXPECT_EQ(h->moduleResults("t").size(), 3u);
    ASSERT_TRUE(h->bestModuleResult("t"));
    EXPECT_EQ(h->bestModuleResult("t")->date, firstBest);
    EXPECT_THAT(h->moduleResults("a"), IsEmpty());
}

TEST(Study, ReadinessViewsFollowTheRatings) {
    StateRig h(ContentBuilder().realm("a").skill("a.s", 8).realm("b").skill("b.s", 2).build());
    EXPECT_EQ(h->overallReadiness(), 0.0);
    for (int i = 1; i <= 6; ++i) {
        h->answer(h.question("a.s.q0" + std::to_string(i)), 0, 3s);
    }
    EXPECT_GT(h->realmReadiness("a"), 0.5);
    EXPECT_EQ(h->realmReadiness("b"), 0.0);
    EXPECT_NEAR(h->overallReadiness(), h->realmReadiness("a") / 2, 1e-12);
    EXPECT_THROW(h->realmReadiness("missing"), std::out_of_range);
}

} // namespace
} // namespace orvanta
