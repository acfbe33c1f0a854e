#include "ui/components/toggle_row.h"

#include "ui/components/paint.h"
#include "ui/components/state_layer.h"

#include <QFontMetricsF>
#include <QPainter>

namespace orvanta {

namespace {

constexpr int kGap = theme::kSpace12; // between the control and the text
constexpr int kPad = theme::kSpace12; // inside the row's rounded shape
constexpr int kTextGap = 2;           // between title and supporting text

QRectF rowShape(const QWidget& row) {
    return QRectF(row.rect())
        .adjusted(theme::kFocusMargin, theme::kFocusMargin, -theme::kFocusMargin,
                  -theme::kFocusMargin);
}

} // namespace

ToggleRow::ToggleRow(const QString& text, Side side, QSize controlSize, QWidget* parent)
    : QAbstractButton(parent)
    , _side(side)
    , _controlSize(controlSize)
    , _state(new StateLayer(this))
    , _progress(new AnimatedValue(this, 0.0, theme::kMedium1, theme::Easing::standard)) {
    setText(text);
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        _progress->setTarget(on ? 1.0 : 0.0, _nextAnimate);
        _nextAnimate = Animate::yes;
    });
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

void ToggleRow::setChecked(bool checked, Animate animate) {
    if (checked == isChecked()) {
        _progress->setTarget(checked ? 1.0 : 0.0, animate);
        return;
    }
    _nextAnimate = animate;
    QAbstractButton::setChecked(checked);
    _nextAnimate = Animate::yes;
}

void ToggleRow::setSupportingText(const QString& text) {
    _supporting = text;
    setAccessibleDescription(text);
    updateGeometry();
    update();
}

void ToggleRow::setIcon(Icon icon, const QColor& color) {
    _icon = icon;
    _iconColor = color;
    updateGeometry();
    update();
}

QRectF ToggleRow::_textArea(const QRectF& row) const {
    const qreal control = _controlSize.width() + kGap;
    const qreal icon = _icon.isNull() ? 0.0 : theme::kIconSize + kGap;
    return _side == Side::leading ? row.adjusted(kPad + control + icon, 0, -kPad, 0)
                                  : row.adjusted(kPad + icon, 0, -kPad - control, 0);
}

int ToggleRow::heightForWidth(int width) const {
    const QRectF area = _textArea(QRectF(0, 0, width - 2 * theme::kFocusMargin, 100));
    const QFontMetricsF title(Theme::instance().font(TypeStyle::bodyLarge));
    qreal height =
        title.boundingRect(QRectF(0, 0, area.width(), 10000), Qt::TextWordWrap, text()).height();
    if (!_supporting.isEmpty()) {
        const QFontMetricsF body(Theme::instance().font(TypeStyle::bodyMedium));
        height += kTextGap + body.boundingRect(QRectF(0, 0, area.width(), 10000), Qt::TextWordWrap,
                                               _supporting)
                                 .height();
    }
    const qreal content = std::max<qreal>(height, _controlSize.height()) + 2 * theme::kSpace8;
    return qCeil(std::max<qreal>(content, theme::kListRowHeight)) + 2 * theme::kFocusMargin;
}

QSize ToggleRow::sizeHint() const {
    const QFontMetricsF title(Theme::instance().font(TypeStyle::bodyLarge));
    const int icon = _icon.isNull() ? 0 : theme::kIconSize + kGap;
    const int width = std::min(480, qCeil(title.horizontalAdvance(text())) + _controlSize.width() +
                                        kGap + icon + 2 * kPad + 2 * theme::kFocusMargin);
    return {width, heightForWidth(width)};
}

QSize ToggleRow::minimumSizeHint() const {
    const int icon = _icon.isNull() ? 0 : theme::kIconSize + kGap;
    const int width = _controlSize.width() + kGap + icon + 2 * kPad + 2 * theme::kFocusMargin + 80;
    return {width, heightForWidth(width)};
}

void ToggleRow::paintEvent(QPaintEvent*) {
    const ColorRoles& c = Theme::instance().colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF row = rowShape(*this);
    const qreal radius = theme::kRadiusMedium;
    if (const qreal layer = _state->opacity(); layer > 0.0) {
        paint::roundedFill(painter, row, radius, theme::withAlpha(c.onSurface, layer));
    }

    const QRectF area = _textArea(row);
    const QFont titleFont = Theme::instance().font(TypeStyle::bodyLarge);
    const QFont bodyFont = Theme::instance().font(TypeStyle::bodyMedium);
    const QRectF titleBounds = QFontMetricsF(titleFont).boundingRect(
        QRectF(0, 0, area.width(), 10000), Qt::TextWordWrap, text());
    const QRectF bodyBounds =
        _supporting.isEmpty()
            ? QRectF()
            : QFontMetricsF(bodyFont).boundingRect(QRectF(0, 0, area.width(), 10000),
                                                   Qt::TextWordWrap, _supporting);
    const qreal textHeight =
        titleBounds.height() + (_supporting.isEmpty() ? 0.0 : kTextGap + bodyBounds.height());
    qreal y = row.center().y() - textHeight / 2.0;
    const bool enabled = isEnabled();
    painter.setFont(titleFont);
    painter.setPen(enabled ? c.onSurface
                           : theme::withAlpha(c.onSurface, theme::kDisabledContentOpacity));
    painter.drawText(QRectF(area.left(), y, area.width(), titleBounds.height()),
                     Qt::TextWordWrap | Qt::AlignLeft, text());
    if (!_supporting.isEmpty()) {
        y += titleBounds.height() + kTextGap;
        painter.setFont(bodyFont);
        painter.setPen(enabled ? c.onSurfaceVariant
                               : theme::withAlpha(c.onSurface, theme::kDisabledContentOpacity));
        painter.drawText(QRectF(area.left(), y, area.width(), bodyBounds.height()),
                         Qt::TextWordWrap | Qt::AlignLeft, _supporting);
    }

    const qreal controlX =
        _side == Side::leading ? row.left() + kPad : row.right() - kPad - _controlSize.width();
    const QRectF control(controlX, row.center().y() - _controlSize.height() / 2.0,
                         _controlSize.width(), _controlSize.height());
    paintControl(painter, control, _progress->value());
    if (!_icon.isNull()) {
        const qreal iconX = area.left() - kGap - theme::kIconSize;
        theme::paintIcon(painter,
                         QRectF(iconX, row.center().y() - theme::kIconSize / 2.0, theme::kIconSize,
                                theme::kIconSize),
                         _icon,
                         enabled ? _iconColor
                                 : theme::withAlpha(_iconColor, theme::kDisabledContentOpacity));
    }

    if (paint::showsFocusRing(this)) {
        paint::focusRing(painter, row, radius);
    }
}

} // namespace orvanta
