#include "ui/components/bar.h"

#include <QAccessible>
#include <QPainter>

namespace orvanta {

namespace paint {

void progressBar(QPainter& painter, const QRectF& rect, qreal value, const QColor& color,
                 const QColor& track) {
    const qreal clamped = std::clamp(value, 0.0, 1.0);
    const qreal radius = rect.height() / 2.0;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(track);
    painter.drawRoundedRect(rect, radius, radius);
    if (clamped > 0.0) {
        const QRectF filled(rect.left(), rect.top(),
                            std::max(rect.height(), rect.width() * clamped), rect.height());
        painter.setClipRect(QRectF(rect.left(), rect.top(), rect.width() * clamped, rect.height()));
        painter.setBrush(color);
        painter.drawRoundedRect(filled, radius, radius);
    }
    painter.restore();
}

} // namespace paint

Bar::Bar(int height, QWidget* parent)
    : QWidget(parent)
    , _color(QColor::fromRgb(theme::kGold))
    , _height(height)
    , _shown(new AnimatedValue(this, 0.0, theme::kBarDuration, theme::Easing::linear)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("Progress"));
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

void Bar::setValue(qreal value, Animate animate) {
    const qreal clamped = std::clamp(value, 0.0, 1.0);
    if (clamped == _value && (_shownOnce || animate == Animate::yes)) {
        return;
    }
    _value = clamped;
    QAccessibleValueChangeEvent event(this, qRound(clamped * 100));
    QAccessible::updateAccessibility(&event);
    if (_shownOnce || animate == Animate::no) {
        _shown->setTarget(clamped, animate);
    }
}

void Bar::setColor(const QColor& color) {
    if (_color != color) {
        _color = color;
        update();
    }
}

void Bar::setTrackColor(const QColor& color) {
    _track = color;
    update();
}

void Bar::setBarHeight(int height) {
    _height = height;
    updateGeometry();
    update();
}

void Bar::showEvent(QShowEvent*) {
    if (!_shownOnce) {
        _shownOnce = true;
        _shown->setTarget(_value, Animate::yes);
    }
}

void Bar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF area(0, (height() - _height) / 2.0, width(), _height);
    paint::progressBar(painter, area, _shown->value(), _color,
                       _track.isValid() ? _track
                                        : Theme::instance().colors().surfaceContainerHighest);
}

} // namespace orvanta
