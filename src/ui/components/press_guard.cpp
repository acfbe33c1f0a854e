#include "ui/components/press_guard.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleHints>

namespace orvanta {

namespace {

// Sees every event before its receiver does and keeps the time of the latest
// mouse release, so the release is known by the time a click acts on it.
class ReleaseWatch : public QObject {
public:
    // One per application object, which owns it.
    static ReleaseWatch& instance() {
        static QPointer<ReleaseWatch> watch;
        if (watch.isNull()) {
            watch = new ReleaseWatch(QCoreApplication::instance());
            QCoreApplication::instance()->installEventFilter(watch);
        }
        return *watch;
    }

    std::optional<unsigned long long> latest() const { return _latest; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) {
            _latest = static_cast<QMouseEvent*>(event)->timestamp();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    using QObject::QObject;

    std::optional<unsigned long long> _latest;
};

} // namespace

void PressGuard::arm() {
    _release = ReleaseWatch::instance().latest();
}

bool PressGuard::isEcho(const QMouseEvent& press) const {
    if (!_release || press.timestamp() < *_release) {
        return false;
    }
    const auto interval =
        static_cast<unsigned long long>(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    return press.timestamp() - *_release < interval;
}

} // namespace orvanta
