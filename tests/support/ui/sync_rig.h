#pragma once

#include "app/data/state_store.h"
#include "app/platform/session_protector.h"
#include "app/sync/cloud_api.h"
#include "app/sync/cloud_sync.h"
#include "support/app/local_cloud.h"
#include "support/ui/app_rig.h"
#include "ui/page/page_context.h"
#include "ui/page/page_stack.h"

#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <memory>

namespace orvanta::test {

// The sync engine of an AppRig's controller, keeping sync.json in the same
// data folder, against a loopback cloud (or with no API when there is none),
// and the context the account pages are given, with a stopwatch the test
// moves. Its timers are long, so no sync starts unless the test asks.
class SyncRig {
public:
    SyncRig(AppRig& app, LocalCloud* cloud);
    ~SyncRig();

    CloudSync& sync() { return *_sync; }
    FileStateStore& store() { return _store; }
    LocalCloud* cloud() const { return _cloud; }
    PageContext context();
    void advance(std::chrono::microseconds by) { *_elapsed += by; }

    // Signs in through the engine with the code the cloud sent.
    bool signIn(const QString& email);
    // The code last sent to the address, as the server's console shows it.
    QString code(const QString& email) const;

private:
    AppRig& _app;
    LocalCloud* _cloud;
    QTemporaryDir _keys; // the session key lives outside the data folder
    FileStateStore _store;
    std::unique_ptr<SupabaseApi> _api;
    std::unique_ptr<SessionProtector> _protector;
    std::unique_ptr<CloudSync> _sync;
    PageStack _pages;
    std::shared_ptr<std::chrono::microseconds> _elapsed =
        std::make_shared<std::chrono::microseconds>(0);
};

} // namespace orvanta::test
