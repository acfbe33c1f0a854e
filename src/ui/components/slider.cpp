#include "ui/components/slider.h"

#include "ui/components/paint.h"
#include "ui/components/state_layer.h"
#include "ui/theme/theme.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace orvanta {

namespace {

constexpr qreal kHandle = 20.0;      // handle diameter
constexpr qreal kTrackHeight = 4.0;  // track thickness
constexpr qreal kLabelHeight = 28.0; // value label bubble height
constexpr qreal kTrackY = 46.0;      // track centre from the top: room for the label
constexpr int kHeight = 68;          // whole widget height

} // namespace

Slider::Slider(QWidget* parent)
    : QAbstractSlider(parent)
    , _text([](int value) { return QString::number(value); })
    , _state(new StateLayer(this)) {
    setOrientation(Qt::Horizontal);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setPageStep(1);
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

void Slider::setValueText(std::function<QString(int)> text) {
    _text = std::move(text);
    update();
}

QString Slider::valueText() const {
    return _text(value());
}

void Slider::setShowTicks(bool show) {
    _ticks = show;
    update();
}

bool Slider::isLabelShown() const {
    return _dragging || paint::showsFocusRing(this);
}

QSize Slider::sizeHint() const {
    return {240, kHeight};
}

QSize Slider::minimumSizeHint() const {
    return {80, kHeight};
}

QRectF Slider::_track() const {
    const qreal inset = kHandle / 2.0 + theme::kFocusMargin + 8.0;
    return QRectF(inset, kTrackY - kTrackHeight / 2.0, width() - 2.0 * inset, kTrackHeight);
}

qreal Slider::_xOf(int v) const {
    const QRectF track = _track();
    const int span = maximum() - minimum();
    const qreal fraction = span > 0 ? static_cast<qreal>(v - minimum()) / span : 0.0;
    return track.left() + fraction * track.width();
}

int Slider::_valueAt(qreal x) const {
    const QRectF track = _track();
    const qreal fraction =
        std::clamp((x - track.left()) / std::max<qreal>(1.0, track.width()), 0.0, 1.0);
    return minimum() + qRound(fraction * (maximum() - minimum()));
}

void Slider::paintEvent(QPaintEvent*) {
    const ColorRoles& c = Theme::instance().colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = _track();
    const qreal x = _xOf(value());
    const bool enabled = isEnabled();
    const QColor active =
        enabled ? c.primary : theme::withAlpha(c.onSurface, theme::kDisabledContentOpacity);
    const QColor inactive = enabled
                                ? c.surfaceContainerHighest
                                : theme::withAlpha(c.onSurface, theme::kDisabledContainerOpacity);

    paint::roundedFill(painter, track, kTrackHeight / 2.0, inactive);
    const QRectF filled(track.left(), track.top(), x - track.left(), track.height());
    paint::roundedFill(painter, filled, kTrackHeight / 2.0, active);

    const int span = maximum() - minimum();
    if (_ticks && span > 0 && span <= 30) {
        for (int v = minimum(); v <= maximum(); ++v) {
            const QPointF tick(_xOf(v), track.center().y());
            const QColor color = v <= value() ? theme::withAlpha(c.onPrimary, 0.7)
                                              : theme::withAlpha(c.onSurfaceVariant, 0.7);
            paint::roundedFill(painter, QRectF(tick - QPointF(1, 1), QSizeF(2, 2)), 1, color);
        }
    }

    const QPointF centre(x, track.center().y());
    if (const qreal layer = _state->opacity(); layer > 0.0) {
        paint::roundedFill(painter, QRectF(centre - QPointF(20, 20), QSizeF(40, 40)), 20,
                           theme::withAlpha(c.primary, layer));
    }
    const QRectF handle(centre - QPointF(kHandle / 2, kHandle / 2), QSizeF(kHandle, kHandle));
    if (enabled) {
        paint::shadow(painter, handle, kHandle / 2, 1);
    }
    paint::roundedFill(painter, handle, kHandle / 2, enabled ? c.primary : active);
    if (paint::showsFocusRing(this)) {
        paint::focusRing(painter, handle, kHandle / 2);
    }

    if (isLabelShown()) {
        const QFont font = Theme::instance().font(TypeStyle::labelMedium);
        const QString label = valueText();
        const qreal labelWidth = std::max(
            kLabelHeight, QFontMetricsF(font).horizontalAdvance(label) + 2 * theme::kSpace12);
        const qreal left = std::clamp(x - labelWidth / 2.0, 0.0, width() - labelWidth);
        const QRectF bubble(left, handle.top() - 8.0 - kLabelHeight, labelWidth, kLabelHeight);
        paint::roundedFill(painter, bubble, kLabelHeight / 2.0, c.inverseSurface);
        painter.setFont(font);
        painter.setPen(c.inverseOnSurface);
        painter.drawText(bubble, Qt::AlignCenter | Qt::TextSingleLine, label);
    }
}

void Slider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractSlider::mousePressEvent(event);
        return;
    }
    _dragging = true;
    setSliderDown(true);
    setValue(_valueAt(event->position().x()));
    update();
}

void Slider::mouseMoveEvent(QMouseEvent* event) {
    if (_dragging) {
        setValue(_valueAt(event->position().x()));
    }
}

void Slider::mouseReleaseEvent(QMouseEvent* event) {
    if (_dragging && event->button() == Qt::LeftButton) {
        _dragging = false;
        setSliderDown(false);
        update();
    }
}

} // namespace orvanta
