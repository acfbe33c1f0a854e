#include "ui/components/chip.h"

#include "ui/components/paint.h"
#include "ui/components/state_layer.h"
#include "ui/theme/theme.h"

#include <QFontMetricsF>
#include <QPainter>

namespace orvanta {

Chip::Chip(Kind kind, const QString& text, QWidget* parent)
    : QAbstractButton(parent)
    , _kind(kind)
    , _state(new StateLayer(this)) {
    setText(text);
    setCheckable(kind == Kind::filter);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::toggled, this, [this] { updateGeometry(); });
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

void Chip::setIcon(Icon icon) {
    _icon = icon;
    updateGeometry();
    update();
}

namespace {

// The leading icon: a check on a selected filter chip, else the chip's own.
Icon leadingIcon(const Chip& chip, Icon own) {
    if (chip.kind() == Chip::Kind::filter && chip.isChecked()) {
        return theme::icon("check");
    }
    return own;
}

} // namespace

QSize Chip::sizeHint() const {
    const QFontMetricsF metrics(Theme::instance().font(TypeStyle::labelLarge));
    qreal width = metrics.horizontalAdvance(text()) + 2 * theme::kSpace16;
    if (!leadingIcon(*this, _icon).isNull()) {
        width += theme::kSmallIconSize; // 8 before the icon, 8 after it, 16 less on the left
    }
    return {qCeil(width) + 2 * theme::kFocusMargin, theme::kChipHeight + 2 * theme::kFocusMargin};
}

void Chip::paintEvent(QPaintEvent*) {
    const ColorRoles& c = Theme::instance().colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF shape = QRectF(rect()).adjusted(theme::kFocusMargin, theme::kFocusMargin,
                                                 -theme::kFocusMargin, -theme::kFocusMargin);
    const qreal radius = theme::kRadiusSmall;
    const bool selected = _kind == Kind::filter && isChecked();
    QColor content = selected ? c.onSecondaryContainer : c.onSurfaceVariant;
    QColor iconColor = selected ? c.onSecondaryContainer : c.primary;
    if (!isEnabled()) {
        content = iconColor = theme::withAlpha(c.onSurface, theme::kDisabledContentOpacity);
    }
    if (selected) {
        paint::roundedFill(painter, shape, radius,
                           isEnabled()
                               ? c.secondaryContainer
                               : theme::withAlpha(c.onSurface, theme::kDisabledContainerOpacity));
    } else {
        paint::roundedOutline(
            painter, shape, radius,
            isEnabled() ? c.outline
                        : theme::withAlpha(c.onSurface, theme::kDisabledContainerOpacity));
    }
    if (const qreal layer = _state->opacity(); layer > 0.0) {
        paint::roundedFill(painter, shape, radius, theme::withAlpha(content, layer));
    }
    const Icon leading = leadingIcon(*this, _icon);
    qreal x = shape.left() + (leading.isNull() ? theme::kSpace16 : theme::kSpace8);
    if (!leading.isNull()) {
        theme::paintIcon(painter,
                         QRectF(x, shape.center().y() - theme::kSmallIconSize / 2.0,
                                theme::kSmallIconSize, theme::kSmallIconSize),
                         leading, iconColor);
        x += theme::kSmallIconSize + theme::kSpace8;
    }
    painter.setFont(Theme::instance().font(TypeStyle::labelLarge));
    painter.setPen(content);
    painter.drawText(QRectF(x, shape.top(), shape.right() - x, shape.height()),
                     Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text());
    if (paint::showsFocusRing(this)) {
        paint::focusRing(painter, shape, radius);
    }
}

} // namespace orvanta
