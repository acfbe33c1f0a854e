// Renders the Prove tab and the pages of a timed test with the shipped
// content, light and dark, wide and narrow, to PNG files for people to look
// at. Runs only when ORVANTA_SHOTS_DIR names a folder; it then installs the
// app's style and palette for the rest of the run.
#include "ui/prove/mock_exam_screen.h"
#include "ui/prove/mock_result_screen.h"
#include "ui/prove/mock_setup_screen.h"
#include "ui/prove/prove_screen.h"

#include "app/state/app_controller.h"
#include "support/ui/app_rig.h"
#include "support/ui/named_widgets.h"
#include "support/ui/study_rig.h"
#include "support/ui/theme_pins.h"
#include "support/ui/window_pages.h"

#include "shots.h"
#include "ui/components/check_box.h"
#include "ui/components/expansion_card.h"
#include "ui/components/page_body.h"
#include "ui/learn/missed_question_card.h"
#include "ui/shell/home_shell.h"
#include "ui/window/main_window.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QDir>
#include <QScrollBar>
#include <QTest>

#include <gmock/gmock.h>

#include <memory>

namespace orvanta {
namespace {

using namespace std::chrono_literals;

// A stopwatch the shots move by hand, so the clock shows what they want.
struct HandStopwatch {
    std::shared_ptr<std::chrono::microseconds> elapsed =
        std::make_shared<std::chrono::microseconds>(0);

    PageContext over(const PageContext& context) const {
        PageContext moved = context;
        moved.stopwatch = [at = elapsed] { return *at; };
        return moved;
    }
};

// Some answers, so readiness shows, and attempts of both kinds.
void practise(test::AppRig& rig, bool withAttempts) {
    AppController& controller = rig.controller();
    const ContentPack& content = controller.content();
    int n = 0;
    for (const Realm& realm : content.realms()) {
        for (const Skill& skill : realm.skills) {
            for (const Question& question : skill.questions) {
                if (++n % 4 == 0) {
                    continue;
                }
                const std::int64_t wrong = (question.answer + 1) % 4;
                controller.answer(question, n % 5 == 0 ? wrong : question.answer, 20s);
            }
            if (&realm == &content.realms()[2]) {
                break;
            }
        }
    }
    if (!withAttempts) {
        return;
    }
    const auto record = [&](const MockExam& exam, double share, std::vector<std::string> realms,
                            MockKind kind) {
        OrderedMap<std::int64_t> answers;
        const std::vector<Question> questions = exam.allQuestions();
        const auto right = static_cast<std::size_t>(share * static_cast<double>(questions.size()));
        for (std::size_t i = 0; i < questions.size(); ++i) {
            answers.set(questions[i].id,
                        i < right ? questions[i].answer : (questions[i].answer + 1) % 4);
        }
        controller.recordMock(exam, answers, 1500, realms, kind);
        rig.clock().advanceDays(2);
    };
    const std::vector<std::string> pair{content.realms()[0].id, content.realms()[3].id};
    record(controller.newMock(pair), 0.5, pair, MockKind::chartered);
    if (!content.tracks().empty()) {
        const std::string track = content.tracks().front().id;
        record(controller.newModuleMock(track), 0.75, {track}, MockKind::module);
    }
    record(controller.newMock(pair), 0.9, pair, MockKind::chartered);
}

class ProveShots : public shots::ShotTest {
protected:
    // `prepare` sets up the learner before the window opens; `stage` sets the
    // scene once it shows.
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
            test::homeShell(app.get())->selectTab(HomeShell::prove);
            stage(rig, *app);
            QTest::qWait(60);
            save(app->grab().toImage(), QStringLiteral("prove-") + QString::fromLatin1(name), shot);
        });
    }

    template <typename T> static T* top(MainWindow& app) {
        return qobject_cast<T*>(app.context().navigator.top());
    }

    // A practice assessment over two areas, pushed over the tab with a hand
    // stopwatch; some questions answered, showing the fourth.
    static MockExamScreen* exam(test::AppRig& rig, MainWindow& app, const HandStopwatch& watch) {
        const ContentPack& content = rig.controller().content();
        const std::vector<std::string> pair{content.realms()[1].id, content.realms()[4].id};
        auto* page = new MockExamScreen(watch.over(app.context()), rig.controller().newMock(pair),
                                        pair, 30, MockKind::chartered);
        app.context().navigator.push(page);
        for (std::size_t i = 0; i < 7; ++i) {
            if (i == 3) {
                continue;
            }
            page->goTo(i);
            page->choose(page->orders()[i][i % 3]);
        }
        page->goTo(3);
        return page;
    }
};

