#include "ui/prove/mock_exam_screen.h"
#include "ui/prove/mock_result_screen.h"
#include "ui/prove/mock_setup_screen.h"
#include "ui/prove/prove_screen.h"

#include "app/state/app_controller.h"
#include "core/domain/fsrs.h"
#include "support/ui/app_rig.h"
#include "support/ui/named_widgets.h"
#include "support/ui/study_rig.h"
#include "support/ui/theme_pins.h"
#include "ui/components/bar.h"
#include "ui/components/button.h"
#include "ui/components/card.h"
#include "ui/components/check_box.h"
#include "ui/components/dialog.h"
#include "ui/components/expansion_card.h"
#include "ui/components/label.h"
#include "ui/components/radio_row.h"
#include "ui/components/top_bar.h"
#include "ui/learn/learn_screen.h"
#include "ui/learn/missed_question_card.h"
#include "ui/learn/quiz_screen.h"
#include "ui/learn/realm_screen.h"
#include "ui/window/main_window.h"

#include <QApplication>
#include <QLayout>
#include <QPointer>
#include <QTest>

#include <gmock/gmock.h>

namespace {

using namespace orvanta;
using namespace std::chrono_literals;
using test::StudyRig;
using testing::ElementsAre;

QStringList texts(const QWidget& root, const char* name) {
    QStringList found;
    for (const Label* label : root.findChildren<Label*>(QString::fromLatin1(name))) {
        found << label->text();
    }
    return found;
}

std::vector<RadioRow*> optionRows(const MockExamScreen* exam) {
    return test::children<RadioRow>(exam, "examOption");
}

std::vector<QuestionChip*> chips(const MockExamScreen* exam) {
    return test::children<QuestionChip>(exam, "questionChip");
}

std::vector<MissedQuestionCard*> missedCards(const MockResultScreen* result) {
    return test::children<MissedQuestionCard>(result, "missedCard");
}

// The exam's leave dialog while it is open (not on its way out); none when
// there is none.
Dialog* leaveDialog(const MockExamScreen* exam) {
    Dialog* open = nullptr;
    for (Dialog* dialog : exam->window()->findChildren<Dialog*>(QStringLiteral("leaveDialog"))) {
        if (!dialog->isClosing()) {
            EXPECT_EQ(open, nullptr) << "two leave dialogs open";
            open = dialog;
        }
    }
    return open;
}

// The option index that is not the question's answer.
std::int64_t wrongOption(const Question& question) {
    return (question.answer + 1) % static_cast<std::int64_t>(question.options.size());
}

// A finished result to store, scoring `correct` of `total` in one section.
MockResult storedResult(DateTime date, MockKind kind, std::vector<std::string> realms,
                        std::int64_t correct, std::int64_t total = 10) {
    return MockResult{
        .date = date,
        .realms = std::move(realms),
        .seconds = 900,
        .kind = kind,
        .sections = {SectionResult{.title = "Section",
                                   .correct = correct,
                                   .total = total,
                                   .passMark = kind == MockKind::module ? 0.6 : 0.7}}};
}

class ProvePages : public testing::Test {
protected:
    ProvePages() { rig.stack().show(); }

    const ContentPack& content() { return rig.controller().content(); }

    // A practice assessment over the first two core realms, opened the way
    // the Prove tab does it.
    MockExamScreen* startAssessment() {
        ProveScreen(rig.context()).openSetup();
        auto* setup = rig.top<MockSetupScreen>();
        test::children<CheckBox>(setup, "areaRow")[0]->click();
        test::children<CheckBox>(setup, "areaRow")[1]->click();
        test::child<Button>(setup, "startButton")->click();
        return rig.top<MockExamScreen>();
    }

