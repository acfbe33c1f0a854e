#pragma once

#include "ui/theme/icons.h"

#include <QAbstractButton>

namespace orvanta {

class StateLayer;

// An extended floating action button: an icon and a label on the primary
// container, 56 px high with 16 px corners and a raised shadow, for the one
// action a page floats over its content ("Log CPD"). Place it with
// placeOver(); it keeps to the parent's bottom-right corner as that resizes.
// Space, Enter and Return press it.
class FloatingButton : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int kHeight = 56;

    FloatingButton(Icon icon, const QString& text, QWidget* parent = nullptr);

    Icon icon() const { return _icon; }
    // Keeps the button 16 px (24 from 840 px wide) in from the parent's
    // bottom-right corner.
    void placeOver(QWidget* parent);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _place();

    Icon _icon;
    StateLayer* _state;
};

} // namespace orvanta
