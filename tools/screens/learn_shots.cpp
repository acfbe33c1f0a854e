// Renders the study pages with the shipped content to PNG files for people to
// look at. Runs only when ORVANTA_SHOTS_DIR names a folder; it then installs
// the app's style and palette for the rest of the run.
#include "ui/learn/case_study_screen.h"
#include "ui/learn/learn_screen.h"
#include "ui/learn/lesson_screen.h"
#include "ui/learn/quiz_screen.h"
#include "ui/learn/realm_screen.h"

#include "app/state/app_controller.h"
#include "support/ui/named_widgets.h"
#include "support/ui/study_rig.h"
#include "support/ui/theme_pins.h"
#include "ui/components/button.h"
#include "ui/components/page_body.h"

#include <QApplication>
#include <QDir>
#include <QScrollBar>
#include <QTest>

#include <gmock/gmock.h>

namespace {

using namespace orvanta;
using namespace std::chrono_literals;
using test::StudyRig;

// A skip in SetUp keeps the test body from running, so the body can count on a folder that is set.
class LearnShots : public testing::Test {
protected:
    void SetUp() override {
        _folder = qEnvironmentVariable("ORVANTA_SHOTS_DIR");
        if (_folder.isEmpty()) {
            GTEST_SKIP() << "set ORVANTA_SHOTS_DIR to a folder to render the study pages";
        }
        QDir().mkpath(_folder);
        Theme::instance().install(*qApp);
    }

    // Pending events are handled first, so that a page just pushed, scrolled or clicked is up to
    // date when it is painted.
    void save(QWidget& window, const char* name) {
        QApplication::processEvents();
        test::paintedImage(window).save(_folder + QStringLiteral("/learn-") +
                                        QString::fromLatin1(name) + QStringLiteral(".png"));
    }

    QString _folder;
};

// Some progress first, so rings, bars, ticks and a best score show.
void study(StudyRig& rig) {
    AppController& controller = rig.controller();
    const ContentPack& content = controller.content();
    const Realm& first = content.realms().front();
    // n goes up once per skill, inside the lesson test, so the questions below see it already
    // raised. The first skill tests 0, gets its lesson and answers with n = 1; the second gets no
    // lesson and answers with n = 2; the third gets a lesson and answers with n = 3.
    int n = 0;
    for (const Skill& skill : first.skills) {
        if (n++ % 2 == 0) {
            controller.completeLesson(skill.id, 240s);
        }
        for (const Question& question : skill.questions) {
            // Skills 3, 6, 9 and so on are answered wrongly throughout, the others correctly. The
            // wrong choice is the option after the key, wrapping within four: key 3 gives option
            // 0.
            controller.answer(question, n % 3 == 0 ? (question.answer + 1) % 4 : question.answer,
                              15s);
        }
    }
    if (const auto cases = content.casesFor(first.id); !cases.empty()) {
        // One short of full marks: a case with 5 questions is completed with 4.
        controller.completeCase(cases.front()->id,
                                static_cast<std::int64_t>(cases.front()->questions.size()) - 1);
    }
}

// One rig and one stack serve the whole walk, so the steps depend on each other: every page opened
// has to be popped again before the code goes back to the one below it.
TEST_F(LearnShots, SavesTheStudyPagesInLight) {
    test::ThemePins pins(Brightness::light, true);
    StudyRig rig(test::shippedContent());
    // The progress is recorded before any page exists, so the first page is built with it.
    study(rig);
    PageStack& stack = rig.stack();
    stack.resize(1100, 760);
    stack.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&stack));
    const ContentPack& content = rig.controller().content();

    auto* learn = new LearnScreen(rig.context());
    stack.push(learn);
    save(stack, "tab");
    test::child<PageBody>(learn, "learnBody")
        ->verticalScrollBar()
        ->setValue(test::child<PageBody>(learn, "learnBody")->verticalScrollBar()->maximum());
    save(stack, "tab-modules");

    learn->openRealm(content.realms().front().id);
    save(stack, "realm");
    // A scroll bar limits a value to its range, so 10000 lands at the end of any page whose range
    // is shorter than that.
    test::child<PageBody>(rig.top<RealmScreen>(), "realmBody")
        ->verticalScrollBar()
        ->setValue(10000);
    save(stack, "realm-cases");
    // The module's page opens on top of the first realm's page. Popping it brings that page back,
    // which the lookup of the top RealmScreen below relies on.
    if (!content.tracks().empty()) {
        learn->openRealm(content.tracks().front().id);
        save(stack, "realm-module");
        stack.pop(stack.top());
    }

    auto* realm = rig.top<RealmScreen>();
    realm->openLesson(content.realms().front().skills.front().id);
    save(stack, "lesson");
    test::child<PageBody>(rig.top<LessonScreen>(), "lessonBody")
        ->verticalScrollBar()
        ->setValue(10000);
    save(stack, "lesson-end");
    stack.pop(stack.top());

    if (!test::children<CaseTile>(realm, "caseTile").empty()) {
        realm->openCase(test::children<CaseTile>(realm, "caseTile").front()->caseId());
        save(stack, "case");
        test::child<Button>(rig.top<CaseStudyScreen>(), "answerButton")->click();
        save(stack, "case-question");
        stack.pop(stack.top());
    }

    realm->openPractice();
    auto* quiz = rig.top<QuizScreen>();
    save(stack, "quiz");
    const Question& question = quiz->questions().front();
    // The wrong option is found by its text, not its position, so the click is right whatever
    // order the buttons are in.
    const QString wrong = QString::fromStdString(
        question.options[static_cast<std::size_t>((question.answer + 1) % 4)]);
    for (OptionButton* option : test::children<OptionButton>(quiz, "optionButton")) {
        if (option->text() == wrong) {
            option->click();
        }
    }
    save(stack, "quiz-feedback");
    // The first question has been answered above, so the first pass goes straight to the next
    // button. Later questions take whichever option is shown first, right or wrong.
    while (!quiz->isFinished()) {
        if (!quiz->picked()) {
            test::children<OptionButton>(quiz, "optionButton").front()->click();
        }
        test::child<Button>(quiz, "nextButton")->click();
    }
    save(stack, "summary");

    stack.resize(700, 900);
    // The quiz goes first, then the realm page under it, which leaves the Learn page on top for
    // the narrow picture.
    stack.pop(quiz);
    stack.pop(stack.top());
    save(stack, "tab-narrow");
}

} // namespace
