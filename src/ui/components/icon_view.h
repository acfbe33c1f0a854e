#pragma once

#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QWidget>

namespace orvanta {

// A single icon glyph at a size, in a colour role or a fixed colour,
// optionally on a round tinted disc (feature rows, badges).
class IconView : public QWidget {
    Q_OBJECT

public:
    explicit IconView(Icon icon, int size = theme::kIconSize,
                      QColor ColorRoles::*role = &ColorRoles::onSurfaceVariant,
                      QWidget* parent = nullptr);

    void setIcon(Icon icon);
    Icon icon() const { return _icon; }
    void setColorRole(QColor ColorRoles::*role);
    void setFixedColor(const QColor& color);
    // Draws a disc of the icon's colour at this opacity behind it, the widget
    // growing to discSize.
    void setDisc(qreal opacity, int discSize);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Icon _icon;
    int _size;
    QColor ColorRoles::*_role;
    QColor _fixed;
    qreal _discOpacity = 0.0;
    int _discSize = 0;
};

} // namespace orvanta
