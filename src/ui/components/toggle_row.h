#pragma once

#include "ui/theme/animated_value.h"
#include "ui/theme/icons.h"

#include <QAbstractButton>

namespace orvanta {

class StateLayer;

// A whole row that toggles: a title, optional supporting text below it and a
// control glyph (check box, radio, switch) that subclasses paint. Clicking
// anywhere on the row or pressing Space toggles it; the accessible name is
// the title and the description the supporting text.
class ToggleRow : public QAbstractButton {
    Q_OBJECT

public:
    using QAbstractButton::setChecked;
    // Sets the state, animating the glyph or not.
    void setChecked(bool checked, Animate animate);

    void setSupportingText(const QString& text);
    QString supportingText() const { return _supporting; }
    // An icon in a fixed colour before the title (a realm's icon in its
    // colour); a null icon removes it.
    void setIcon(Icon icon, const QColor& color);
    Icon icon() const { return _icon; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    enum class Side { leading, trailing };
    ToggleRow(const QString& text, Side side, QSize controlSize, QWidget* parent);

    // progress runs from 0 (off) to 1 (on) as the state animates.
    virtual void paintControl(QPainter& painter, const QRectF& area, qreal progress) = 0;
    const StateLayer& stateLayer() const { return *_state; }

    void paintEvent(QPaintEvent* event) override;

private:
    QRectF _textArea(const QRectF& row) const;

    Side _side;
    QSize _controlSize;
    QString _supporting;
    Icon _icon;
    QColor _iconColor;
    StateLayer* _state;
    AnimatedValue* _progress;
    Animate _nextAnimate = Animate::yes;
};

} // namespace orvanta
