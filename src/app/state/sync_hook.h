#pragma once

#include <QCoroTask>

namespace orvanta {

// What the controller needs of the sync engine.
class SyncHook {
public:
    virtual ~SyncHook() = default;

    // Local data changed; push it a little later when a learner is signed in.
    virtual void localChanged() = 0;
    // Lets a running sync finish, signs this device out locally and deletes the
    // engine's own document.
    virtual QCoro::Task<> forgetDevice() = 0;

protected:
    SyncHook() = default;
    SyncHook(const SyncHook&) = default;
    SyncHook& operator=(const SyncHook&) = default;
};

} // namespace orvanta
