#include "ui/app/app_scope.h"

#include "app/state/app_controller.h"

#include <QEvent>
#include <QWidget>

namespace orvanta {

namespace {

// Refreshes one page on each notification, or on its next showing when a
// notification came while it was hidden.
class PageFollower : public QObject {
public:
    PageFollower(QWidget* page, AppController& controller, std::function<void()> refresh)
        : QObject(page)
        , _page(page)
        , _refresh(std::move(refresh)) {
        page->installEventFilter(this);
        connect(&controller, &AppController::changed, this, [this] {
            if (_page->isVisible()) {
                _refresh();
            } else {
                _stale = true;
            }
        });
        _refresh();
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

void AppScope::follow(QWidget* page, std::function<void()> refresh) const {
    new PageFollower(page, _controller, std::move(refresh));
}

} // namespace orvanta
