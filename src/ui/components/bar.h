#pragma once

#include "ui/theme/animated_value.h"

#include <QColor>
#include <QWidget>

class QPainter;

namespace orvanta {

namespace paint {

// A horizontal bar: a track with corners rounded by the bar's height and a
// filled part over value (clamped to 0..1) of its width.
void progressBar(QPainter& painter, const QRectF& rect, qreal value, const QColor& color,
                 const QColor& track);

} // namespace paint

// A progress bar whose fill glides to each new value at even speed (600 ms),
// starting from 0 when first shown.
class Bar : public QWidget {
    Q_OBJECT

public:
    explicit Bar(int height = 8, QWidget* parent = nullptr);

    qreal value() const { return _value; }
    qreal shownValue() const { return _shown->value(); }
    void setValue(qreal value, Animate animate = Animate::yes);
    void setColor(const QColor& color);
    QColor color() const { return _color; }
    // A fixed track colour instead of surfaceContainerHighest (a bar on the
    // navy hero card); an invalid colour goes back to the role.
    void setTrackColor(const QColor& color);
    void setBarHeight(int height);

    QSize sizeHint() const override { return {160, _height}; }
    QSize minimumSizeHint() const override { return {16, _height}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    qreal _value = 0.0;
    QColor _color;
    QColor _track;
    int _height;
    bool _shownOnce = false;
    AnimatedValue* _shown;
};

} // namespace orvanta
