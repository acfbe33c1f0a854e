#pragma once

#include "app/data/state_store.h"
#include "app/state/app_controller.h"
#include "core/data/content_pack.h"
#include "support/app/fake_clock.h"

#include <QTemporaryDir>

#include <memory>

namespace orvanta::test {

// A controller on a real state file in a temporary folder, with a clock the
// test sets, for driving pages headless.
class AppRig {
public:
    // A Wednesday in March; no study content unless given.
    explicit AppRig(DateTime now = at(2025, 3, 12, 9, 30), ContentPack content = {});

    AppController& controller() { return *_controller; }
    FileStateStore& store() { return _store; }
    FakeClock& clock() { return _clock; }
    QString folder() const { return _folder.path(); }

    // Finishes the first run with a plain profile.
    void onboard(const std::string& name = "Ada");
    // Makes every following write fail (a folder stands where the temporary
    // file goes), or lets writes succeed again.
    void breakWrites();
    void mendWrites();

private:
    QTemporaryDir _folder;
    FileStateStore _store;
    FakeClock _clock;
    std::unique_ptr<AppController> _controller;
};

} // namespace orvanta::test
