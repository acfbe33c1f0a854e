// Renders the sync card in each of its forms, the e-mail confirmation page,
// the first-run account page, and the update banner and card in each update
// status, light and dark, wide and narrow, for people to look at. Runs only
// when ORVANTA_SHOTS_DIR names a folder.
#include "ui/account/cloud_sync_card.h"
#include "ui/account/confirm_email_screen.h"
#include "ui/update/update_banner.h"
#include "ui/update/update_card.h"
#include "ui/update/update_panel.h"

#include "app/update/app_updater.h"
#include "ui/components/button.h"
#include "ui/components/text_field.h"
#include "ui/onboarding/onboarding_screen.h"
#include "ui/window/main_window.h"

#include "support/app/local_cloud.h"
#include "support/app/qt_wait.h"
#include "support/app/update_rig.h"
#include "support/ui/app_rig.h"
#include "support/ui/named_widgets.h"
#include "support/ui/sync_rig.h"
#include "support/ui/theme_pins.h"
#include "support/ui/window_pages.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include <gmock/gmock.h>

#include <functional>

namespace orvanta {
namespace {

using namespace std::chrono_literals;

const QString kEmail = QStringLiteral("priya@example.com");

struct Shot {
    int width;
    const char* sizeName;
    Brightness brightness;
    const char* themeName;
};

// A page background around one view, as tall as the view needs.
class Host : public QWidget {
public:
    Host() {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(theme::kSpace16, theme::kSpace16, theme::kSpace16,
                                   theme::kSpace16);
    }
    void put(QWidget* view) { static_cast<QVBoxLayout*>(layout())->addWidget(view); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Theme::instance().colors().pageBackground);
    }
};

// One learner with a sync engine against a loopback cloud (or none).
struct Scene {
    explicit Scene(bool configured)
        : cloud(configured ? std::make_unique<test::LocalCloud>() : nullptr)
        , sync(std::make_unique<test::SyncRig>(rig, cloud.get())) {
        rig.onboard();
    }
    ~Scene() {
        sync.reset();
        cloud.reset();
    }

    std::unique_ptr<test::LocalCloud> cloud;
    test::AppRig rig{test::at(2025, 3, 12, 9, 30)};
    std::unique_ptr<test::SyncRig> sync;
};

OutlinedTextField* emailField(const CloudSyncCard* card) {
    return test::child<OutlinedTextField>(card, "emailField");
}

OutlinedTextField* codeField(const CloudSyncCard* card) {
    return test::child<OutlinedTextField>(card, "codeField");
}

void typeInto(OutlinedTextField* field, const QString& text) {
    field->lineEdit()->setFocus();
    QTest::keyClicks(field->lineEdit(), text);
}

class AccountShots : public testing::Test {
protected:
    void SetUp() override {
        _folder = qEnvironmentVariable("ORVANTA_SHOTS_DIR");
        if (_folder.isEmpty()) {
            GTEST_SKIP() << "set ORVANTA_SHOTS_DIR to a folder to render the screens";
        }
        QDir().mkpath(_folder);
        Theme::instance().install(*qApp);
    }

    QString file(const char* name, const char* size, const char* themeName) const {
        return QStringLiteral("%1/%2-%3-%4.png")
            .arg(_folder, QString::fromLatin1(name), QString::fromLatin1(size),
                 QString::fromLatin1(themeName));
    }

    static constexpr Shot kViewShots[] = {
        {640, "wide", Brightness::light, "light"},
        {640, "wide", Brightness::dark, "dark"},
        {380, "narrow", Brightness::light, "light"},
        {380, "narrow", Brightness::dark, "dark"},
    };

    // The card at a card's width; `stage` sets its form.
    void shootCard(const char* name, bool compact, bool configured,
                   const std::function<void(Scene&, CloudSyncCard&)>& stage) {
        for (const Shot& shot : kViewShots) {
            test::ThemePins pins(shot.brightness, true);
            Scene scene(configured);
            Host host;
            auto* card = new CloudSyncCard(scene.sync->context(), compact);
            host.put(card);
            host.resize(shot.width, 200);
            host.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
            stage(scene, *card);
            QTest::qWait(50);
            host.resize(shot.width, host.layout()->totalHeightForWidth(shot.width));
            QTest::qWait(50);
            ASSERT_TRUE(host.grab().save(file(name, shot.sizeName, shot.themeName)));
        }
    }

