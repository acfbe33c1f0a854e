#include "ui/components/progress_ring.h"

#include <QAccessible>
#include <QPainter>

namespace orvanta {

namespace paint {

void progressRing(QPainter& painter, const QRectF& square, qreal value, const QColor& color,
                  const QColor& track, qreal stroke) {
    const qreal clamped = std::clamp(value, 0.0, 1.0);
    const qreal inset = stroke / 2.0;
    const QRectF circle = square.adjusted(inset, inset, -inset, -inset);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(track, stroke));
    painter.drawEllipse(circle);
    if (clamped > 0.0) {
        painter.setPen(QPen(color, stroke, Qt::SolidLine, Qt::RoundCap));
        // Qt counts angles anticlockwise from 3 o'clock in 1/16 degree.
        painter.drawArc(circle, 90 * 16, -qRound(clamped * 360.0 * 16));
    }
    painter.restore();
}

} // namespace paint

ProgressRing::ProgressRing(int size, qreal stroke, QWidget* parent)
    : QWidget(parent)
    , _color(QColor::fromRgb(theme::kGold))
    , _size(size)
    , _stroke(stroke)
    , _shown(new AnimatedValue(this, 0.0, theme::kRingDuration, theme::Easing::outCubic)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("Progress"));
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

void ProgressRing::setValue(qreal value, Animate animate) {
    const qreal clamped = std::clamp(value, 0.0, 1.0);
    if (clamped == _value && (_shownOnce || animate == Animate::yes)) {
        return;
    }
    _value = clamped;
    QAccessibleValueChangeEvent event(this, qRound(clamped * 100));
    QAccessible::updateAccessibility(&event);
    // Before the ring is first shown it waits, so it can rise from 0 then.
    if (_shownOnce || animate == Animate::no) {
        _shown->setTarget(clamped, animate);
    }
}

void ProgressRing::setColor(const QColor& color) {
    if (_color != color) {
        _color = color;
        update();
    }
}

void ProgressRing::setRingSize(int size) {
    _size = size;
    updateGeometry();
    update();
}

void ProgressRing::setStroke(qreal stroke) {
    _stroke = stroke;
    update();
}

void ProgressRing::setChild(QWidget* child) {
    delete _child;
    _child = child;
    child->setParent(this);
    child->show();
    resizeEvent(nullptr);
}

void ProgressRing::showEvent(QShowEvent*) {
    if (!_shownOnce) {
        _shownOnce = true;
        _shown->setTarget(_value, Animate::yes);
    }
}

void ProgressRing::resizeEvent(QResizeEvent*) {
    if (_child) {
        const QSize hint = _child->sizeHint().boundedTo(size());
        _child->setGeometry(
            QRect(QPoint((width() - hint.width()) / 2, (height() - hint.height()) / 2), hint));
    }
}

void ProgressRing::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const qreal side = std::min(width(), height());
    const QRectF square((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    paint::progressRing(painter, square, _shown->value(), _color,
                        Theme::instance().colors().surfaceContainerHighest, _stroke);
}

} // namespace orvanta
