#include "ui/components/icon_view.h"

#include "ui/components/paint.h"

#include <QPainter>

namespace orvanta {

IconView::IconView(Icon icon, int size, QColor ColorRoles::*role, QWidget* parent)
    : QWidget(parent)
    , _icon(icon)
    , _size(size)
    , _role(role) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

void IconView::setIcon(Icon icon) {
    _icon = icon;
    update();
}

void IconView::setColorRole(QColor ColorRoles::*role) {
    _role = role;
    _fixed = QColor();
    update();
}

void IconView::setFixedColor(const QColor& color) {
    _fixed = color;
    update();
}

void IconView::setDisc(qreal opacity, int discSize) {
    _discOpacity = opacity;
    _discSize = discSize;
    updateGeometry();
    update();
}

QSize IconView::sizeHint() const {
    const int side = std::max(_size, _discSize);
    return {side, side};
}

void IconView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor color = _fixed.isValid() ? _fixed : Theme::instance().colors().*_role;
    const QRectF area = rect();
    if (_discOpacity > 0.0) {
        const qreal side = std::min(area.width(), area.height());
        const QRectF disc(area.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
        paint::roundedFill(painter, disc, side / 2, theme::withAlpha(color, _discOpacity));
    }
    const QRectF glyph(area.center() - QPointF(_size / 2.0, _size / 2.0), QSizeF(_size, _size));
    theme::paintIcon(painter, glyph, _icon, color);
}

} // namespace orvanta
