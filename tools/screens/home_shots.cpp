// Renders the pages built so far, light and dark, wide and narrow, to PNG
// files for people to look at. Runs only when ORVANTA_SHOTS_DIR names a
// folder; it then installs the app's style and palette for the rest of the run.
#include "ui/window/main_window.h"

#include "core/domain/game.h"
#include "ui/components/dropdown.h"
#include "ui/onboarding/onboarding_screen.h"
#include "ui/onboarding/startup_intro.h"
#include "ui/profile/membership_fields.h"
#include "ui/reward/reward_sheet.h"
#include "ui/shell/home_shell.h"

#include "support/app/qt_wait.h"
#include "support/ui/app_rig.h"
#include "support/ui/named_widgets.h"
#include "support/ui/study_rig.h"
#include "support/ui/theme_pins.h"
#include "support/ui/window_pages.h"

#include "shots.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QVariantAnimation>

#include <gmock/gmock.h>

namespace orvanta {
namespace {

// Each shoot() call plays one scene for each shot that forEach hands out: build a rig, prepare it,
// open the window, stage the scene, wait, then grab the window.
class Screens : public shots::ShotTest {
protected:
    // `prepare` sets up the learner before the window opens; `stage` sets the
    // scene once it shows.
    template <typename Prepare, typename Stage>
    void shoot(const char* name, Prepare prepare, Stage stage, bool motion = false,
               bool withContent = false) {
        shots::forEach(
            [&](const shots::Shot& shot) {
                // A new rig for each shot keeps changes made by prepare or stage out of the next
                // one. The start time is fixed, so nothing drawn from the rig's clock depends on
                // the day of the run.
                test::AppRig rig(test::at(2025, 3, 12, 9, 30),
                                 withContent ? test::shippedContent() : ContentPack{});
                prepare(rig);
                // The window uses the rig's controller, so it is declared after the rig and
                // destroyed before it.
                auto app = std::make_unique<MainWindow>(rig.controller());
                app->resize(shot.size);
                app->show();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(app.get()));
                stage(rig, *app);
                QTest::qWait(motion ? 1800 : 50);
                save(app->grab().toImage(), QString::fromLatin1(name), shot);
            },
            motion);
    }

    static HomeShell* home(MainWindow& app) { return test::homeShell(&app); }
};

// The scenes cast the current page to the type they expect and use it unchecked, so each depends
// on its prepare step: a rig left fresh opens on the onboarding pages, while an onboarded one can
// reach the home shell.
TEST_F(Screens, Render) {
    const auto fresh = [](test::AppRig&) {};
    const auto onboarded = [](test::AppRig& rig) { rig.onboard(); };
    const auto nothing = [](test::AppRig&, MainWindow&) {};
    // goTo() counts pages from 0 and the file names from 1, so page 0 is saved as onboarding-1.
    for (int page = 0; page < 3; ++page) {
        const std::string name = "onboarding-" + std::to_string(page + 1);
        shoot(name.c_str(), fresh, [page](test::AppRig&, MainWindow& app) {
            qobject_cast<OnboardingScreen*>(test::currentPage(&app))->goTo(page);
        });
    }
    // The year list open over the profile page: a long menu that scrolls.
    shoot("onboarding-2-menu", fresh, [](test::AppRig&, MainWindow& app) {
        auto* screen = qobject_cast<OnboardingScreen*>(test::currentPage(&app));
        screen->goTo(1);
        // The field is found by its label, so changing that text on the page would leave the
        // choice unmade here.
        for (Dropdown* field : screen->findChildren<Dropdown*>()) {
            if (field->label() == QStringLiteral("CIM membership")) {
                field->setCurrentIndex(3);
            }
        }
        // Lets the page react to the new membership choice before the year field is looked for. If
        // none is found, the picture is still taken, without a menu.
        QApplication::processEvents();
        if (auto* year = screen->findChild<JoinedYearField*>()) {
            year->setFocus(Qt::TabFocusReason);
            year->openPopup();
        }
    });
    shoot(
        "home",
        [](test::AppRig& rig) {
            // Goes through the state's JSON so that only the points change: the rest of the
            // document is handed back as it was read.
            Json document = rig.controller().state().toJson();
            document["xp"] = 1250;
            rig.controller().applySynced(document);
            rig.onboard();
        },
        nothing);
    shoot("home-log-save-problem", onboarded, [](test::AppRig& rig, MainWindow& app) {
        home(app)->selectTab(HomeShell::log);
        rig.breakWrites();
        // Writes are broken first, so this change of name is the one that fails to save. The wait
        // then holds the scene until the store reports the problem.
        rig.controller().updateProfile([](Profile& profile) { profile.name = "Grace"; });
        test::waitUntil([&rig] { return rig.store().saveProblem(); });
    });
    // The reward is filled in by hand, which shows a promotion, a tier gain and a badge at once
    // without playing a session that earns them.
    shoot("reward", onboarded, [](test::AppRig&, MainWindow& app) {
        Reward reward(120);
        reward.promotion = Rank{"Marketing Executive", 500};
        reward.tierUps = {"Brand positioning \u2192 Capable"};
        BadgeDef badge;
        badge.name = "On fire";
        badge.description = "Keep a 7-day streak.";
        badge.icon = "local_fire_department";
        reward.badges = {badge};
        RewardSheet::openOver(&app, reward, QStringLiteral("Session complete"));
    });
    // The last two arguments are motion off and content on; this is the one scene here that loads
    // the shipped content.
    shoot(
        "home-learn", onboarded,
        [](test::AppRig&, MainWindow& app) { home(app)->selectTab(HomeShell::learn); }, false,
        true);
    shoot(
        "intro", onboarded,
        [](test::AppRig&, MainWindow& app) {
            auto* intro = qobject_cast<StartupIntro*>(test::currentPage(&app));
            // The animation is paused before it is moved to 1800 ms. Left running, it would play
            // on through shoot()'s own wait, and the picture would depend on timing.
            test::child<QVariantAnimation>(intro, "startupIntroAnimation")->pause();
            test::child<QVariantAnimation>(intro, "startupIntroAnimation")->setCurrentTime(1800);
        },
        true);
}

} // namespace
} // namespace orvanta