    test::ThemePins pins;
    StudyRig rig{test::shippedContent()};
};

TEST_F(ProvePages, SetupTakesExactlyTwoAreasInTheOrderTicked) {
    ProveScreen prove(rig.context());
    test::child<Button>(&prove, "practiceAssessmentButton")->click();
    auto* setup = rig.top<MockSetupScreen>();
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(test::child<TopBar>(setup, "topBar")->title(), QStringLiteral("Practice assessment"));
    const std::vector<CheckBox*> rows = test::children<CheckBox>(setup, "areaRow");
    ASSERT_EQ(rows.size(), content().realms().size());
    EXPECT_EQ(rows[0]->supportingText(), QStringLiteral("0% ready"));
    Button* start = test::child<Button>(setup, "startButton");
    EXPECT_EQ(start->text(), QStringLiteral("Start · 18 questions · 30 min"));

    EXPECT_FALSE(start->isEnabled());
    rows[3]->click();
    EXPECT_FALSE(start->isEnabled());
    rows[1]->click();
    EXPECT_TRUE(start->isEnabled());
    // A third tick changes nothing.
    rows[5]->click();
    EXPECT_FALSE(rows[5]->isChecked());
    EXPECT_THAT(setup->chosen(), ElementsAre(content().realms()[3].id, content().realms()[1].id));
    EXPECT_TRUE(start->isEnabled());
    // Unticking one lets another in.
    rows[3]->click();
    EXPECT_FALSE(start->isEnabled());
    start->click();
    EXPECT_EQ(rig.top<MockSetupScreen>(), setup);
    rows[5]->click();
    EXPECT_TRUE(rows[5]->isChecked());

    start->click();
    auto* exam = rig.top<MockExamScreen>();
    ASSERT_NE(exam, nullptr);
    EXPECT_EQ(exam->kind(), MockKind::chartered);
    EXPECT_EQ(exam->minutes(), 30);
    EXPECT_THAT(exam->realms(), ElementsAre(content().realms()[1].id, content().realms()[5].id));
    ASSERT_EQ(exam->questions().size(), 18u);
    EXPECT_EQ(test::child<ExamClock>(exam, "examClock")->text(), QStringLiteral("30:00"));
    EXPECT_EQ(test::child<TopBar>(exam, "topBar")->title(),
              QStringLiteral("General marketing knowledge"));
    EXPECT_EQ(test::text(exam, "questionPosition"), QStringLiteral("Question 1 of 18"));
    EXPECT_EQ(exam->sectionOf(8), QString::fromStdString(content().realms()[1].name));
    EXPECT_EQ(exam->sectionOf(17), QString::fromStdString(content().realms()[5].name));
    EXPECT_EQ(exam->sectionOf(18), QString());
    // The set-up page gave way: going back leads to the tab.
    rig.stack().pop(exam);
    EXPECT_EQ(rig.stack().top(), nullptr);
}

// Unanswered questions count as wrong, are listed without "Your answer" and
// go through the scheduler as `again`.
TEST_F(ProvePages, TwelveOfEighteenAnsweredLeavesSixMissedWithoutAnAnswer) {
    MockExamScreen* exam = startAssessment();
    ASSERT_NE(exam, nullptr);
    const std::vector<Question> questions = exam->questions();
    for (std::size_t i = 0; i < 12; ++i) {
        exam->goTo(i);
        exam->choose(questions[i].answer);
    }
    exam->goTo(17);
    EXPECT_EQ(test::child<Button>(exam, "examSubmit")->text(),
              QStringLiteral("Submit (12/18 answered)"));
    EXPECT_TRUE(test::child<Button>(exam, "examNext")->isHidden());
    EXPECT_DOUBLE_EQ(test::child<Bar>(exam, "answeredBar")->value(), 12.0 / 18.0);
    const DateTime submittedAt = rig.controller().now();
    test::child<Button>(exam, "examSubmit")->click();

    auto* result = rig.top<MockResultScreen>();
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(rig.controller().state().mocks.size(), 1u);
    // General 8/8, the first area 4/5, the second 0/5: not passed, 50 XP.
    EXPECT_EQ(test::text(result, "resultHeading"), QStringLiteral("Not yet, but you're closer"));
    EXPECT_EQ(test::text(result, "resultScore"), QStringLiteral("12/18 correct · +50 XP"));
    EXPECT_EQ(test::text(result, "resultNote"),
              QStringLiteral("Each section needs 70% to pass (practice setting)."));
    const std::vector<Card*> sections = test::children<Card>(result, "sectionCard");
    ASSERT_EQ(sections.size(), 3u);
    EXPECT_THAT(texts(*sections[2], "sectionCount"), ElementsAre(QStringLiteral("0/5")));

    ASSERT_EQ(result->missed().size(), 6u);
    const std::vector<MissedQuestionCard*> cards = missedCards(result);
    ASSERT_EQ(cards.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        const Question& question = questions[12 + i];
        EXPECT_EQ(result->missed()[i].id, question.id);
        ExpansionCard* card = cards[i];
        EXPECT_EQ(card->header()->text(), QString::fromStdString(question.stem));
        EXPECT_TRUE(texts(*card, "yourAnswer").isEmpty());
        EXPECT_THAT(texts(*card, "correctAnswer"),
                    ElementsAre(QStringLiteral("Correct answer: ") +
                                QString::fromStdString(
                                    question.options[static_cast<std::size_t>(question.answer)])));

        CardState again;
        again.id = question.id;
        Fsrs().review(again, Grade::again, submittedAt);
        const CardState* stored = rig.controller().state().cards.find(question.id);
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(*stored, again);
    }
}

TEST_F(ProvePages, AWrongAnswerShowsBothAnswersInRedAndGreen) {
    MockExamScreen* exam = startAssessment();
    const Question question = exam->questions().front();
    exam->choose(wrongOption(question));
    exam->goTo(17);
    exam->submit();
    auto* result = rig.top<MockResultScreen>();
    ASSERT_NE(result, nullptr);
    ExpansionCard* card = missedCards(result).front();
    EXPECT_THAT(
        texts(*card, "yourAnswer"),
        ElementsAre(QStringLiteral("Your answer: ") +
                    QString::fromStdString(
                        question.options[static_cast<std::size_t>(wrongOption(question))])));
    EXPECT_EQ(card->findChild<Label*>(QStringLiteral("yourAnswer"))
                  ->palette()
                  .color(QPalette::WindowText),
              QColor::fromRgb(theme::kRed));
    EXPECT_EQ(missedCards(result).size(), 18u);
}

// Under "Your answer", a missed question says why the option chosen is wrong;
// a question without reasons shows the answers and the explanation as before.
TEST_F(ProvePages, AMissedAnswerSaysWhyTheOptionChosenIsWrong) {
    const Skill& skill = content().realms().front().skills.front();
    Question reasoned = skill.questions[0];
    reasoned.why.assign(reasoned.options.size(), "");
    reasoned.why[static_cast<std::size_t>(wrongOption(reasoned))] =
        "That option mixes up reach and frequency.";
    Question plain = skill.questions[1];
    plain.why.clear();
    const MockExam exam{
        .sections = {MockSection{.title = "General", .questions = {reasoned, plain}}}};
    OrderedMap<std::int64_t> answers;
    answers.set(reasoned.id, wrongOption(reasoned));
    answers.set(plain.id, wrongOption(plain));
    rig.stack().push(new MockResultScreen(
        rig.context(), exam, answers,
        storedResult(rig.controller().now(), MockKind::chartered, {skill.realmId}, 0, 2),
        Reward()));
    auto* result = rig.top<MockResultScreen>();
    const std::vector<MissedQuestionCard*> cards = missedCards(result);
    ASSERT_EQ(cards.size(), 2u);

    MissedQuestionCard* card = cards[0];
    card->setExpanded(true, Animate::no);
    EXPECT_EQ(test::text(card, "missedWhy"),
              QStringLiteral("That option mixes up reach and frequency."));
    const QWidget* yours = card->findChild<Label*>(QStringLiteral("yourAnswer"));
    const QWidget* why = card->findChild<Label*>(QStringLiteral("missedWhy"));
    ASSERT_NE(why, nullptr);
    EXPECT_EQ(why->parentWidget()->layout()->indexOf(why),
              why->parentWidget()->layout()->indexOf(yours) + 1);

    EXPECT_EQ(test::childOrNone<Label>(cards[1], "missedWhy"), nullptr);
    EXPECT_FALSE(test::text(cards[1], "yourAnswer").isEmpty());
    EXPECT_EQ(test::text(cards[1], "missedExplanation"), QString::fromStdString(plain.explanation));
}

TEST_F(ProvePages, ClockTurnsRedAtOneFiftyNineAndSubmitsItselfOnceAtZero) {
    MockExamScreen* exam = startAssessment();
    exam->choose(exam->questions().front().answer);
    EXPECT_TRUE(exam->isTimerRunning());
    const ExamClock* clock = test::child<ExamClock>(exam, "examClock");

    rig.advance(28min);
    exam->tick();
    EXPECT_EQ(clock->text(), QStringLiteral("02:00"));
    EXPECT_FALSE(clock->isWarning());
    rig.advance(1s);
    exam->tick();
    EXPECT_EQ(clock->text(), QStringLiteral("01:59"));
    EXPECT_TRUE(clock->isWarning());

    // The wall clock moving on two hours neither ends the exam nor changes
    // the time left: only the monotonic stopwatch counts.
    rig.harness.clock.advanceSeconds(2 * 3600);
    exam->tick();
    EXPECT_FALSE(exam->isSubmitted());
    EXPECT_EQ(exam->secondsLeft(), 119);

    // A hidden or minimised window keeps counting.
    rig.stack().hide();
    rig.advance(119s + 400ms);
    const QPointer<MockExamScreen> gone = exam;
    exam->tick();
    // A tap in the same turn of the event loop does not submit again.
    test::child<Button>(exam, "examSubmit")->click();
    exam->tick();
    EXPECT_EQ(rig.controller().state().mocks.size(), 1u);
    EXPECT_EQ(rig.controller().state().mocks.front().seconds, 30 * 60);
    EXPECT_NE(rig.top<MockResultScreen>(), nullptr);
    EXPECT_FALSE(exam->isTimerRunning());
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
}

TEST_F(ProvePages, GoingBackKeepsTheChoiceAndTheOptionOrder) {
    MockExamScreen* exam = startAssessment();
    exam->setFocus();
    const std::vector<std::int64_t> firstOrder = exam->orders()[0];
    const std::vector<QString> shown = [&] {
        std::vector<QString> t;
        for (RadioRow* row : optionRows(exam)) {
            t.push_back(row->text());
        }
        return t;
    }();

    QTest::keyClick(exam, Qt::Key_2);
    EXPECT_EQ(*exam->answers().find(exam->questions()[0].id), firstOrder[1]);
    EXPECT_TRUE(optionRows(exam)[1]->isChecked());
    EXPECT_TRUE(chips(exam)[0]->isAnswered());

    // The arrows move between questions even from an option, which would
    // otherwise take them for itself.
    optionRows(exam)[1]->setFocus();
    QTest::keyClick(optionRows(exam)[1], Qt::Key_Right);
    EXPECT_EQ(exam->index(), 1u);
    EXPECT_EQ(test::text(exam, "questionPosition"), QStringLiteral("Question 2 of 18"));
    EXPECT_TRUE(chips(exam)[1]->isCurrent());
    QTest::keyClick(exam, Qt::Key_1);
    test::child<Button>(exam, "examBack")->click();
    EXPECT_EQ(exam->index(), 0u);
    const std::vector<RadioRow*> rows = optionRows(exam);
    ASSERT_EQ(rows.size(), shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(rows[i]->text(), shown[i]);
        EXPECT_EQ(rows[i]->isChecked(), i == 1);
    }
    // Changing the answer replaces it.
    QTest::keyClick(exam, Qt::Key_3);
    EXPECT_EQ(*exam->answers().find(exam->questions()[0].id), firstOrder[2]);
    EXPECT_EQ(exam->answers().size(), 2u);

    chips(exam)[9]->click();
    EXPECT_EQ(exam->index(), 9u);
    QTest::keyClick(exam, Qt::Key_Left);
    EXPECT_EQ(exam->index(), 8u);
    // A button would move the focus with the arrows; here they still turn
    // the page.
    QTest::keyClick(chips(exam)[3], Qt::Key_Right);
    QTest::keyClick(test::child<Button>(exam, "examBack"), Qt::Key_Left);
    EXPECT_EQ(exam->index(), 8u);
    QTest::keyClick(test::child<Button>(exam, "examBack"), Qt::Key_Left);
    EXPECT_EQ(exam->index(), 7u);
    exam->goTo(8);
    EXPECT_EQ(chips(exam)[8]->accessibleName(), QStringLiteral("Question 9, showing"));
    EXPECT_EQ(chips(exam)[0]->accessibleName(), QStringLiteral("Question 1, answered"));
    EXPECT_EQ(exam->findChild<Label*>(QStringLiteral("questionPosition"))->accessibleName(),
              QStringLiteral("Question 9 of 18"));
    EXPECT_EQ(test::child<ExamClock>(exam, "examClock")->accessibleName(),
              QStringLiteral("Time left 30:00"));
}

TEST_F(ProvePages, EnterOnTheLastQuestionSubmitsAtOnce) {
    MockExamScreen* exam = startAssessment();
    exam->setFocus();
    QTest::keyClick(exam, Qt::Key_Return);
    EXPECT_EQ(exam->index(), 1u);
    // Enter on the chip of the question shown moves on as well.
    exam->goTo(16);
    QTest::keyClick(chips(exam)[16], Qt::Key_Return);
    EXPECT_EQ(exam->index(), 17u);
    optionRows(exam).front()->setFocus();
    QTest::keyClick(optionRows(exam).front(), Qt::Key_Return);
    EXPECT_NE(rig.top<MockResultScreen>(), nullptr);
    EXPECT_EQ(rig.controller().state().mocks.size(), 1u);
}

TEST_F(ProvePages, LeavingAsksAndStayKeepsEverythingWhileLeaveRecordsNothing) {
    const std::int64_t xp = rig.controller().state().xp;
    MockExamScreen* exam = startAssessment();
    exam->choose(exam->questions().front().answer);
    test::child<TopBar>(exam, "topBar")->backButton()->click();
    Dialog* dialog = leaveDialog(exam);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(rig.top<MockExamScreen>(), exam);
    dialog->findChild<Button*>(QStringLiteral("stayButton"))->click();
    QApplication::processEvents();
    EXPECT_EQ(rig.top<MockExamScreen>(), exam);
    EXPECT_TRUE(exam->isTimerRunning());
    EXPECT_EQ(exam->answers().size(), 1u);
    rig.advance(10s);
    exam->tick();
    EXPECT_EQ(test::child<ExamClock>(exam, "examClock")->text(), QStringLiteral("29:50"));

    exam->setFocus();
    QTest::keyClick(exam, Qt::Key_Escape);
    dialog = leaveDialog(exam);
    ASSERT_NE(dialog, nullptr);
    const QPointer<MockExamScreen> leaving = exam;
    dialog->findChild<Button*>(QStringLiteral("leaveButton"))->click();
    EXPECT_EQ(rig.stack().top(), nullptr);
    EXPECT_FALSE(leaving && leaving->isTimerRunning());
    EXPECT_TRUE(rig.controller().state().mocks.empty());
    EXPECT_EQ(rig.controller().state().xp, xp);
    const ProveScreen prove(rig.context());
    EXPECT_TRUE(test::children<Card>(&prove, "attemptCard").empty());
}

// When time runs out with the leave dialog open, the exam is submitted and
// the dialog goes with it.
TEST_F(ProvePages, TimeRunningOutWhileAskingSubmitsAndClosesTheDialog) {
    MockExamScreen* exam = startAssessment();
    exam->confirmLeave();
    const QPointer<Dialog> dialog = leaveDialog(exam);
    ASSERT_FALSE(dialog.isNull());
    rig.advance(30min);
    exam->tick();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
    EXPECT_NE(rig.top<MockResultScreen>(), nullptr);
    EXPECT_EQ(rig.controller().state().mocks.size(), 1u);
}

TEST_F(ProvePages, ModuleExamFromTheRealmPageReturnsThereWithTheNewBest) {
    ASSERT_FALSE(content().tracks().empty());
    const Realm& track = content().tracks().front();
    UserState stored;
    stored.profile.onboarded = true;
    // Just short of Marketing Executive: the pass promotes.
    stored.xp = 550;
    StudyRig withXp(test::shippedContent(), stored);
    withXp.stack().show();
    PageContext context = withXp.context();
    context.openModuleExam = [exam = context](QWidget*, const std::string& realmId) {
        prove::openModuleExam(exam, realmId);
    };
    LearnScreen(context).openRealm(track.id);
    auto* realm = withXp.top<RealmScreen>();
    ASSERT_NE(realm, nullptr);
    ModulePanel* panel = test::child<ModulePanel>(realm, "modulePanel");
    ASSERT_FALSE(test::child<Button>(panel, "moduleExamButton")->isHidden());
    EXPECT_EQ(test::text(panel, "moduleBest"), QStringLiteral("No module exam taken yet."));
    test::child<Button>(panel, "moduleExamButton")->click();

    auto* exam = withXp.top<MockExamScreen>();
    ASSERT_NE(exam, nullptr);
    // The practice module exam draws as many questions as the module says.
    const auto count = static_cast<std::size_t>(track.module->examQuestions);
    ASSERT_LT(count, track.questions().size());
    EXPECT_EQ(exam->questions().size(), count);
    EXPECT_EQ(exam->kind(), MockKind::module);
    EXPECT_THAT(exam->realms(), ElementsAre(track.id));
    EXPECT_EQ(exam->minutes(), static_cast<std::int64_t>(2 * count));
    EXPECT_EQ(test::child<TopBar>(exam, "topBar")->title(), QString::fromStdString(track.name));
    // Four in five right: Distinction.
    for (std::size_t i = 0; i < count; ++i) {
        exam->goTo(i);
        const Question& question = exam->questions()[i];
        exam->choose(i % 5 == 4 ? wrongOption(question) : question.answer);
    }
    exam->submit();

    auto* result = withXp.top<MockResultScreen>();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(test::text(result, "resultHeading"), QStringLiteral("Boss beaten!"));
    const MockResult& stored0 = withXp.controller().state().mocks.back();
    const QString band =
        QString::fromStdString(std::string(assessment::gradeBand(assessment::score(stored0))));
    EXPECT_EQ(
        test::text(result, "resultNote"),
        QStringLiteral("CIM grade bands: Pass 60%, Merit 70%, Distinction 80%. Your grade: ") +
            band + QStringLiteral("."));
    EXPECT_THAT(texts(*test::child<Card>(result, "promotionCard"), "cardTitle"),
                ElementsAre(QStringLiteral("Promoted to Marketing Executive!")));
    QStringList badges;
    for (Card* card : test::children<Card>(result, "badgeCard")) {
        badges << texts(*card, "cardTitle");
    }
    EXPECT_TRUE(badges.contains(QStringLiteral("Badge unlocked: Module Ready")));

    test::child<Button>(result, "doneButton")->click();
    EXPECT_EQ(withXp.top<RealmScreen>(), realm);
    EXPECT_EQ(test::text(panel, "moduleBest"),
              QStringLiteral("Best practice exam: ") +
                  QString::number(mastery::percent(assessment::score(stored0))) +
                  QStringLiteral("% · ") + band);
}

TEST_F(ProvePages, PractiseTheOnesYouMissedOpensTheQuizOverExactlyThose) {
    MockExamScreen* exam = startAssessment();
    std::vector<std::string> missed;
    for (std::size_t i = 0; i < exam->questions().size(); ++i) {
        const Question& question = exam->questions()[i];
        exam->goTo(i);
        if (i % 3 == 0) {
            exam->choose(wrongOption(question));
            missed.push_back(question.id);
        } else if (i % 3 == 1) {
            exam->choose(question.answer);
        } else {
            missed.push_back(question.id);
        }
    }
    exam->submit();
    auto* result = rig.top<MockResultScreen>();
    ASSERT_NE(result, nullptr);
    test::child<Button>(result, "practiseMissed")->click();
    auto* quiz = rig.top<QuizScreen>();
    ASSERT_NE(quiz, nullptr);
    EXPECT_EQ(quiz->title(), QStringLiteral("Retry missed questions"));
    std::vector<std::string> asked;
    for (const Question& question : quiz->questions()) {
        asked.push_back(question.id);
    }
    EXPECT_EQ(asked, missed);
    // The quiz took the result's place.
    rig.stack().pop(quiz);
    EXPECT_EQ(rig.stack().top(), nullptr);
}

TEST_F(ProvePages, ProveTabListsTheTenNewestAttempts) {
    UserState stored;
    const std::string first = content().realms()[0].id;
    const std::string second = content().realms()[1].id;
    const std::string track = content().tracks().front().id;
    for (int day = 1; day <= 10; ++day) {
        stored.mocks.push_back(storedResult(test::at(2025, 3, day, 10), MockKind::chartered,
                                            {first, second}, day % 2 == 0 ? 9 : 5));
    }
    // The newest: a module exam at 75%, and a realm the content no longer has.
    stored.mocks.push_back(
        storedResult(test::at(2025, 3, 11, 10), MockKind::module, {track}, 3, 4));
    stored.mocks.back().realms.push_back("retired-realm");
    StudyRig withAttempts(test::shippedContent(), stored);
    ProveScreen prove(withAttempts.context());

    const std::vector<Card*> cards = test::children<Card>(&prove, "attemptCard");
    ASSERT_EQ(cards.size(), 10u);
    EXPECT_THAT(texts(*cards[0], "attemptScore"),
                ElementsAre(QStringLiteral("3/4 · Merit (Level 4 module)")));
    EXPECT_THAT(texts(*cards[0], "attemptDetail"),
                ElementsAre(QStringLiteral("11 Mar 2025 · ") +
                            QString::fromStdString(content().tracks().front().name) +
                            QStringLiteral(", retired-realm")));
    EXPECT_THAT(texts(*cards[1], "attemptScore"), ElementsAre(QStringLiteral("9/10 · Passed")));
    EXPECT_THAT(texts(*cards[2], "attemptScore"),
                ElementsAre(QStringLiteral("5/10 · Not passed yet")));
    EXPECT_THAT(texts(*cards[1], "attemptDetail"),
                ElementsAre(QStringLiteral("10 Mar 2025 · ") +
                            QString::fromStdString(content().realms()[0].name) +
                            QStringLiteral(", ") +
                            QString::fromStdString(content().realms()[1].name)));
    // The oldest fell off the list but stays in the state.
    EXPECT_THAT(texts(*cards[9], "attemptDetail").front().toStdString(),
                testing::StartsWith("2 Mar 2025"));
    EXPECT_EQ(withAttempts.controller().state().mocks.size(), 11u);
}

TEST_F(ProvePages, ProveTabShowsReadinessTheSettingsAndTheExemption) {
    auto* page = new ProveScreen(rig.context());
    rig.stack().push(page);
    ProveScreen& prove = *page;
    EXPECT_TRUE(test::child<Card>(&prove, "exemptionCard")->isHidden());
    EXPECT_TRUE(test::children<Card>(&prove, "attemptCard").empty());
    EXPECT_TRUE(prove.findChild<QWidget*>(QStringLiteral("pastAttempts"))->isHidden());
    EXPECT_EQ(test::text(&prove, "readinessPercent"), QStringLiteral("0%"));
    EXPECT_EQ(test::children<Bar>(&prove, "areaBar").size(), content().realms().size());
    EXPECT_EQ(test::text(&prove, "smallPrint"),
              QStringLiteral("Practice assessments use original questions in a similar format to "
                             "CIM's: a general section plus 2 areas you choose, 18 questions in "
                             "total. CIM doesn't publish its pass mark or time limit, so the 70% "
                             "pass mark and 30-minute timer here are practice settings."));
    EXPECT_TRUE(texts(prove, "").contains(
        QStringLiteral("Based on how you answer across all 36 skills. Untested skills count as "
                       "zero, so practise widely.")));

    rig.controller().updateProfile([](Profile& profile) { profile.hasLevel7 = true; });
    EXPECT_FALSE(test::child<Card>(&prove, "exemptionCard")->isHidden());
    // The exempt learner can still practise.
    EXPECT_LT(test::child<Card>(&prove, "exemptionCard")->y(),
              prove.findChild<Card*>(QStringLiteral("readinessCard"))->y());
    test::child<Button>(&prove, "practiceAssessmentButton")->click();
    EXPECT_NE(rig.top<MockSetupScreen>(), nullptr);
}

// Closing the window during an exam asks first; "Stay" keeps the window and
// the exam, "Leave" closes the window and records nothing.
TEST(ProveWindow, ClosingTheWindowMidExamAsks) {
    test::ThemePins pins;
    test::AppRig rig(test::at(2025, 3, 12, 9, 30), test::shippedContent());
    rig.onboard();
    MainWindow window(rig.controller());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const std::string realm = rig.controller().content().realms()[2].id;
    auto* exam = new MockExamScreen(window.context(), rig.controller().newMock({realm, realm}),
                                    {realm, realm}, 30, MockKind::chartered);
    window.context().navigator.push(exam);
    exam->choose(exam->questions().front().answer);

    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    ASSERT_NE(leaveDialog(exam), nullptr);
    leaveDialog(exam)->findChild<Button*>(QStringLiteral("stayButton"))->click();
    QApplication::processEvents();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(exam->isTimerRunning());
    EXPECT_EQ(exam->answers().size(), 1u);

    EXPECT_FALSE(window.close());
    ASSERT_NE(leaveDialog(exam), nullptr);
    leaveDialog(exam)->findChild<Button*>(QStringLiteral("leaveButton"))->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(rig.controller().state().mocks.empty());

    // With no exam on top the window closes at once.
    MainWindow plain(rig.controller());
    plain.show();
    EXPECT_TRUE(plain.close());
}

} // namespace
