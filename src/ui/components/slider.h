#pragma once

#include <QAbstractSlider>

#include <functional>

namespace orvanta {

class StateLayer;

// A horizontal slider over whole steps with a value label that rises above
// the handle while it is dragged or has keyboard focus. The arrow keys, Page
// Up/Down, Home and End move it. Give it an accessible name.
class Slider : public QAbstractSlider {
    Q_OBJECT

public:
    explicit Slider(QWidget* parent = nullptr);

    // The label's text for a value (the number itself by default).
    void setValueText(std::function<QString(int)> text);
    QString valueText() const;
    // Draws a tick at every step when there are no more than 30.
    void setShowTicks(bool show);
    bool isLabelShown() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRectF _track() const;
    int _valueAt(qreal x) const;
    qreal _xOf(int value) const;

    std::function<QString(int)> _text;
    bool _ticks = true;
    bool _dragging = false;
    StateLayer* _state;
};

} // namespace orvanta
