#pragma once

#include <QColor>
#include <QRectF>

class QPainter;
class QWidget;

// Painting shared by the hand-painted controls: functions of style, state
// and animation progress, never of the clock.
namespace orvanta::paint {

// The keyboard focus ring: 3 px in the secondary colour, 2 px outside shape.
void focusRing(QPainter& painter, const QRectF& shape, qreal radius);

// Whether the widget should show its focus ring: it has focus and the last
// input was from the keyboard (a mouse click focuses without a ring).
bool showsFocusRing(const QWidget* widget);

// The state-layer opacity for hovered / focused / pressed (pressed wins).
qreal stateOpacity(bool hovered, bool focused, bool pressed);

// A soft two-part shadow under a rounded shape at an elevation level 1..3,
// drawn from a cached blurred tile stretched to the shape.
void shadow(QPainter& painter, const QRectF& shape, qreal radius, int level);

// A rounded rectangle filled with a colour, no pen.
void roundedFill(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color);

// A rounded outline of the given width drawn inside rect.
void roundedOutline(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color,
                    qreal width = 1.0);

} // namespace orvanta::paint
