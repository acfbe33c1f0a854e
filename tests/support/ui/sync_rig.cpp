#include "support/ui/sync_rig.h"

#include "support/app/qt_wait.h"

#include <QDir>

namespace orvanta::test {

using namespace std::chrono_literals;

SyncRig::SyncRig(AppRig& app, LocalCloud* cloud)
    : _app(app)
    , _cloud(cloud)
    , _store(app.folder(), QStringLiteral("sync"))
    , _protector(std::make_unique<KeyFileProtector>(
          QDir(_keys.path()).filePath(QStringLiteral("session.key")))) {
    if (cloud != nullptr) {
        _api =
            SupabaseApi::fromSettings(QString::fromStdString(cloud->baseUrl()),
                                      QString::fromStdString(cloud->apiKey()), app.clock().clock());
    }
    AppController& controller = app.controller();
    _sync = std::make_unique<CloudSync>(_api.get(), _store, *_protector, controller,
                                        CloudSync::Options{.clock = app.clock().clock(),
                                                           .debounce = 3'600'000ms,
                                                           .poll = 3'600'000ms});
    controller.setSync(_sync.get());
    run(_sync->init());
}

SyncRig::~SyncRig() {
    _app.controller().setSync(nullptr);
    _store.waitForWrites(5000);
}

PageContext SyncRig::context() {
    std::shared_ptr<std::chrono::microseconds> elapsed = _elapsed;
    return PageContext{.controller = _app.controller(),
                       .navigator = _pages,
                       .showReward = {},
                       .stopwatch = [elapsed] { return *elapsed; },
                       .sync = _sync.get()};
}

bool SyncRig::signIn(const QString& email) {
    if (!run(_sync->sendCode(email))) {
        return false;
    }
    return run(_sync->verifyCode(code(email)));
}

QString SyncRig::code(const QString& email) const {
    return QString::fromStdString(_cloud->lastCode(email.toStdString()).value_or(""));
}

} // namespace orvanta::test
