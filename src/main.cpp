// Start-up: each step waits for the one before; a step that cannot go on stops
// the app with a message that names what is wrong.
#include "app/data/state_store.h"
#include "app/platform/single_instance.h"
#include "app/state/app_controller.h"
#include "core/data/content_pack.h"
#include "core/domain/cpd_rules.h"
#include "ui/startup_error.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

#include <QCoroTask>

#include <memory>

namespace {

struct Running {
    std::unique_ptr<orvanta::StateStore> stateStore;
    std::unique_ptr<orvanta::AppController> controller;
    std::unique_ptr<QMainWindow> window;
};

QCoro::Task<bool> startUp(Running& running) {
    auto content = std::make_shared<const orvanta::ContentPack>();
    auto rules = std::make_shared<const orvanta::CpdRules>();

    running.stateStore = orvanta::StateStore::standard();
    try {
        running.controller =
            co_await orvanta::AppController::create(content, rules, *running.stateStore);
    } catch (const orvanta::StateStoreError& error) {
        orvanta::reportStartupError(QStringLiteral("Orvanta can't start: ") +
                                    QString::fromStdString(error.what()));
        co_return false;
    }

    running.window = std::make_unique<QMainWindow>();
    running.window->setWindowTitle(QStringLiteral("Orvanta"));
    running.window->setCentralWidget(new QLabel(QStringLiteral("Orvanta")));
    running.window->resize(1100, 760);
    running.window->show();
    co_return true;
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvanta"));
    QApplication::setOrganizationName(QStringLiteral("Orvanta"));

    // One copy per account: a second launch brings the first to the front.
    orvanta::SingleInstance instance(QStringLiteral("orvanta"));
    switch (instance.claim()) {
    case orvanta::SingleInstance::Claim::first:
        break;
    case orvanta::SingleInstance::Claim::forwarded:
        return 0;
    case orvanta::SingleInstance::Claim::unreachable:
        orvanta::reportStartupError(QStringLiteral("Orvanta is already open."));
        return 1;
    }

    Running running;
    QObject::connect(&instance, &orvanta::SingleInstance::activationRequested, &application,
                     [&running] {
                         if (running.window) {
                             running.window->showNormal();
                             running.window->raise();
                             running.window->activateWindow();
                         }
                     });
    // Start up inside the event loop, so a failed start can end it.
    QTimer::singleShot(0, &application, [&running, &application] {
        QCoro::connect(startUp(running), &application, [](bool started) {
            if (!started) {
                QCoreApplication::exit(1);
            }
        });
    });
    const int code = QApplication::exec();

    // Give queued writes a moment to land before the process ends.
    if (auto* store = dynamic_cast<orvanta::FileStateStore*>(running.stateStore.get())) {
        store->waitForWrites(5000);
    }
    return code;
}
