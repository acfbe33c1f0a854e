/*
 * Supplies the study pages with a stopwatch and with a way to keep themselves up to date. A
 * follower object, owned by the page, turns the controller's change signal into a refresh at once
 * or on the page's next show event.
 */
#include "ui/learn/learn_context.h"

#include "app/state/app_controller.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>

#include <memory>

namespace orvanta {

namespace {

// Refreshes its page on a notification while the page shows, otherwise when
// it is next shown.
class ChangeFollower : public QObject {
public:
    ChangeFollower(QWidget* page, std::function<void()> refresh)
        : QObject(page)
        , _page(page)
        , _refresh(std::move(refresh)) {
        page->installEventFilter(this);
    }

    void refreshNow() {
        _stale = false;
        _refresh();
    }

    void changed() {
        if (_page->isVisible()) {
            _stale = false;
            _refresh();
        } else {
            // Changes while hidden only set this flag, so ten of them cost one refresh on show.
            _stale = true;
        }
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == _page && event->type() == QEvent::Show && _stale) {
            _stale = false;
            _refresh();
        }
        return false;
    }

private:
    QWidget* _page;
    std::function<void()> _refresh;
    bool _stale = false;
};

} // namespace

Stopwatch monotonicStopwatch() {
    // Shared, so copies of the returned function keep the same start and their readings can be
    // subtracted.
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    return [timer] { return std::chrono::microseconds(timer->nsecsElapsed() / 1000); };
}

void followChanges(QWidget* page, AppController& controller, std::function<void()> refresh) {
    auto* follower = new ChangeFollower(page, std::move(refresh));
    // With the follower as context, the connection ends when the page, its parent, is destroyed.
    QObject::connect(&controller, &AppController::changed, follower,
                     [follower] { follower->changed(); });
    // Fills the page at once, even while it is still hidden.
    follower->refreshNow();
}

} // namespace orvanta
