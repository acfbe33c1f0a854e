#pragma once

#include "ui/components/overlay.h"

#include <QElapsedTimer>

#include <deque>

class QVBoxLayout;

namespace orvanta {

class SpringAnimation;

// A modal sheet rising from the bottom of the window, at most 640 px wide,
// with a drag handle. Dragging it down far enough, or flinging it, closes it
// with kDismissed; a shorter drag springs back. Escape and the scrim close it
// too. Content goes into contentLayout().
class BottomSheet : public Overlay {
    Q_OBJECT

public:
    explicit BottomSheet(QWidget* host);

    QVBoxLayout* contentLayout() const { return _content; }

protected:
    QRect panelGeometry() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _release();

    QVBoxLayout* _content;
    SpringAnimation* _springBack;
    qreal _drag = 0.0;
    bool _dragging = false;
    qreal _pressY = 0.0;
    std::deque<std::pair<qint64, qreal>> _samples;
    QElapsedTimer _clock;
};

} // namespace orvanta
