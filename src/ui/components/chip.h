#pragma once

#include "ui/theme/icons.h"

#include <QAbstractButton>

namespace orvanta {

class StateLayer;

// A compact choice or action. A filter chip is checkable and shows a check
// when selected; an assist chip is a small action with an optional icon.
class Chip : public QAbstractButton {
    Q_OBJECT

public:
    enum class Kind {
        assist, // a small action ("Copy", "Open")
        filter, // a toggle in a set of filters
    };

    explicit Chip(Kind kind, const QString& text, QWidget* parent = nullptr);

    Kind kind() const { return _kind; }
    void setIcon(Icon icon);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind _kind;
    Icon _icon;
    StateLayer* _state;
};

} // namespace orvanta
