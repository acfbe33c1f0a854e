#include "ui/window/main_window.h"
#include "ui/window/root_page.h"

#include "app/data/storage_io.h"
#include "app/platform/session_protector.h"
#include "app/sync/cloud_sync.h"
#include "core/domain/cpd_rules.h"
#include "ui/components/button.h"
#include "ui/components/snackbar.h"
#include "ui/components/text_field.h"
#include "ui/learn/learn_screen.h"
#include "ui/learn/realm_screen.h"
#include "ui/onboarding/onboarding_screen.h"
#include "ui/onboarding/startup_intro.h"
#include "ui/page/page_stack.h"
#include "ui/shell/home_shell.h"
#include "ui/shell/navigation.h"
#include "ui/shell/save_problem_banner.h"
#include "ui/shell/xp_chip.h"

#include "support/app/qt_wait.h"
#include "support/core/content_builder.h"
#include "support/ui/app_rig.h"
#include "support/ui/named_widgets.h"
#include "support/ui/theme_pins.h"
#include "support/ui/window_pages.h"

#include <nlohmann/json.hpp>

#include <QFile>
#include <QLabel>
#include <QTest>
#include <QVariantAnimation>

#include <gmock/gmock.h>

#include <cerrno>

namespace orvanta {
namespace {

class AppShell : public testing::Test {
protected:
    // Shows the whole window as start-up does.
    MainWindow& open(CloudSync* sync = nullptr, QSize size = {1100, 760}) {
        _app = std::make_unique<MainWindow>(_rig.controller(), sync);
        _app->resize(size);
        _app->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(_app.get()));
        return *_app;
    }
    RootPage& root() { return *test::rootPage(_app.get()); }
    QWidget* currentPage() { return test::currentPage(_app.get()); }
    HomeShell* shell() { return test::homeShell(_app.get()); }
    void resize(int width) {
        _app->resize(width, 760);
        QCoreApplication::processEvents();
    }

    test::AppRig _rig;
    std::unique_ptr<MainWindow> _app;
};

// Motion on: the intro and the entrance would play if they were due.
class AppShellMoving : public AppShell {
protected:
    test::ThemePins _pins{Brightness::light, false};
};

class AppShellStill : public AppShell {
protected:
    test::ThemePins _pins{Brightness::light, true};
};

TEST_F(AppShellMoving, FirstStartShowsTheFirstRunPagesThenHomeWithoutTheIntro) {
    open();
    ASSERT_EQ(root().kind(), RootPage::Kind::onboarding);
    auto* onboarding = qobject_cast<OnboardingScreen*>(currentPage());
    ASSERT_NE(onboarding, nullptr);
    EXPECT_EQ(root().intro(), RootPage::Intro::skip);

    for (int page = 0; page < onboarding->pageCount(); ++page) {
        QTest::mouseClick(test::child<Button>(onboarding, "onboardingNext"), Qt::LeftButton);
    }
    ASSERT_TRUE(_rig.controller().state().profile.onboarded);
    EXPECT_EQ(root().kind(), RootPage::Kind::home);
    EXPECT_EQ(currentPage(), shell());
    EXPECT_EQ(test::pageStack(_app.get())->widget(0), &root());
    EXPECT_EQ(shell()->currentTab(), HomeShell::quest);
}

TEST_F(AppShellMoving, OnboardedStartPlaysTheIntroOverQuestAndATapSkipsOnlyToTheFade) {
    _rig.onboard();
    open();
    ASSERT_EQ(root().kind(), RootPage::Kind::home);
    EXPECT_EQ(root().intro(), RootPage::Intro::show);
    auto* intro = qobject_cast<StartupIntro*>(currentPage());
    ASSERT_NE(intro, nullptr);
    auto* overlay = test::child<QWidget>(intro, "startupIntroOverlay");
    EXPECT_TRUE(overlay->isVisible());
    // The home beneath is built and laid out already, on the Quest tab.
    EXPECT_EQ(shell()->currentTab(), HomeShell::quest);
    EXPECT_EQ(shell()->size(), intro->size());

    QTest::mouseClick(overlay, Qt::LeftButton);
    const int fadeStart = qRound(StartupIntro::kFadeStart * StartupIntro::kDurationMs);
    EXPECT_GE(test::child<QVariantAnimation>(intro, "startupIntroAnimation")->currentTime(),
              fadeStart);
    test::child<QVariantAnimation>(intro, "startupIntroAnimation")->setCurrentTime(fadeStart + 200);
    QTest::mouseClick(overlay, Qt::LeftButton);
    EXPECT_GE(test::child<QVariantAnimation>(intro, "startupIntroAnimation")->currentTime(),
              fadeStart + 200);

    ASSERT_TRUE(test::waitUntil([intro] { return intro->isDone(); }));
    EXPECT_EQ(test::childOrNone<QWidget>(intro, "startupIntroOverlay"), nullptr);
    EXPECT_TRUE(shell()->isVisible());
}

TEST_F(AppShellStill, ReducedMotionSkipsTheIntroEntirely) {
    _rig.onboard();
    open();
    auto* intro = qobject_cast<StartupIntro*>(currentPage());
    ASSERT_NE(intro, nullptr);
    EXPECT_TRUE(intro->isDone());
    const QWidget* overlay = test::childOrNone<QWidget>(intro, "startupIntroOverlay");
    EXPECT_TRUE(overlay == nullptr || !overlay->isVisible());
}

TEST(AppShellLearn, LearnTabOpensRealmPagesOverTheShellAndBackLeavesTheTabAsItWas) {
    test::ThemePins pins{Brightness::light, true};
    test::AppRig rig(test::at(2025, 3, 12, 9, 30),
                     test::ContentBuilder().realm("comms").skill("comms.pr").build());
    rig.onboard();
    MainWindow app(rig.controller());
    app.resize(1100, 760);
    app.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&app));
    HomeShell* shell = test::homeShell(&app);
    ASSERT_NE(shell, nullptr);
    shell->selectTab(HomeShell::learn);
    auto* learn = qobject_cast<LearnScreen*>(shell->page(HomeShell::learn));
    ASSERT_NE(learn, nullptr);
    ASSERT_FALSE(test::children<RealmCard>(learn, "realmCard").empty());
    PageStack* stack = test::pageStack(&app);

    learn->openRealm(test::children<RealmCard>(learn, "realmCard").front()->realmId());
    auto* realm = qobject_cast<RealmScreen*>(stack->top());
    ASSERT_NE(realm, nullptr);
    EXPECT_TRUE(realm->isVisible());
    EXPECT_FALSE(shell->isVisible());

    stack->pop(realm);
    EXPECT_EQ(stack->top(), nullptr);
    EXPECT_TRUE(shell->isVisible());
    EXPECT_EQ(shell->currentTab(), HomeShell::learn);
}

