#include "ui/components/bottom_sheet.h"

#include "ui/theme/spring.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace orvanta {

namespace {

constexpr int kHandleArea = 36;        // top strip holding the drag handle
constexpr qreal kFlingSpeed = 700.0;   // px/s downwards that closes the sheet
constexpr qreal kCloseFraction = 0.35; // share of its height a drag must pass to close it

// The drag handle, 32 x 4, centred in the top strip.
class DragHandle : public QWidget {
public:
    explicit DragHandle(QWidget* parent)
        : QWidget(parent) {
        setFixedHeight(kHandleArea);
        setCursor(Qt::OpenHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::withAlpha(Theme::instance().colors().onSurfaceVariant, 0.4));
        painter.drawRoundedRect(QRectF(width() / 2.0 - 16, 16, 32, 4), 2, 2);
    }
};

} // namespace

BottomSheet::BottomSheet(QWidget* host)
    : Overlay(host)
    , _content(new QVBoxLayout())
    , _springBack(new SpringAnimation(this)) {
    setPanelShape(theme::kRadiusExtraLarge, 0, &ColorRoles::surfaceContainerLow);
    auto* layout = new QVBoxLayout(panel());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* handle = new DragHandle(panel());
    layout->addWidget(handle);
    _content->setContentsMargins(theme::kSpace24, 0, theme::kSpace24, theme::kSpace24);
    _content->setSpacing(theme::kSpace8);
    layout->addLayout(_content);
    panel()->installEventFilter(this);
    handle->installEventFilter(this);
    _springBack->setSpring(
        Spring::withRatio(theme::kSpringDefault.stiffness, theme::kSpringDefault.dampingRatio));
    _springBack->setTolerance(0.5, 10.0);
    connect(_springBack, &SpringAnimation::valueChanged, this, [this](double value) {
        _drag = value;
        relayout();
    });
    _clock.start();
}

QRect BottomSheet::panelGeometry() const {
    const QRect area = rect();
    const int width = std::min(area.width(), theme::kSheetMaxWidth);
    const int height = std::min(layoutHeight(panel()->layout(), width), area.height() - 72);
    const qreal shown = height * progress() - std::max(0.0, _drag);
    return QRect(area.center().x() - width / 2, qRound(area.bottom() + 1 - shown), width, height);
}

bool BottomSheet::eventFilter(QObject* watched, QEvent* event) {
    if (watched != parentWidget() && !isClosing()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            _springBack->stop();
            _dragging = true;
            _pressY = mouse->globalPosition().y() - _drag;
            _samples.clear();
            return true;
        }
        case QEvent::MouseMove:
            if (_dragging) {
                const auto* mouse = static_cast<QMouseEvent*>(event);
                _drag = std::max(0.0, mouse->globalPosition().y() - _pressY);
                _samples.emplace_back(_clock.elapsed(), _drag);
                while (_samples.size() > 2 && _clock.elapsed() - _samples.front().first > 100) {
                    _samples.pop_front();
                }
                relayout();
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            if (_dragging) {
                _dragging = false;
                _release();
                return true;
            }
            break;
        default:
            break;
        }
    }
    return Overlay::eventFilter(watched, event);
}

void BottomSheet::_release() {
    // The release speed comes from the last tenth of a second of movement.
    qreal velocity = 0.0;
    if (_samples.size() >= 2) {
        const auto& [t0, y0] = _samples.front();
        const auto& [t1, y1] = _samples.back();
        if (t1 > t0) {
            velocity = (y1 - y0) * 1000.0 / static_cast<qreal>(t1 - t0);
        }
    }
    if (velocity > kFlingSpeed || _drag > panel()->height() * kCloseFraction) {
        done(kDismissed);
        return;
    }
    if (Theme::instance().reducedMotion()) {
        _drag = 0.0;
        relayout();
        return;
    }
    _springBack->setRun(_drag, 0.0, velocity);
    _springBack->start();
}

} // namespace orvanta
