#include "ui/learn/quiz_screen.h"

#include "app/state/app_controller.h"
#include "support/app/qt_wait.h"
#include "support/core/content_builder.h"
#include "support/ui/named_widgets.h"
#include "support/ui/study_rig.h"
#include "support/ui/theme_pins.h"
#include "ui/components/bar.h"
#include "ui/components/button.h"
#include "ui/components/card.h"
#include "ui/components/expansion_card.h"
#include "ui/components/label.h"
#include "ui/components/page_body.h"
#include "ui/components/progress_ring.h"
#include "ui/components/top_bar.h"
#include "ui/learn/lesson_screen.h"
#include "ui/learn/missed_question_card.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyleHints>
#include <QTest>
#include <QVBoxLayout>

#include <gmock/gmock.h>

#include <set>

namespace {

using namespace orvanta;
using namespace std::chrono_literals;
using test::ContentBuilder;
using test::StudyRig;

ContentPack quizContent() {
    return ContentBuilder()
        .realm("comms", "Communications")
        .skill("comms.pr", 4, {2}, "Public relations")
        .skill("comms.media", 4)
        .caseStudy("launch", "comms", {"comms.pr", "comms.pr", "comms.media", "comms.media"})
        .build();
}

// A question whose right option is the third of its own list.
Question thirdIsRight(const std::string& id) {
    Question question = test::makeQuestion(id, "comms.pr");
    question.options = {"Wrong A", "Wrong B", "Right", "Wrong C"};
    question.answer = 2;
    return question;
}

// The same, with a reason for every wrong option.
Question withReasons(const std::string& id) {
    Question question = thirdIsRight(id);
    question.why = {"A misreads the brief.", "B answers another question.", "",
                    "C ignores the budget."};
    return question;
}

std::vector<OptionButton*> options(const QuizScreen* quiz) {
    return test::children<OptionButton>(quiz, "optionButton");
}

Button* nextButton(const QuizScreen* quiz) {
    return test::child<Button>(quiz, "nextButton");
}

std::vector<MissedQuestionCard*> missedCards(const QuizScreen* quiz) {
    return test::children<MissedQuestionCard>(quiz, "missedCard");
}

std::vector<std::string> ids(const std::vector<Question>& questions) {
    std::vector<std::string> result;
    for (const Question& question : questions) {
        result.push_back(question.id);
    }
    return result;
}

class Quiz : public testing::Test {
protected:
    Quiz() { rig.stack().show(); }

    QuizScreen* open(std::vector<Question> questions,
                     std::optional<CaseStudy> caseStudy = std::nullopt) {
        auto* quiz = new QuizScreen(rig.context(), QStringLiteral("Practice"), std::move(questions),
                                    std::move(caseStudy));
        rig.stack().push(quiz);
        return quiz;
    }

    static OptionButton* button(QuizScreen& quiz, const QString& text) {
        for (OptionButton* option : options(&quiz)) {
            if (option->text() == text) {
                return option;
            }
        }
        ADD_FAILURE() << "no option " << text.toStdString();
        return nullptr;
    }

    std::int64_t answered() const { return rig.harness.state().questionsAnswered; }