// Stands in for the platform's protection; nothing is stored in these tests.
class PlainProtector : public SessionProtector {
public:
    std::optional<std::string> protect(const std::string& plain) override { return plain; }
    std::optional<std::string> unprotect(const std::string& sealed) override { return sealed; }
};

TEST_F(AppShellMoving, SignedOutLearnerWithCloudSyncSeesTheConfirmationPageWithoutTheIntro) {
    _rig.onboard();
    const auto api =
        SupabaseApi::fromSettings(QStringLiteral("http://127.0.0.1:9"), QStringLiteral("key"));
    ASSERT_NE(api, nullptr);
    FileStateStore syncStore(_rig.folder(), QStringLiteral("sync"));
    PlainProtector protector;
    CloudSync sync(api.get(), syncStore, protector, _rig.controller());
    open(&sync);
    EXPECT_EQ(root().kind(), RootPage::Kind::confirmEmail);
    EXPECT_EQ(root().intro(), RootPage::Intro::skip);
    _app.reset();
}

TEST_F(AppShellStill, NotificationsKeepTheFirstRunPagesAndResetBringsThemBack) {
    open();
    auto* onboarding = qobject_cast<OnboardingScreen*>(currentPage());
    ASSERT_NE(onboarding, nullptr);
    QTest::mouseClick(test::child<Button>(onboarding, "onboardingNext"), Qt::LeftButton);
    auto* name = onboarding->findChild<OutlinedTextField*>(QStringLiteral("nameField"));
    name->setText(QStringLiteral("Half-typed"));
    // A change from elsewhere (a sync) must not throw away what is being typed.
    _rig.controller().updateProfile([](Profile& profile) { profile.yearsExperience = 9; });
    EXPECT_EQ(currentPage(), onboarding);
    EXPECT_EQ(onboarding->pageIndex(), 1);
    EXPECT_EQ(name->text(), QStringLiteral("Half-typed"));

    _rig.onboard();
    ASSERT_EQ(root().kind(), RootPage::Kind::home);
    test::run(_rig.controller().resetAll());
    EXPECT_EQ(root().kind(), RootPage::Kind::onboarding);
}

