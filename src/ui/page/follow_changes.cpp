/*
 * Ties a page's refresh callback to the controller's change signal through a helper object owned
 * by the page. Changes that arrive while the page is hidden collapse into one refresh at its next
 * show.
 */
#include "ui/page/follow_changes.h"

#include "app/state/app_controller.h"

#include <QEvent>
#include <QWidget>

namespace orvanta {

namespace {

// Refreshes its page on a notification while the page shows, otherwise when
// it is next shown.
class ChangeFollower : public QObject {
public:
    ChangeFollower(QWidget* page, AppController& controller, std::function<void()> refresh)
        : QObject(page)
        , _page(page)
        , _refresh(std::move(refresh)) {
        page->installEventFilter(this);
        connect(&controller, &AppController::changed, this, [this] {
            if (_page->isVisible()) {
                _stale = false;
                _refresh();
            } else {
                // isVisible is also false when a parent is hidden, so such a page waits too.
                _stale = true;
            }
        });
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == _page && event->type() == QEvent::Show && _stale) {
            _stale = false;
            _refresh();
        }
        // Returning false lets the page handle the event itself.
        return false;
    }

private:
    QWidget* _page;
    std::function<void()> _refresh;
    bool _stale = false;
};

} // namespace

void followChanges(QWidget* page, AppController& controller, std::function<void()> refresh) {
    // The page owns the follower, so deleting the page ends the connection.
    new ChangeFollower(page, controller, refresh);
    refresh();
}

} // namespace orvanta
