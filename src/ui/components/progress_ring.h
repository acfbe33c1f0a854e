#pragma once

#include "ui/theme/animated_value.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

class QPainter;

namespace orvanta {

namespace paint {

// A ring filling a square: the full circle as the track, then from 12
// o'clock clockwise an arc over value (clamped to 0..1) of a full turn with
// round ends. The line stays inside the square.
void progressRing(QPainter& painter, const QRectF& square, qreal value, const QColor& color,
                  const QColor& track, qreal stroke);

} // namespace paint

// A progress ring whose value glides to each new value (700 ms, easing
// out), starting from 0 when first shown, with an optional widget centred
// in it. Its accessible value is the whole percentage.
class ProgressRing : public QWidget {
    Q_OBJECT

public:
    explicit ProgressRing(int size = 48, qreal stroke = 4.0, QWidget* parent = nullptr);

    qreal value() const { return _value; }
    // The value shown now, while it animates.
    qreal shownValue() const { return _shown->value(); }
    void setValue(qreal value, Animate animate = Animate::yes);
    void setColor(const QColor& color);
    QColor color() const { return _color; }
    void setRingSize(int size);
    void setStroke(qreal stroke);
    // A widget centred in the ring; the ring takes ownership.
    void setChild(QWidget* child);

    QSize sizeHint() const override { return {_size, _size}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    qreal _value = 0.0;
    QColor _color;
    int _size;
    qreal _stroke;
    bool _shownOnce = false;
    AnimatedValue* _shown;
    QPointer<QWidget> _child;
};

} // namespace orvanta
