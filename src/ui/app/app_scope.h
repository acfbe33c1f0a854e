#pragma once

#include <functional>

class QWidget;

namespace orvanta {

class AppController;
class AppUpdater;
class CloudSync;

// What every page reads: the controller, and the sync engine and updater made
// once at start-up. Pages get it by reference from the window that owns it,
// read the controller whenever it notifies, and call its operations; they
// hold only their transient input.
class AppScope {
public:
    // `sync` and `updater` none mean the page runs without them (tests, tools).
    explicit AppScope(AppController& controller, CloudSync* sync = nullptr,
                      AppUpdater* updater = nullptr)
        : _controller(controller)
        , _sync(sync)
        , _updater(updater) {}

    AppController& controller() const { return _controller; }
    CloudSync* sync() const { return _sync; }
    AppUpdater* updater() const { return _updater; }

    // Calls `refresh` now and again after every change of the learner's state,
    // for as long as `page` lives. While the page is hidden a change only marks
    // it stale, and it refreshes when it is next shown, so what it shows is
    // never out of date. `refresh` updates widgets in place: a notification
    // never re-creates a widget that holds input.
    void follow(QWidget* page, std::function<void()> refresh) const;

private:
    AppController& _controller;
    CloudSync* _sync;
    AppUpdater* _updater;
};

} // namespace orvanta
