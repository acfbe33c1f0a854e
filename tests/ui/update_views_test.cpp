#include "ui/update/update_banner.h"
#include "ui/update/update_card.h"
#include "ui/update/update_panel.h"

#include "app/update/app_updater.h"
#include "ui/components/bar.h"
#include "ui/components/button.h"
#include "ui/components/clamped_label.h"
#include "ui/components/label.h"
#include "ui/page/page_stack.h"
#include "ui/shell/save_problem_banner.h"
#include "ui/window/main_window.h"

#include "support/app/qt_wait.h"
#include "support/app/update_rig.h"
#include "support/ui/app_rig.h"
#include "support/ui/named_widgets.h"
#include "support/ui/theme_pins.h"
#include "support/ui/window_pages.h"

#include <QApplication>
#include <QLayout>
#include <QTest>
#include <QVBoxLayout>

#include <gmock/gmock.h>

namespace orvanta {
namespace {

using test::UpdateRig;

class UpdateViews : public testing::Test {
protected:
    UpdateViews() {
        // Only the test checks: the window becoming active must not start one.
        QObject::disconnect(qApp, nullptr, &_updater, nullptr);
        _app.resize(1100, 760);
        _app.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&_app));
        // The profile page's card, beside the window for the test.
        _cardWindow.resize(600, 400);
        _cardWindow.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&_cardWindow));
    }
    UpdateBanner* banner() { return _app.findChild<UpdateBanner*>(); }
    static void click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }

    test::ThemePins _pins{Brightness::light, true};
    UpdateRig _rig;
    AppUpdater _updater{_rig.settings()};
    test::AppRig _appRig;
    MainWindow _app{_appRig.controller(), nullptr, &_updater};
    QWidget _cardWindow;
    UpdateCard* _card = new UpdateCard(_updater, &_cardWindow);
    QVBoxLayout* _layout = [this] {
        auto* layout = new QVBoxLayout(&_cardWindow);
        layout->addWidget(_card);
        return layout;
    }();
};

TEST_F(UpdateViews, BeforeAnyCheckTheCardWaitsAndTheBannerIsHidden) {
    ASSERT_NE(banner(), nullptr);
    EXPECT_FALSE(banner()->isVisible());
    EXPECT_EQ(test::child<Label>(_card, "updateStatus")->text(),
              QStringLiteral("Orvanta checks for updates when it opens."));
    EXPECT_FALSE(test::child<Label>(_card, "updateVersion")->isVisible());
    EXPECT_TRUE(test::child<Button>(_card, "updateCheck")->isEnabled());
}

TEST_F(UpdateViews, QuietCheckShowsTheBannerAndLaterHidesItWhileTheCardStillOffers) {
    test::run(_updater.check(true));
    ASSERT_EQ(_updater.status(), UpdateStatus::available);
    ASSERT_TRUE(banner()->isVisible());
    UpdatePanel* panel = test::child<UpdatePanel>(banner(), "updatePanel");
    EXPECT_EQ(test::child<Label>(panel, "updateTitle")->text(),
              QStringLiteral("Version 0.2.0 is available"));
    EXPECT_EQ(test::child<ClampedLabel>(panel, "updateBody")->text(),
              QStringLiteral("Faster reviews."));
    EXPECT_TRUE(test::child<Button>(panel, "updateLater")->isVisible());
    EXPECT_TRUE(test::child<Button>(panel, "updateInstall")->isVisible());
    EXPECT_FALSE(test::child<Bar>(panel, "updateProgress")->isVisible());
    // The banner sits above every page, below the save-problem banner.
    QWidget* banners = test::child<QWidget>(&_app, "banners");
    EXPECT_EQ(
        banners->layout()->indexOf(test::child<SaveProblemBanner>(&_app, "saveProblemBanner")), 0);
    EXPECT_EQ(banners->layout()->indexOf(banner()), 1);
    EXPECT_LT(_app.layout()->indexOf(banners), _app.layout()->indexOf(test::pageStack(&_app)));

    click(test::child<Button>(panel, "updateLater"));
    EXPECT_FALSE(banner()->isVisible());
    ASSERT_TRUE(_card->showsOffer());
    EXPECT_TRUE(test::child<Button>(test::child<UpdatePanel>(_card, "updatePanel"), "updateInstall")
                    ->isVisible());
    EXPECT_FALSE(test::child<Button>(test::child<UpdatePanel>(_card, "updatePanel"), "updateLater")
                     ->isVisible());
    EXPECT_EQ(
        test::child<Label>(test::child<UpdatePanel>(_card, "updatePanel"), "updateTitle")->text(),
        QStringLiteral("Version 0.2.0 is available"));

    // Checking again finds the same build: it stays put off.
    test::run(_updater.check(true));
    EXPECT_EQ(_updater.status(), UpdateStatus::available);
    EXPECT_FALSE(banner()->isVisible());
}

