#include "ui/components/card.h"

#include "ui/components/paint.h"
#include "ui/components/state_layer.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace orvanta {

Card::Card(Kind kind, QWidget* parent)
    : QWidget(parent)
    , _kind(kind)
    , _layout(new QVBoxLayout(this))
    , _state(new StateLayer(this)) {
    const int pad = theme::kFocusMargin + theme::kSpace16;
    _layout->setContentsMargins(pad, pad, pad, pad);
    _layout->setSpacing(theme::kSpace8);
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

void Card::setKind(Kind kind) {
    _kind = kind;
    update();
}

void Card::setContainerRole(QColor ColorRoles::*role) {
    _containerRole = role;
    update();
}

void Card::setTint(const QColor& tint) {
    _tint = tint;
    update();
}

void Card::setClickable(bool clickable) {
    _clickable = clickable;
    setFocusPolicy(clickable ? Qt::StrongFocus : Qt::NoFocus);
    setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void Card::paintEvent(QPaintEvent*) {
    const ColorRoles& c = Theme::instance().colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF shape = QRectF(rect()).adjusted(theme::kFocusMargin, theme::kFocusMargin,
                                                 -theme::kFocusMargin, -theme::kFocusMargin);
    const qreal radius = theme::kRadiusMedium;
    QColor container = c.surface;
    switch (_kind) {
    case Kind::filled:
        container = c.surfaceContainerHighest;
        break;
    case Kind::elevated:
        container = c.surfaceContainerLow;
        paint::shadow(painter, shape, radius, _clickable && _state->hovered() ? 2 : 1);
        break;
    case Kind::outlined:
        container = c.surface;
        break;
    }
    if (_containerRole != nullptr) {
        container = c.*_containerRole;
    }
    paint::roundedFill(painter, shape, radius, container);
    if (_tint.isValid()) {
        paint::roundedFill(painter, shape, radius, _tint);
    }
    if (_kind == Kind::outlined && _containerRole == nullptr) {
        paint::roundedOutline(painter, shape, radius, c.outlineVariant);
    }
    if (_clickable) {
        if (const qreal layer = _state->opacity(); layer > 0.0) {
            paint::roundedFill(painter, shape, radius, theme::withAlpha(c.onSurface, layer));
        }
        if (paint::showsFocusRing(this)) {
            paint::focusRing(painter, shape, radius);
        }
    }
}

void Card::mouseReleaseEvent(QMouseEvent* event) {
    if (_clickable && event->button() == Qt::LeftButton && rect().contains(event->pos())) {
        Q_EMIT clicked();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void Card::keyPressEvent(QKeyEvent* event) {
    if (_clickable && !event->isAutoRepeat() &&
        (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
         event->key() == Qt::Key_Enter)) {
        Q_EMIT clicked();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace orvanta
