#include "app/state/app_controller.h"

#include "core/data/asset_files.h"
#include "support/app/controller_harness.h"
#include "support/app/qt_wait.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <filesystem>

namespace orvanta {
namespace {

using namespace std::chrono_literals;
using test::ControllerHarness;

ContentPack shippedContent() {
    return ContentPack::load(
        assetFolderReader(std::filesystem::path(ORVANTA_ASSETS).parent_path()));
}

// A learner's first two days with the shipped content, through the controller
// the way the pages drive it; then the document on disk must be the live state.
TEST(ControllerDay, RealisticDayLeavesStateJsonEqualToTheLiveState) {
    ControllerHarness h(shippedContent());
    const ContentPack& content = *h.content();
    const Realm& first = content.realms().at(0);
    const Realm& second = content.realms().at(1);
    const Skill& skill = first.skills.at(0);

    Profile profile;
    profile.name = "Sam Lee";
    profile.grade = MembershipGrade::associate;
    profile.renewalMonth = 4;
    h->completeOnboarding(profile, StreakMode::daily, 3);
    h->setStudying(content.tracks().at(0).id, true);

    // Morning: a lesson, its check, then practice with a couple of slips.
    h.clock.advanceSeconds(600);
    EXPECT_EQ(h->completeLesson(skill.id, 6min).xp, 20);
    int n = 0;
    for (const Question& question : h->lessonCheck(skill.id)) {
        h->answer(question, question.answer, std::chrono::seconds(4 + n++));
    }
    for (const Question& question : h->practiceRealm(first.id)) {
        const bool slip = n++ % 4 == 0;
        h->answer(question, slip ? (question.answer + 1) % 4 : question.answer, 12s);
        h.clock.advanceSeconds(30);
    }

    // A case study: its answers move ratings; completing it records the score.
    const CaseStudy& study = content.caseStudies().at(0);
    std::int64_t score = 0;
    for (const Question& question : study.questions) {
        score += h->answer(question, question.answer, 20s).correct ? 1 : 0;
    }
    EXPECT_EQ(h->completeCase(study.id, score).xp, 20);

    // Lunch: a practice assessment, half answered.
    h.clock.advanceSeconds(3 * 3600);
    const std::vector<std::string> chosen{first.id, second.id};
    const MockExam exam = h->newMock(chosen);
    OrderedMap<std::int64_t> answers;
    const std::vector<Question> questions = exam.allQuestions();
    for (std::size_t i = 0; i < questions.size(); i += 2) {
        answers.set(questions[i].id, questions[i].answer);
    }
    h->recordMock(exam, answers, 25 * 60, chosen, MockKind::chartered);

    // Evening: the study time goes into the log; a course is logged, edited, and
    // a duplicate removed.
    h.clock.advanceSeconds(5 * 3600);
    CpdEntry fromApp{.id = h->newId(),
                     .title = "Orvanta study",
                     .type = "informal",
                     .hours = 0.5,
                     .date = h.clock.now(),
                     .reflection = "Revised pricing and positioning with practice questions.",
                     .evidence = "",
                     .realm = first.id,
                     .fromApp = true};
    h->addCpdEntry(fromApp);
    CpdEntry course = fromApp;
    course.id = h->newId();
    course.title = "Brand strategy webinar";
    course.type = "formal";
    course.hours = 1.5;
    course.fromApp = false;
    course.realm = std::nullopt;
    h->addCpdEntry(course);
    course.evidence = "certificate.pdf";
    h->updateCpdEntry(course);
    CpdEntry duplicate = course;
    duplicate.id = h->newId() + "x";
    h->addCpdEntry(duplicate);
    h->deleteCpdEntry(duplicate.id);

    // Next morning: the daily review, and a change to weekly streaks.
    h.clock.advanceDays(1);
    h.clock.set(h.clock.now().startOfDay().addSeconds(8 * 3600));
    ASSERT_GT(h->dueCount(), 0) << "the slips are due again";
    for (const Question& question : h->buildReviewSession()) {
        h->answer(question, question.answer, 9s);
    }
    h->setStreakMode(StreakMode::weekly, 2);

    const UserState& live = h.state();
    EXPECT_EQ(live.cpd.size(), 2u);
    EXPECT_EQ(live.mocks.size(), 1u);
    EXPECT_EQ(live.streak.activeDays.size(), 2u);
    EXPECT_TRUE(live.badges.contains("first_lesson"));
    EXPECT_TRUE(live.badges.contains("first_mock"));
    EXPECT_EQ(h.saved(), live) << "every commit reached the disk";

    test::waitFor(h->flushSaves());
    EXPECT_EQ(h.saved(), live);

    // And the next start-up reads back exactly this state.
    FileStateStore again(QFileInfo(h.store().file()).absolutePath(), QStringLiteral("state"));
    const auto reopened =
        test::run(AppController::create(h.content(), test::smallRules(), again, h.clock.clock()));
    EXPECT_EQ(reopened->state(), live);
}

} // namespace
} // namespace orvanta
