// Start-up: each step waits for the one before; a step that cannot go on stops
// the app with a message that names what is wrong.
#include "app/data/packaged_assets.h"
#include "app/data/state_store.h"
#include "app/platform/session_protector.h"
#include "app/platform/single_instance.h"
#include "app/state/app_controller.h"
#include "app/sync/cloud_api.h"
#include "app/sync/cloud_sync.h"
#include "app/update/app_updater.h"
#include "core/data/asset_files.h"
#include "core/data/content_pack.h"
#include "core/domain/cpd_rules.h"
#include "ui/window/main_window.h"
#include "ui/first_frame_probe.h"
#include "ui/startup_error.h"
#include "ui/theme/theme.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QTimer>

#include <QCoroFuture>
#include <QCoroTask>

#include <filesystem>
#include <memory>

namespace {

using namespace orvanta;

// Everything start-up makes, owned for the life of the process. Members are
// destroyed in reverse order: the window first, the stores last.
struct Running {
    std::unique_ptr<StateStore> stateStore;
    std::unique_ptr<StateStore> syncStore;
    std::unique_ptr<SupabaseApi> api;
    std::unique_ptr<SessionProtector> protector;
    std::unique_ptr<AppController> controller;
    std::unique_ptr<CloudSync> sync;
    std::unique_ptr<MainWindow> window;

    ~Running() {
        window.reset();
        if (controller) {
            controller->setSync(nullptr);
        }
        sync.reset();
    }

    // Queued writes get about five seconds in all to land before the process
    // ends; a write stalled beyond that is left behind (the document on disk
    // stays whole either way).
    void waitForWrites() const {
        FileStateStore::waitForAll({stateStore.get(), syncStore.get()}, 5000);
    }
};

QCoro::Task<bool> startUp(Running& running, AppUpdater& updater) {
    PackagedContent packaged;
    try {
        packaged = loadPackagedContent(
            assetFolderReader(std::filesystem::path(packagedDataFolder().toStdU16String())));
    } catch (const PackagedAssetError& error) {
        reportStartupError(QStringLiteral("Orvanta can't start. ") +
                           QString::fromStdString(error.what()) +
                           QStringLiteral(" Reinstall Orvanta to repair it."));
        co_return false;
    }

    running.stateStore = StateStore::standard();
    try {
        running.controller =
            co_await AppController::create(packaged.content, packaged.rules, *running.stateStore);
    } catch (const StateStoreError& error) {
        reportStartupError(QStringLiteral("Orvanta can't start: ") +
                           QString::fromStdString(error.what()));
        co_return false;
    }
    AppController& controller = *running.controller;

    running.api = SupabaseApi::fromEnvironment();
    running.syncStore = StateStore::syncMeta();
    running.protector = SessionProtector::platform();
    running.sync = std::make_unique<CloudSync>(running.api.get(), *running.syncStore,
                                               *running.protector, controller);
    controller.setSync(running.sync.get());
    co_await running.sync->init();

    running.window = std::make_unique<MainWindow>(controller, running.sync.get(), &updater);
    exitAfterFirstFrameIfAsked(*running.window);
    running.window->show();

    // Neither waits: the first sync and a quiet update check run in the background.
    running.sync->syncNow();
    StateStore* syncStore = running.syncStore.get();
    updater.setFlush([&controller, syncStore]() -> QCoro::Task<bool> {
        QFuture<void> saved = controller.flushSaves();
        co_await saved;
        syncStore->waitForWrites(5000);
        co_return !controller.saveProblem();
    });
    updater.check(true);
    co_return true;
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvanta"));
    QApplication::setOrganizationName(QStringLiteral("Orvanta"));
    Theme::instance().install(application);

    // One copy per account: a second launch brings the first to the front.
    SingleInstance instance(QStringLiteral("orvanta"), FileStateStore::defaultDirectory());
    switch (instance.claim()) {
    case SingleInstance::Claim::first:
        break;
    case SingleInstance::Claim::forwarded:
        return 0;
    case SingleInstance::Claim::unreachable:
        reportStartupError(QStringLiteral("Orvanta is already open."));
        return 1;
    }

    // The updater outlives the window, which keeps a reference to it.
    AppUpdater updater;
    Running running;
    QObject::connect(&instance, &SingleInstance::activationRequested, &application, [&running] {
        if (running.window) {
            running.window->showNormal();
            running.window->raise();
            running.window->activateWindow();
        }
    });

    // A copy that is quitting no longer comes to the front: a launch meanwhile
    // waits for it to end and then starts normally.
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &instance,
                     [&instance] { instance.stopAnswering(); });

    // Start up inside the event loop, so a failed start can end it.
    QTimer::singleShot(0, &application, [&running, &updater, &application] {
        QCoro::connect(startUp(running, updater), &application, [](bool started) {
            if (!started) {
                QCoreApplication::exit(1);
            }
        });
    });
    const int code = QApplication::exec();
    running.waitForWrites();
    return code;
}