    test::ThemePins pins;
    StudyRig rig{quizContent()};
};

// Wherever the shuffle put it, the right option is recorded by its own index.
TEST_F(Quiz, ShuffledRightChoiceScoresRight) {
    bool movedOnce = false;
    for (int run = 0; run < 12; ++run) {
        QuizScreen* quiz = open({thirdIsRight("x.q" + std::to_string(run))});
        std::vector<std::int64_t> sorted = quiz->order();
        std::sort(sorted.begin(), sorted.end());
        EXPECT_THAT(sorted, testing::ElementsAre(0, 1, 2, 3));
        movedOnce = movedOnce || quiz->order()[2] != 2;
        QTest::mouseClick(button(*quiz, QStringLiteral("Right")), Qt::LeftButton);
        EXPECT_EQ(quiz->picked(), 2);
        EXPECT_EQ(quiz->correctCount(), 1);
        EXPECT_EQ(test::text(quiz, "feedbackTitle"), QStringLiteral("Correct!"));
        EXPECT_EQ(button(*quiz, QStringLiteral("Right"))->mark(), OptionButton::Mark::correct);
        rig.stack().pop(quiz);
    }
    EXPECT_TRUE(movedOnce);
}

TEST_F(Quiz, WrongChoiceMarksBothAndExplains) {
    QuizScreen* quiz = open({thirdIsRight("x.q1")});
    auto* feedback = test::child<Card>(quiz, "feedbackCard");
    auto* progress = test::child<Bar>(quiz, "quizProgress");
    EXPECT_FALSE(feedback->isVisible());
    EXPECT_FALSE(nextButton(quiz)->isVisible());
    EXPECT_EQ(progress->value(), 0.0);
    QTest::mouseClick(button(*quiz, QStringLiteral("Wrong B")), Qt::LeftButton);
    EXPECT_EQ(quiz->correctCount(), 0);
    EXPECT_EQ(test::text(quiz, "feedbackTitle"), QStringLiteral("Not quite."));
    EXPECT_TRUE(feedback->isVisible());
    EXPECT_EQ(feedback->tint().rgb(), QColor::fromRgb(theme::kRed).rgb());
    EXPECT_EQ(button(*quiz, QStringLiteral("Wrong B"))->mark(), OptionButton::Mark::wrong);
    EXPECT_EQ(button(*quiz, QStringLiteral("Right"))->mark(), OptionButton::Mark::correct);
    EXPECT_EQ(button(*quiz, QStringLiteral("Wrong A"))->mark(), OptionButton::Mark::none);
    EXPECT_EQ(progress->value(), 1.0);
    for (const OptionButton* option : options(quiz)) {
        EXPECT_FALSE(option->isEnabled());
    }
}

// A wrong choice is answered first by what is wrong with that option, then by
// the explanation; a right one, or a question without reasons, by the
// explanation alone.
TEST_F(Quiz, WrongChoiceLeadsWithWhyThatOptionIsWrong) {
    QuizScreen* quiz = open({withReasons("x.q1"), withReasons("x.q2"), thirdIsRight("x.q3")});
    QTest::mouseClick(button(*quiz, QStringLiteral("Wrong B")), Qt::LeftButton);
    auto* feedback = test::child<Card>(quiz, "feedbackCard");
    QVBoxLayout* card = feedback->contentLayout();
    auto* why = test::child<Label>(feedback, "whyNot");
    auto* explanation = test::child<Label>(feedback, "explanation");
    EXPECT_TRUE(why->isVisible());
    EXPECT_EQ(why->text(), QStringLiteral("B answers another question."));
    EXPECT_EQ(explanation->text(), QStringLiteral("Because."));
    EXPECT_LT(card->indexOf(why), card->indexOf(explanation));

    nextButton(quiz)->click();
    QTest::mouseClick(button(*quiz, QStringLiteral("Right")), Qt::LeftButton);
    EXPECT_FALSE(why->isVisible());

    nextButton(quiz)->click();
    QTest::mouseClick(button(*quiz, QStringLiteral("Wrong C")), Qt::LeftButton);
    EXPECT_EQ(test::text(quiz, "feedbackTitle"), QStringLiteral("Not quite."));
    EXPECT_FALSE(why->isVisible());
    EXPECT_EQ(explanation->text(), QStringLiteral("Because."));
}

// Ten asked, three missed: the summary folds those three with the choice made
// and why it was wrong, and offers to practise exactly them, then the next
// lesson, then done.
TEST_F(Quiz, SummaryListsTheMissedAndPractisesExactlyThose) {
    std::vector<Question> ten;
    for (int i = 0; i < 10; ++i) {
        ten.push_back(withReasons("x.q" + std::to_string(i)));
    }
    QuizScreen* quiz = open(ten);
    const std::set<std::size_t> missed{1, 4, 8};
    for (std::size_t i = 0; i < ten.size(); ++i) {
        QTest::mouseClick(
            button(*quiz, missed.contains(i) ? QStringLiteral("Wrong A") : QStringLiteral("Right")),
            Qt::LeftButton);
        nextButton(quiz)->click();
    }
    ASSERT_TRUE(quiz->isFinished());
    EXPECT_EQ(test::text(quiz, "summaryCount"), QStringLiteral("7 of 10 correct"));
    EXPECT_THAT(ids(quiz->missedQuestions()), testing::ElementsAre("x.q1", "x.q4", "x.q8"));
    const std::vector<MissedQuestionCard*> cards = missedCards(quiz);
    ASSERT_EQ(cards.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        MissedQuestionCard* card = cards[k];
        EXPECT_TRUE(card->isVisible());
        EXPECT_FALSE(card->isExpanded());
        EXPECT_EQ(card->header()->text(),
                  QString::fromStdString(ten[*std::next(missed.begin(), k)].stem));
        card->setExpanded(true, Animate::no);
        EXPECT_EQ(test::text(card, "yourAnswer"), QStringLiteral("Your answer: Wrong A"));
        EXPECT_EQ(test::text(card, "missedWhy"), QStringLiteral("A misreads the brief."));
        EXPECT_EQ(test::text(card, "correctAnswer"), QStringLiteral("Correct answer: Right"));
        EXPECT_EQ(test::text(card, "missedExplanation"), QStringLiteral("Because."));
    }

    auto* practise = test::child<Button>(quiz, "practiseMissed");
    auto* nextLesson = test::child<Button>(quiz, "nextLesson");
    EXPECT_EQ(practise->text(), QStringLiteral("Practise the ones you missed"));
    EXPECT_EQ(nextLesson->text(), QStringLiteral("Next lesson: Lesson comms.pr"));
    const auto below = [](const QWidget* upper, const QWidget* lower) {
        return upper->mapTo(upper->window(), QPoint()).y() <
               lower->mapTo(lower->window(), QPoint()).y();
    };
    EXPECT_TRUE(below(practise, nextLesson));
    EXPECT_TRUE(below(nextLesson, test::child<Button>(quiz, "doneButton")));

    practise->click();
    auto* retry = rig.top<QuizScreen>();
    ASSERT_NE(retry, nullptr);
    EXPECT_EQ(retry->title(), QStringLiteral("Retry missed questions"));
    EXPECT_THAT(ids(retry->questions()), testing::ElementsAre("x.q1", "x.q4", "x.q8"));
    test::child<TopBar>(retry, "topBar")->backButton()->click();
    EXPECT_EQ(rig.stack().top(), nullptr) << "the retry took the summary's place";
}

// The summary's line and the reward's title follow the share right; the
// reward shown is every row the session earned.
TEST_F(Quiz, SummaryLineAndRewardTitleFollowTheShareRight) {
    const struct {
        int right;
        QString title;
        QString line;
    } rows[] = {
        {5, QStringLiteral("Brilliant session!"),
         QStringLiteral("Excellent work: you know this well.")},
        {4, QStringLiteral("Brilliant session!"),
         QStringLiteral("Excellent work: you know this well.")},
        {3, QStringLiteral("Session complete"),
         QStringLiteral("Good progress: a little more practice will make it stick.")},
        {2, QStringLiteral("Good effort: keep going"),
         QStringLiteral("A tough set: go over the ones you missed, then try again.")},
    };
    int run = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.right);
        std::vector<Question> five;
        for (int i = 0; i < 5; ++i) {
            five.push_back(thirdIsRight("t" + std::to_string(run) + ".q" + std::to_string(i)));
        }
        ++run;
        QuizScreen* quiz = open(five);
        for (int i = 0; i < 5; ++i) {
            QTest::mouseClick(
                button(*quiz, i < row.right ? QStringLiteral("Right") : QStringLiteral("Wrong A")),
                Qt::LeftButton);
            nextButton(quiz)->click();
        }
        ASSERT_TRUE(quiz->isFinished());
        EXPECT_EQ(test::text(quiz, "summaryTone"), row.line);
        ASSERT_FALSE(rig.rewards().empty());
        EXPECT_EQ(rig.rewards().back().title, row.title);
        EXPECT_EQ(rig.rewards().back().reward, quiz->earned());
        EXPECT_EQ(missedCards(quiz).size(), static_cast<std::size_t>(5 - row.right));
        rig.stack().pop(quiz);
    }
}