    // A whole window with a sync engine.
    void shootWindow(const char* name, bool onboarded,
                     const std::function<void(MainWindow&)>& stage) {
        const struct {
            QSize size;
            const char* sizeName;
        } sizes[] = {{{1280, 800}, "wide"}, {{700, 900}, "narrow"}};
        for (const auto& size : sizes) {
            for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
                test::ThemePins pins(brightness, true);
                test::LocalCloud cloud;
                test::AppRig rig{test::at(2025, 3, 12, 9, 30)};
                if (onboarded) {
                    rig.onboard();
                }
                test::SyncRig sync(rig, &cloud);
                auto app = std::make_unique<MainWindow>(rig.controller(), &sync.sync());
                app->resize(size.size);
                app->show();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(app.get()));
                _windowSync = &sync;
                stage(*app);
                QTest::qWait(80);
                ASSERT_TRUE(app->grab().save(
                    file(name, size.sizeName, brightness == Brightness::dark ? "dark" : "light")));
                app.reset();
            }
        }
    }

    QString _folder;
    // The sync engine of the window being shot.
    test::SyncRig* _windowSync = nullptr;
};

void sendFromCard(CloudSyncCard& card) {
    typeInto(emailField(&card), kEmail);
    QTest::keyClick(emailField(&card)->lineEdit(), Qt::Key_Return);
    test::waitUntil([&card] { return !card.isBusy(); });
}

TEST_F(AccountShots, SyncCard) {
    const auto nothing = [](Scene&, CloudSyncCard&) {};
    shootCard("sync-card-not-configured", false, false, nothing);
    shootCard("sync-card-sign-in", false, true, nothing);
    shootCard("sync-card-sign-in-compact", true, true, nothing);
    shootCard("sync-card-sign-in-error", false, true, [](Scene& scene, CloudSyncCard& card) {
        scene.cloud->failNext(
            "POST", "/auth/v1/otp",
            {.status = 429, .body = R"({"msg":"Too many requests. Try later."})"});
        sendFromCard(card);
    });
    shootCard("sync-card-code", false, true, [](Scene& scene, CloudSyncCard& card) {
        sendFromCard(card);
        scene.sync->advance(18s);
        test::waitUntil([&card] { return card.countdown() == 42; });
    });
    shootCard("sync-card-code-compact-wrong", true, true, [](Scene&, CloudSyncCard& card) {
        sendFromCard(card);
        typeInto(codeField(&card), QStringLiteral("123450"));
        QTest::keyClick(codeField(&card)->lineEdit(), Qt::Key_Return);
        test::waitUntil([&card] { return !card.isBusy(); });
    });
    const auto signedIn = [](Scene& scene, CloudSyncCard&) {
        scene.sync->signIn(kEmail);
        scene.rig.clock().advanceSeconds(5 * 60);
    };
    shootCard("sync-card-synced", false, true, [signedIn](Scene& scene, CloudSyncCard& card) {
        signedIn(scene, card);
        QMetaObject::invokeMethod(card.findChild<QTimer*>(QStringLiteral("relabelTimer")),
                                  "timeout");
    });
    shootCard("sync-card-synced-compact", true, true, signedIn);
    shootCard("sync-card-syncing", false, true, [](Scene& scene, CloudSyncCard&) {
        scene.sync->signIn(kEmail);
        scene.cloud->failNext("GET", "/rest/v1/user_state", {.delay = 1500ms});
        scene.sync->sync().syncNow();
        QTest::qWait(30);
    });
    shootCard("sync-card-error", false, true, [](Scene& scene, CloudSyncCard&) {
        scene.sync->signIn(kEmail);
        scene.cloud->failNext("GET", "/rest/v1/user_state", {.status = 500, .body = "{}"});
        test::run(scene.sync->sync().syncNow());
    });
    shootCard("sync-card-offline", false, true, [](Scene& scene, CloudSyncCard&) {
        scene.sync->signIn(kEmail);
        scene.cloud.reset();
        test::run(scene.sync->sync().syncNow());
    });
}