TEST_F(AppShellStill, WidthAcross840SwapsRailAndBottomBarAndKeepsTheTab) {
    _rig.onboard();
    open(nullptr, {1000, 760});
    HomeShell* home = shell();
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(test::child<Navigation>(home, "navigationRail")->isVisible());
    EXPECT_FALSE(test::child<Navigation>(home, "navigationBar")->isVisible());

    QTest::mouseClick(test::child<Navigation>(home, "navigationRail")->destination(HomeShell::log),
                      Qt::LeftButton);
    EXPECT_EQ(home->currentTab(), HomeShell::log);
    EXPECT_EQ(home->title(), QStringLiteral("Log"));
    EXPECT_TRUE(home->page(HomeShell::log)->isVisible());

    resize(839);
    EXPECT_FALSE(test::child<Navigation>(home, "navigationRail")->isVisible());
    EXPECT_TRUE(test::child<Navigation>(home, "navigationBar")->isVisible());
    EXPECT_EQ(test::child<Navigation>(home, "navigationBar")->currentIndex(), HomeShell::log);
    EXPECT_TRUE(home->page(HomeShell::log)->isVisible());

    QTest::keyClick(test::child<Navigation>(home, "navigationBar")->destination(HomeShell::prove),
                    Qt::Key_Space);
    resize(840);
    EXPECT_TRUE(test::child<Navigation>(home, "navigationRail")->isVisible());
    EXPECT_FALSE(test::child<Navigation>(home, "navigationBar")->isVisible());
    EXPECT_EQ(test::child<Navigation>(home, "navigationRail")->currentIndex(), HomeShell::prove);
    EXPECT_EQ(home->currentTab(), HomeShell::prove);
    EXPECT_TRUE(home->page(HomeShell::prove)->isVisible());
}

TEST_F(AppShellStill, TheTopBarShowsTheXpTotalAndFollowsChanges) {
    _rig.onboard();
    open();
    EXPECT_EQ(test::text(test::child<XpChip>(shell(), "xpChip"), "xpText"), QStringLiteral("0 XP"));
    Json document = _rig.controller().state().toJson();
    document["xp"] = 1250;
    ASSERT_TRUE(_rig.controller().applySynced(document));
    EXPECT_EQ(test::text(test::child<XpChip>(shell(), "xpChip"), "xpText"),
              QStringLiteral("1250 XP"));
}

TEST_F(AppShellStill, FailedSaveShowsTheBannerOnEveryTabAndTryAgainHidesItOnceWritesWork) {
    _rig.onboard();
    open();
    HomeShell* home = shell();
    auto* banner = test::child<SaveProblemBanner>(_app.get(), "saveProblemBanner");
    EXPECT_FALSE(banner->isVisible());

    _rig.breakWrites();
    _rig.controller().updateProfile([](Profile& profile) { profile.name = "Grace"; });
    ASSERT_TRUE(test::waitUntil([this] { return _rig.store().saveProblem(); }));
    // Not a full disk: the text says what to check instead.
    EXPECT_EQ(banner->findChild<QLabel*>(QStringLiteral("saveProblemText"))->text(),
              QStringLiteral("Your latest progress couldn't be saved on this device. Check that "
                             "Orvanta can write to its data folder, then try again."));
    for (int tab = 0; tab < HomeShell::kTabCount; ++tab) {
        home->selectTab(tab);
        EXPECT_TRUE(banner->isVisible()) << "tab " << tab;
    }

    // Still failing: the banner stays.
    QTest::mouseClick(test::child<Button>(banner, "saveProblemRetry"), Qt::LeftButton);
    test::waitFor(_rig.controller().flushSaves());
    EXPECT_TRUE(banner->isVisible());

    _rig.mendWrites();
    QTest::mouseClick(test::child<Button>(banner, "saveProblemRetry"), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([banner] { return !banner->isVisible(); }));
    EXPECT_FALSE(_rig.store().saveProblem());

    // A full disk.
    storageio::setFaultInjector([](storageio::FileOperation op, const QString&) {
        return op == storageio::FileOperation::write ? ENOSPC : 0;
    });
    test::waitFor(_rig.controller().flushSaves());
    storageio::setFaultInjector({});
    EXPECT_TRUE(banner->isVisible());
    EXPECT_EQ(banner->findChild<QLabel*>(QStringLiteral("saveProblemText"))->text(),
              QStringLiteral("Your latest progress couldn't be saved on this device. Check "
                             "there's free space, then try again."));
}

TEST_F(AppShellStill, FirstPageShownTellsOnceThatAnUnreadableFileWasSetAside) {
    _rig.onboard();
    _rig.controller().clearStartupNotice();
    QFile state(_rig.store().file());
    ASSERT_TRUE(state.open(QIODevice::WriteOnly));
    state.write("{\"xp\":");
    state.close();
    auto controller = test::run(AppController::create(std::make_shared<ContentPack>(),
                                                      std::make_shared<CpdRules>(), _rig.store()));
    const QString notice = controller->startupNotice();
    ASSERT_TRUE(notice.startsWith(QStringLiteral("Your saved progress couldn't be read")));
    PageStack pages;
    QWidget window;
    window.resize(800, 600);
    auto* onboarding = new OnboardingScreen(
        PageContext{.controller = *controller, .navigator = pages, .showReward = {}}, &window);
    (void)onboarding;
    window.show();
    ASSERT_TRUE(test::waitUntil([&window] { return Snackbar::of(&window) != nullptr; }));
    EXPECT_EQ(Snackbar::of(&window)->currentText(), notice);
    EXPECT_TRUE(controller->startupNotice().isEmpty()) << "told once";
}

} // namespace
} // namespace orvanta
