// Renders the learning loop with the shipped content, light and dark, wide and
// narrow, to PNG files for people to look at: the feedback after a wrong
// choice (with why that option is wrong, where the content says), a session's
// summary with the questions missed and the next steps, the reward sheet's
// heading, a realm page's next step and the Learn tab's "Continue" card. Runs
// only when ORVANTA_SHOTS_DIR names a folder.
#include "shots.h"

#include "ui/learn/learn_screen.h"
#include "ui/learn/missed_question_card.h"
#include "ui/learn/quiz_screen.h"
#include "ui/learn/realm_screen.h"

#include "app/state/app_controller.h"
#include "support/ui/app_rig.h"
#include "support/ui/named_widgets.h"
#include "support/ui/study_rig.h"
#include "support/ui/theme_pins.h"
#include "support/ui/window_pages.h"
#include "ui/components/button.h"
#include "ui/components/page_body.h"
#include "ui/reward/reward_sheet.h"
#include "ui/shell/home_shell.h"
#include "ui/window/main_window.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include <gmock/gmock.h>

#include <memory>

namespace orvanta {
namespace {

using namespace std::chrono_literals;

// The first question with a reason for one of its wrong options, and that
// option; without any, the first question and an option next to its key.
struct WrongPick {
    const Question* question = nullptr;
    std::int64_t option = 0;
};

WrongPick firstReasoned(const ContentPack& content) {
    for (const Question* question : content.coreQuestions()) {
        for (std::int64_t i = 0; i < static_cast<std::int64_t>(question->options.size()); ++i) {
            if (i != question->answer && !question->whyNot(i).empty()) {
                return {question, i};
            }
        }
    }
    const Question* first = content.coreQuestions().front();
    return {first, (first->answer + 1) % static_cast<std::int64_t>(first->options.size())};
}

// Ten questions of the reasoned question's skill, that one first.
std::vector<Question> sessionOf(const ContentPack& content, const WrongPick& pick) {
    std::vector<Question> questions{*pick.question};
    for (const Question& question : content.skill(pick.question->skillId)->questions) {
        if (question.id != pick.question->id && questions.size() < 10) {
            questions.push_back(question);
        }
    }
    return questions;
}

void choose(QuizScreen& quiz, std::int64_t option) {
    for (std::size_t place = 0; place < quiz.order().size(); ++place) {
        if (quiz.order()[place] == option) {
            test::children<OptionButton>(&quiz, "optionButton")[place]->click();
            return;
        }
    }
}

class LearningLoopShots : public shots::ShotTest {
protected:
    // `prepare` sets up the learner before the window opens; `stage` sets the
    // scene once it shows, on the Learn tab.
    template <typename Prepare, typename Stage>
    void shoot(const char* name, Prepare prepare, Stage stage) {
        shots::forEach([&](const shots::Shot& shot) {
            test::AppRig rig(test::at(2025, 3, 12, 9, 30), test::shippedContent());
            rig.onboard();
            prepare(rig);
            auto app = std::make_unique<MainWindow>(rig.controller());
            app->resize(shot.size);
            app->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(app.get()));
            test::homeShell(app.get())->selectTab(HomeShell::learn);
            stage(rig, *app);
            QTest::qWait(120);
            save(app->grab().toImage(), QStringLiteral("loop-") + QString::fromLatin1(name), shot);
        });
    }

    template <typename T> static T* top(MainWindow& app) {
        return qobject_cast<T*>(app.context().navigator.top());
    }

    // A session of ten over the tab: the first answered wrongly.
    static QuizScreen* session(test::AppRig& rig, MainWindow& app) {
        const ContentPack& content = rig.controller().content();
        const WrongPick pick = firstReasoned(content);
        auto* quiz =
            new QuizScreen(app.context(),
                           QString::fromStdString(content.skill(pick.question->skillId)->name) +
                               QStringLiteral(" practice"),
                           sessionOf(content, pick));
        app.context().navigator.push(quiz);
        choose(*quiz, pick.option);
        return quiz;
    }

    // Finishes the session with three of ten missed (the first among them).
    static void finish(QuizScreen& quiz) {
        while (!quiz.isFinished()) {
            if (!quiz.picked()) {
                const Question& question = quiz.questions()[quiz.index()];
                const auto wrong = (question.answer + 1) % 4;
                choose(quiz, quiz.index() == 4 || quiz.index() == 7 ? wrong : question.answer);
            }
            test::child<Button>(&quiz, "nextButton")->click();
        }
    }

    static void closeReward(MainWindow& app) {
        for (RewardSheet* sheet : app.findChildren<RewardSheet*>()) {
            sheet->done(RewardSheet::kContinued);
        }
        QTest::qWait(400);
    }
};

TEST_F(LearningLoopShots, Render) {
    const auto nothing = [](test::AppRig&) {};
    shoot("feedback-why", nothing, [](test::AppRig& rig, MainWindow& app) { session(rig, app); });
    shoot("summary-reward", nothing, [](test::AppRig& rig, MainWindow& app) {
        finish(*session(rig, app));
        QTest::qWait(400);
    });
    shoot("summary", nothing, [](test::AppRig& rig, MainWindow& app) {
        finish(*session(rig, app));
        closeReward(app);
    });
    shoot("summary-missed", nothing, [](test::AppRig& rig, MainWindow& app) {
        QuizScreen* quiz = session(rig, app);
        finish(*quiz);
        closeReward(app);
        auto* missed = test::children<MissedQuestionCard>(quiz, "missedCard").front();
        missed->setExpanded(true, Animate::no);
        QApplication::processEvents();
        test::child<PageBody>(quiz, "quizSummary")->ensureWidgetVisible(missed->body(), 0, 40);
    });

    const auto openFirstRealm = [](test::AppRig& rig, MainWindow& app) {
        auto* learn = qobject_cast<LearnScreen*>(test::homeShell(&app)->page(HomeShell::learn));
        learn->openRealm(rig.controller().content().realms().front().id);
    };
    shoot("realm-start", nothing, openFirstRealm);
    shoot(
        "realm-continue",
        [](test::AppRig& rig) {
            const Realm& realm = rig.controller().content().realms().front();
            rig.controller().completeLesson(realm.skills[0].id, 240s);
            for (const Question& question : realm.skills[0].questions) {
                rig.controller().answer(question, question.answer, 20s);
            }
        },
        openFirstRealm);
    shoot(
        "realm-review",
        [](test::AppRig& rig) {
            const Realm& realm = rig.controller().content().realms().front();
            rig.controller().completeLesson(realm.skills[0].id, 240s);
            for (const Question& question : realm.skills[0].questions) {
                rig.controller().answer(question, (question.answer + 1) % 4, 20s);
            }
            rig.clock().advanceDays(2);
        },
        openFirstRealm);
    shoot(
        "tab-continue",
        [](test::AppRig& rig) {
            const Realm& realm = rig.controller().content().realms()[2];
            rig.controller().completeLesson(realm.skills[1].id, 240s);
            for (const Question& question : realm.skills[1].questions) {
                rig.controller().answer(question, question.answer, 20s);
            }
        },
        [](test::AppRig&, MainWindow&) {});
}

} // namespace
} // namespace orvanta