// A mouse click as the platform reports it, at a given time in milliseconds.
void clickAt(QWidget* widget, unsigned long long time) {
    const QPointF local = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    press.setTimestamp(time);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    release.setTimestamp(time + 5);
    QApplication::sendEvent(widget, &release);
}

// The second press of a double-click on "Next question" lands on the next
// question's options: it must not answer it.
TEST_F(Quiz, DoubleClickOnNextQuestionDoesNotAnswerTheNextOne) {
    QuizScreen* quiz = open({thirdIsRight("x.q1"), thirdIsRight("x.q2")});
    const auto interval =
        static_cast<unsigned long long>(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    clickAt(button(*quiz, QStringLiteral("Right")), 1'000'000);
    clickAt(nextButton(quiz), 1'010'000);
    clickAt(button(*quiz, QStringLiteral("Wrong A")), 1'010'100);
    EXPECT_FALSE(quiz->picked());
    EXPECT_EQ(answered(), 1);

    clickAt(button(*quiz, QStringLiteral("Wrong A")), 1'010'005 + interval + 1);
    EXPECT_EQ(answered(), 2);
}

// Focus moves to the button, which brings it into view.
TEST_F(Quiz, FeedbackUnderALongQuestionScrollsIntoView) {
    Question question = thirdIsRight("x.q1");
    question.stem = std::string(40, 'x');
    for (int i = 0; i < 200; ++i) {
        question.stem += " a long scenario that goes on";
    }
    rig.stack().resize(420, 520);
    QuizScreen* quiz = open({question});
    QTest::mouseClick(button(*quiz, QStringLiteral("Right")), Qt::LeftButton);
    EXPECT_TRUE(test::waitUntil([quiz] {
        const QWidget* next = nextButton(quiz);
        return next->visibleRegion().boundingRect().height() == next->height();
    }));
}

TEST_F(Quiz, SecondTapDoesNothing) {
    const Question& first = rig.harness.question("comms.pr.q01");
    QuizScreen* quiz = open({first, rig.harness.question("comms.pr.q02")});
    QTest::mouseClick(button(*quiz, QStringLiteral("Wrong A")), Qt::LeftButton);
    const UserState after = rig.harness.state();
    QTest::mouseClick(button(*quiz, QStringLiteral("Right")), Qt::LeftButton);
    button(*quiz, QStringLiteral("Right"))->click();
    QTest::keyClick(quiz, Qt::Key_1);
    EXPECT_EQ(rig.harness.state(), after);
    EXPECT_EQ(quiz->picked(), 1);
    EXPECT_EQ(quiz->correctCount(), 0);
}

// Each answer's time runs from when its question was shown.
TEST_F(Quiz, SecondQuestionsTimeRunsFromNextQuestion) {
    QuizScreen* quiz =
        open({rig.harness.question("comms.pr.q01"), rig.harness.question("comms.pr.q02")});
    EXPECT_EQ(test::text(quiz, "questionHeading"),
              QStringLiteral("Question 1 of 2 · Public relations"));
    rig.advance(30s);
    QTest::mouseClick(button(*quiz, QStringLiteral("Right")), Qt::LeftButton);
    EXPECT_EQ(rig.harness.state().unloggedStudySeconds, 30);
    EXPECT_EQ(nextButton(quiz)->text(), QStringLiteral("Next question"));
    rig.advance(100s);
    nextButton(quiz)->click();
    EXPECT_EQ(test::text(quiz, "questionHeading"),
              QStringLiteral("Question 2 of 2 · Public relations"));
    EXPECT_EQ(test::child<Bar>(quiz, "quizProgress")->value(), 0.5);
    rig.advance(7s);
    QTest::mouseClick(button(*quiz, QStringLiteral("Right")), Qt::LeftButton);
    EXPECT_EQ(rig.harness.state().unloggedStudySeconds, 37);
}

TEST_F(Quiz, OneQuestionSetFinishesWithSummaryAndReward) {
    QuizScreen* quiz = open({rig.harness.question("comms.pr.q01")});
    QTest::mouseClick(button(*quiz, QStringLiteral("Right")), Qt::LeftButton);
    EXPECT_EQ(nextButton(quiz)->text(), QStringLiteral("Finish"));
    EXPECT_TRUE(rig.rewards().empty());
    nextButton(quiz)->click();
    ASSERT_TRUE(quiz->isFinished());
    EXPECT_TRUE(test::child<PageBody>(quiz, "quizSummary")->isVisible());
    EXPECT_EQ(test::text(quiz, "summaryPercent"), QStringLiteral("100%"));
    EXPECT_EQ(test::text(quiz, "summaryCount"), QStringLiteral("1 of 1 correct"));
    EXPECT_EQ(test::text(quiz, "summaryXp"), QStringLiteral("+5 XP"));
    EXPECT_EQ(test::text(quiz, "summaryNote"),
              QStringLiteral("Questions you missed will come back sooner in your daily review."));
    EXPECT_EQ(test::child<ProgressRing>(quiz, "summaryRing")->color().rgb(),
              QColor::fromRgb(theme::kGreen).rgb());
    ASSERT_EQ(rig.rewards().size(), 1u);
    EXPECT_EQ(rig.rewards()[0].title, QStringLiteral("Brilliant session!"));
    EXPECT_EQ(rig.rewards()[0].reward.xp, 5);
    EXPECT_TRUE(missedCards(quiz).empty());
    EXPECT_EQ(test::childOrNone<Button>(quiz, "practiseMissed"), nullptr);

    test::child<Button>(quiz, "doneButton")->click();
    EXPECT_EQ(rig.stack().top(), nullptr);
}

TEST_F(Quiz, CaseOfFourWithThreeRightCompletesTheCaseWithThree) {
    const CaseStudy study = *rig.controller().content().caseStudy("launch");
    QuizScreen* quiz = open(study.questions, study);
    QAbstractButton* scenario = test::child<ExpansionCard>(quiz, "caseScenario")->header();
    EXPECT_EQ(scenario->accessibleDescription(), QStringLiteral("Read the scenario again"));
    scenario->click();
    EXPECT_EQ(scenario->accessibleDescription(), QStringLiteral("Hide the scenario"));
    scenario->click();
    EXPECT_EQ(scenario->accessibleDescription(), QStringLiteral("Read the scenario again"));
    EXPECT_EQ(test::text(quiz, "questionHeading"),
              QStringLiteral("Question 1 of 4 · Public relations"));
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(rig.controller().caseBest("launch"));
        QTest::mouseClick(
            button(*quiz, i == 1 ? QStringLiteral("Wrong C") : QStringLiteral("Right")),
            Qt::LeftButton);
        nextButton(quiz)->click();
    }
    ASSERT_TRUE(quiz->isFinished());
    EXPECT_EQ(rig.controller().caseBest("launch"), 3);
    EXPECT_EQ(test::text(quiz, "summaryPercent"), QStringLiteral("75%"));
    EXPECT_EQ(test::text(quiz, "summaryCount"), QStringLiteral("3 of 4 correct"));
    EXPECT_EQ(test::text(quiz, "summaryNote"),
              QStringLiteral("Your answers count towards the skills this case covers."));
    ASSERT_EQ(rig.rewards().size(), 1u);
    EXPECT_EQ(rig.rewards()[0].title, QStringLiteral("Case study complete"));
    // Three right and one wrong answer, then the case's first-time 20 XP.
    const std::int64_t xp = rig.rewards()[0].reward.xp;
    EXPECT_GE(xp, 3 * 5 + 1 + 20);
    EXPECT_EQ(test::text(quiz, "summaryXp"),
              QStringLiteral("+") + QString::number(xp) + QStringLiteral(" XP"));
    EXPECT_EQ(rig.harness.state().xp, xp);
}

