#include "ui/components/hover_hint.h"

#include "ui/components/paint.h"
#include "ui/theme/theme.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace orvanta {

namespace {

constexpr int kPadX = 8;       // text inset, sides
constexpr int kPadY = 4;       // text inset, top and bottom
constexpr int kMaxWidth = 320; // hints wrap beyond this
constexpr int kGap = 4;        // between the control and its hint

} // namespace

HoverHint* HoverHint::attach(QWidget* target, const QString& text) {
    if (auto* existing = target->findChild<HoverHint*>(QString(), Qt::FindDirectChildrenOnly)) {
        existing->setText(text);
        return existing;
    }
    return new HoverHint(target, text);
}

HoverHint::HoverHint(QWidget* target, const QString& text)
    : QWidget(target, Qt::ToolTip | Qt::FramelessWindowHint)
    , _target(target)
    , _delay(new QTimer(this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    _delay->setSingleShot(true);
    _delay->setInterval(500);
    connect(_delay, &QTimer::timeout, this, &HoverHint::_showNow);
    target->installEventFilter(this);
    setText(text);
}

void HoverHint::setText(const QString& text) {
    _text = text;
    if (_target) {
        _target->setAccessibleDescription(text);
    }
    resize(sizeHint());
    update();
}

QSize HoverHint::sizeHint() const {
    const QFontMetricsF metrics(Theme::instance().font(TypeStyle::bodySmall));
    const QRectF bounds =
        metrics.boundingRect(QRectF(0, 0, kMaxWidth - 2 * kPadX, 10000), Qt::TextWordWrap, _text);
    return {qCeil(bounds.width()) + 2 * kPadX, qCeil(bounds.height()) + 2 * kPadY};
}

void HoverHint::_showNow() {
    if (!_target || !_target->isVisible() || _text.isEmpty()) {
        return;
    }
    resize(sizeHint());
    QPoint at =
        _target->mapToGlobal(QPoint((_target->width() - width()) / 2, _target->height() + kGap));
    if (const QScreen* screen = _target->screen()) {
        const QRect available = screen->availableGeometry();
        at.setX(std::clamp(at.x(), available.left(), available.right() - width()));
        if (at.y() + height() > available.bottom()) {
            at.setY(_target->mapToGlobal(QPoint(0, 0)).y() - height() - kGap);
        }
    }
    move(at);
    show();
    raise();
}

void HoverHint::paintEvent(QPaintEvent*) {
    const ColorRoles& c = Theme::instance().colors();
    QPainter painter(this);
    paint::roundedFill(painter, rect(), theme::kRadiusExtraSmall, c.inverseSurface);
    painter.setFont(Theme::instance().font(TypeStyle::bodySmall));
    painter.setPen(c.inverseOnSurface);
    painter.drawText(rect().adjusted(kPadX, kPadY, -kPadX, -kPadY),
                     Qt::TextWordWrap | Qt::AlignLeft, _text);
}

bool HoverHint::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _target) {
        switch (event->type()) {
        case QEvent::Enter:
            _delay->start();
            break;
        case QEvent::FocusIn: {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
                _showNow();
            }
            break;
        }
        case QEvent::Leave:
        case QEvent::FocusOut:
        case QEvent::MouseButtonPress:
        case QEvent::Hide:
        case QEvent::KeyPress:
            _delay->stop();
            hide();
            break;
        case QEvent::ToolTip:
            return true; // this hint replaces the stock tooltip
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace orvanta