TEST_F(UpdateViews, FailedLoudCheckShowsItsMessageOnTheCardOnly) {
    _rig.server.put(UpdateRig::kManifestPath, "down for maintenance", 500);
    test::run(_updater.check(false));
    ASSERT_EQ(_updater.status(), UpdateStatus::failed);
    EXPECT_FALSE(_card->showsOffer());
    EXPECT_EQ(test::child<Label>(_card, "updateStatus")->text(),
              QStringLiteral("Couldn't check for updates. Check your connection and try again."));
    EXPECT_EQ(test::child<Label>(_card, "updateStatus")->palette().color(QPalette::WindowText),
              Theme::instance().colors().error);
    EXPECT_EQ(test::child<Label>(_card, "updateVersion")->text(),
              QStringLiteral("Version 0.1.9 (build 10)"));
    EXPECT_TRUE(test::child<Label>(_card, "updateVersion")->isVisible());
    EXPECT_FALSE(banner()->isVisible());

    // Fixed on the server: the card's button checks again, loudly.
    _rig.publish(_rig.manifest);
    click(test::child<Button>(_card, "updateCheck"));
    EXPECT_FALSE(test::child<Button>(_card, "updateCheck")->isEnabled()); // checking
    EXPECT_EQ(test::child<Label>(_card, "updateStatus")->text(),
              QStringLiteral("Checking for updates…"));
    ASSERT_TRUE(test::waitUntil([this] { return _updater.status() == UpdateStatus::available; }));
    EXPECT_TRUE(_card->showsOffer());
    EXPECT_TRUE(banner()->isVisible());
}

TEST_F(UpdateViews, DownloadShowsProgressThenAFailureOffersTryAgain) {
    test::run(_updater.check(true));
    _rig.server.stallAfter(UpdateRig::kPackagePath, 1000);
    click(test::child<Button>(test::child<UpdatePanel>(banner(), "updatePanel"), "updateInstall"));
    ASSERT_EQ(_updater.status(), UpdateStatus::downloading);
    UpdatePanel* panel = test::child<UpdatePanel>(banner(), "updatePanel");
    EXPECT_EQ(test::child<Label>(panel, "updateTitle")->text(),
              QStringLiteral("Downloading version 0.2.0…"));
    EXPECT_THAT(test::child<ClampedLabel>(panel, "updateBody")->text().toStdString(),
                testing::EndsWith(" MB"));
    EXPECT_TRUE(test::child<Bar>(panel, "updateProgress")->isVisible());
    EXPECT_FALSE(test::child<Button>(panel, "updateInstall")->isVisible());
    EXPECT_FALSE(test::child<Button>(panel, "updateLater")->isVisible());
    EXPECT_FALSE(test::child<Button>(_card, "updateCheck")->isEnabled());

    ASSERT_TRUE(test::waitUntil([this] { return _updater.status() == UpdateStatus::failed; }));
    EXPECT_TRUE(banner()->isVisible());
    EXPECT_EQ(test::child<Label>(panel, "updateTitle")->text(),
              QStringLiteral("Update didn't finish"));
    EXPECT_EQ(test::child<ClampedLabel>(panel, "updateBody")->text(), _updater.msg().value());
    EXPECT_TRUE(test::child<Button>(panel, "updateRetry")->isVisible());
    EXPECT_FALSE(test::child<Bar>(panel, "updateProgress")->isVisible());
}

TEST(UpdatePanelText, DownloadPercentIsRoundedAndTheSizeHasOneDecimal) {
    struct Case {
        double progress;
        qint64 bytes;
        const char* text;
    };
    const Case cases[] = {
        {0.996, 19189146, "100% of 18.3 MB"},
        {0.004, 19189146, "0% of 18.3 MB"},
        {0.42, 19189146, "42% of 18.3 MB"},
        {0.5, 1048576, "50% of 1.0 MB"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UpdatePanel::downloadText(c.progress, c.bytes), QString::fromLatin1(c.text));
    }
}

} // namespace
} // namespace orvanta