TEST_F(Quiz, CaseLeftBeforeItsLastQuestionIsNotCompleted) {
    const CaseStudy study = *rig.controller().content().caseStudy("launch");
    QuizScreen* quiz = open(study.questions, study);
    QTest::mouseClick(button(*quiz, QStringLiteral("Right")), Qt::LeftButton);
    test::child<TopBar>(quiz, "topBar")->backButton()->click();
    EXPECT_EQ(answered(), 1);
    EXPECT_FALSE(rig.controller().caseBest("launch"));
    EXPECT_TRUE(rig.rewards().empty());
}

TEST_F(Quiz, EmptyReviewShowsTheEmptyPageAndNoReward) {
    StudyRig empty(ContentBuilder().realm("comms").skill("comms.pr", 0).build());
    empty.stack().show();
    auto* quiz = new QuizScreen(empty.context(), QStringLiteral("Daily review"),
                                empty.controller().buildReviewSession());
    empty.stack().push(quiz);
    EXPECT_TRUE(test::child<QWidget>(quiz, "quizEmpty")->isVisible());
    EXPECT_EQ(test::child<TopBar>(quiz, "topBar")->title(), QStringLiteral("Daily review"));
    EXPECT_EQ(test::text(quiz, "emptyMessage"),
              QStringLiteral("Nothing to review right now. Come back later!"));
    QTest::keyClick(quiz, Qt::Key_1);
    QTest::keyClick(quiz, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(empty.rewards().empty());
    EXPECT_FALSE(quiz->isFinished());
}

TEST_F(Quiz, NumberKeysChooseAndEnterMovesOn) {
    QuizScreen* quiz =
        open({rig.harness.question("comms.pr.q01"), rig.harness.question("comms.pr.q02")});
    QTest::keyClick(quiz, Qt::Key_9); // only four options
    EXPECT_FALSE(quiz->picked());
    const std::int64_t third = quiz->order()[2];
    QTest::keyClick(quiz, Qt::Key_3);
    EXPECT_EQ(quiz->picked(), third);
    QTest::keyClick(quiz, Qt::Key_Return);
    EXPECT_EQ(quiz->index(), 1u);
    EXPECT_FALSE(quiz->picked());
    QTest::keyClick(quiz, Qt::Key_1);
    QTest::keyClick(quiz, Qt::Key_Space);
    EXPECT_TRUE(quiz->isFinished());
}

// Focus starts on the first option, follows the choice to "Next question"
// and comes back to the first option of the next question; each option shows
// the number key that picks it, and the page's scroll area is no Tab stop.
TEST_F(Quiz, FocusFollowsTheQuestionsAndOptionsShowTheirKeys) {
    QuizScreen* quiz =
        open({rig.harness.question("comms.pr.q01"), rig.harness.question("comms.pr.q02")});
    const std::vector<OptionButton*> first = options(quiz);
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(quiz->focusWidget(), first.front());
    for (std::size_t place = 0; place < first.size(); ++place) {
        EXPECT_EQ(first[place]->keyHint(), static_cast<int>(place) + 1);
    }
    for (const PageBody* body : quiz->findChildren<PageBody*>()) {
        EXPECT_EQ(body->focusPolicy(), Qt::NoFocus);
    }
    first[1]->click();
    EXPECT_EQ(quiz->focusWidget(), nextButton(quiz));
    nextButton(quiz)->click();
    ASSERT_EQ(quiz->index(), 1u);
    EXPECT_EQ(quiz->focusWidget(), options(quiz).front());
}

// On a short window the feedback and "Next question" of a long case question
// lie below the fold: a choice scrolls them into view.
TEST_F(Quiz, ChoiceScrollsTheFeedbackAndNextQuestionIntoView) {
    rig.stack().resize(700, 420);
    const CaseStudy study = *rig.controller().content().caseStudy("launch");
    QuizScreen* quiz = open(study.questions, study);
    test::child<ExpansionCard>(quiz, "caseScenario")->setExpanded(true, Animate::no);
    QApplication::processEvents();
    auto* page = quiz->findChild<PageBody*>();
    ASSERT_NE(page, nullptr);
    page->verticalScrollBar()->setValue(0);
    options(quiz).back()->click();
    QApplication::processEvents();
    QApplication::processEvents();
    const QRect viewport = page->viewport()->rect();
    for (const QWidget* shown :
         {static_cast<const QWidget*>(nextButton(quiz)),
          static_cast<const QWidget*>(test::child<Card>(quiz, "feedbackCard"))}) {
        const QRect at(shown->mapTo(page->viewport(), QPoint(0, 0)), shown->size());
        EXPECT_TRUE(viewport.intersects(at)) << shown->objectName().toStdString();
    }
    const QRect next(nextButton(quiz)->mapTo(page->viewport(), QPoint(0, 0)),
                     nextButton(quiz)->size());
    EXPECT_TRUE(viewport.contains(next));
    EXPECT_GT(page->verticalScrollBar()->value(), 0);
}

} // namespace