TEST_F(ProveShots, Render) {
    const auto nothing = [](test::AppRig&) {};
    const auto settle = [](test::AppRig&, MainWindow&) {};
    shoot("tab-fresh", nothing, settle);
    shoot(
        "tab-attempts", [](test::AppRig& rig) { practise(rig, true); }, settle);
    shoot(
        "tab-exempt",
        [](test::AppRig& rig) {
            practise(rig, true);
            rig.controller().updateProfile([](Profile& profile) { profile.hasLevel7 = true; });
        },
        [](test::AppRig&, MainWindow& app) {
            auto* prove = qobject_cast<ProveScreen*>(test::homeShell(&app)->page(HomeShell::prove));
            test::child<PageBody>(prove, "proveBody")->verticalScrollBar()->setValue(10000);
        });
    shoot(
        "tab-exempt-top",
        [](test::AppRig& rig) {
            rig.controller().updateProfile([](Profile& profile) { profile.hasLevel7 = true; });
        },
        settle);

    shoot(
        "setup", [](test::AppRig& rig) { practise(rig, false); },
        [](test::AppRig&, MainWindow& app) {
            auto* prove = qobject_cast<ProveScreen*>(test::homeShell(&app)->page(HomeShell::prove));
            prove->openSetup();
            auto* setup = top<MockSetupScreen>(app);
            test::children<CheckBox>(setup, "areaRow")[1]->click();
            test::children<CheckBox>(setup, "areaRow")[4]->click();
            test::children<CheckBox>(setup, "areaRow")[6]->setFocus(Qt::TabFocusReason);
        });

    shoot("exam", nothing, [](test::AppRig& rig, MainWindow& app) {
        HandStopwatch watch;
        MockExamScreen* page = exam(rig, app, watch);
        *watch.elapsed = 4min + 21s;
        page->tick();
    });
    shoot("exam-last-minutes", nothing, [](test::AppRig& rig, MainWindow& app) {
        HandStopwatch watch;
        MockExamScreen* page = exam(rig, app, watch);
        page->goTo(17);
        *watch.elapsed = 28min + 45s;
        page->tick();
    });
    shoot("exam-leave", nothing, [](test::AppRig& rig, MainWindow& app) {
        HandStopwatch watch;
        exam(rig, app, watch)->confirmLeave();
    });

    const auto nearPromotion = [](test::AppRig& rig) {
        Json document = rig.controller().state().toJson();
        document["xp"] = 550;
        rig.controller().applySynced(document);
    };
    const auto passedModule = [](test::AppRig& rig, MainWindow& app, bool scrolled) {
        const ContentPack& content = rig.controller().content();
        prove::openModuleExam(app.context(), content.tracks().front().id);
        auto* page = top<MockExamScreen>(app);
        for (std::size_t i = 0; i < page->questions().size(); ++i) {
            page->goTo(i);
            const Question& question = page->questions()[i];
            page->choose(i % 6 == 5 ? (question.answer + 1) % 4 : question.answer);
        }
        page->submit();
        if (scrolled) {
            QApplication::processEvents();
            QScrollBar* scroll = test::child<PageBody>(top<MockResultScreen>(app), "resultBody")
                                     ->verticalScrollBar();
            scroll->setValue(scroll->maximum());
        }
    };
    shoot("result-module-passed", nearPromotion,
          [&](test::AppRig& rig, MainWindow& app) { passedModule(rig, app, false); });
    shoot("result-module-passed-end", nearPromotion,
          [&](test::AppRig& rig, MainWindow& app) { passedModule(rig, app, true); });
    const auto failedAssessment = [](test::AppRig& rig, MainWindow& app, bool scrolled) {
        const ContentPack& content = rig.controller().content();
        const std::vector<std::string> pair{content.realms()[0].id, content.realms()[2].id};
        auto* page = new MockExamScreen(app.context(), rig.controller().newMock(pair), pair, 30,
                                        MockKind::chartered);
        app.context().navigator.push(page);
        for (std::size_t i = 0; i < 12; ++i) {
            page->goTo(i);
            const Question& question = page->questions()[i];
            page->choose(i % 3 == 0 ? (question.answer + 1) % 4 : question.answer);
        }
        page->submit();
        auto* result = top<MockResultScreen>(app);
        const std::vector<MissedQuestionCard*> missed =
            test::children<MissedQuestionCard>(result, "missedCard");
        for (std::size_t i = 0; i < missed.size() && i < 2; ++i) {
            missed[i]->setExpanded(true, Animate::no);
        }
        missed[4]->setExpanded(true, Animate::no);
        if (scrolled) {
            QApplication::processEvents();
            test::child<PageBody>(result, "resultBody")->ensureWidgetVisible(missed.front(), 0, 80);
        }
    };
    shoot("result-failed", nothing,
          [&](test::AppRig& rig, MainWindow& app) { failedAssessment(rig, app, false); });
    shoot("result-failed-missed", nothing,
          [&](test::AppRig& rig, MainWindow& app) { failedAssessment(rig, app, true); });
}

} // namespace
} // namespace orvanta