TEST_F(AccountShots, AccountPages) {
    shootWindow("confirm-email", true, [](MainWindow&) {});
    shootWindow("confirm-email-code", true, [](MainWindow& app) {
        auto* page = qobject_cast<ConfirmEmailScreen*>(test::currentPage(&app));
        sendFromCard(*test::child<CloudSyncCard>(page, "cloudSyncCard"));
    });
    shootWindow("onboarding-account", false, [](MainWindow& app) {
        qobject_cast<OnboardingScreen*>(test::currentPage(&app))->goTo(1);
    });
    shootWindow("onboarding-account-signed-in", false, [this](MainWindow& app) {
        auto* onboarding = qobject_cast<OnboardingScreen*>(test::currentPage(&app));
        _windowSync->signIn(kEmail);
        onboarding->goTo(1);
    });
}

// The updater against a loopback release server.
class UpdateShots : public AccountShots {
protected:
    void shootUpdates(const char* name,
                      const std::function<void(test::UpdateRig&, AppUpdater&)>& stage) {
        // The card at a card's width.
        for (const Shot& shot : kViewShots) {
            test::ThemePins pins(shot.brightness, true);
            test::UpdateRig rig;
            AppUpdater updater(rig.settings());
            QObject::disconnect(qApp, nullptr, &updater, nullptr); // only the scene checks
            Host host;
            host.put(new UpdateCard(updater));
            host.resize(shot.width, 200);
            host.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
            stage(rig, updater);
            QTest::qWait(50);
            host.resize(shot.width, host.layout()->totalHeightForWidth(shot.width));
            QTest::qWait(50);
            const QString cardName = QStringLiteral("update-card-") + QString::fromLatin1(name);
            ASSERT_TRUE(host.grab().save(
                file(cardName.toLatin1().constData(), shot.sizeName, shot.themeName)));
        }
    }

    // The banner over the home page.
    void shootBanner(const char* name,
                     const std::function<void(test::UpdateRig&, AppUpdater&)>& stage) {
        const struct {
            QSize size;
            const char* sizeName;
        } sizes[] = {{{1280, 800}, "wide"}, {{700, 900}, "narrow"}};
        for (const auto& size : sizes) {
            for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
                test::ThemePins pins(brightness, true);
                test::UpdateRig rig;
                AppUpdater updater(rig.settings());
                QObject::disconnect(qApp, nullptr, &updater, nullptr);
                test::AppRig app{test::at(2025, 3, 12, 9, 30)};
                app.onboard();
                MainWindow window(app.controller(), nullptr, &updater);
                window.resize(size.size);
                window.show();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
                stage(rig, updater);
                QTest::qWait(80);
                const QString bannerName =
                    QStringLiteral("update-banner-") + QString::fromLatin1(name);
                ASSERT_TRUE(
                    window.grab().save(file(bannerName.toLatin1().constData(), size.sizeName,
                                            brightness == Brightness::dark ? "dark" : "light")));
            }
        }
    }
};

const auto kIdle = [](test::UpdateRig&, AppUpdater&) {};
const auto kAvailable = [](test::UpdateRig&, AppUpdater& updater) {
    test::run(updater.check(true));
};
const auto kDownloading = [](test::UpdateRig& rig, AppUpdater& updater) {
    test::run(updater.check(true));
    rig.server.stallAfter(test::UpdateRig::kPackagePath, 30'000);
    updater.install();
    test::waitUntil([&updater] { return updater.progress() > 0.2; }, 2000);
};
const auto kInstallFailed = [](test::UpdateRig& rig, AppUpdater& updater) {
    test::run(updater.check(true));
    rig.server.put(test::UpdateRig::kPackagePath, "gone", 404);
    test::run(updater.install());
};

TEST_F(UpdateShots, CardAndBanner) {
    shootUpdates("idle", kIdle);
    shootUpdates("up-to-date", [](test::UpdateRig& rig, AppUpdater& updater) {
        rig.server.remove(test::UpdateRig::kManifestPath);
        test::run(updater.check());
    });
    shootUpdates("check-failed", [](test::UpdateRig& rig, AppUpdater& updater) {
        rig.server.put(test::UpdateRig::kManifestPath, "down for maintenance", 500);
        test::run(updater.check());
    });
    shootUpdates("available", kAvailable);
    shootUpdates("downloading", kDownloading);
    shootUpdates("failed", kInstallFailed);
    shootBanner("available", kAvailable);
    shootBanner("downloading", kDownloading);
    shootBanner("failed", kInstallFailed);
}

} // namespace
} // namespace orvanta
