#include "ui/components/top_bar.h"

#include "ui/components/label.h"
#include "ui/components/paint.h"
#include "ui/components/state_layer.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>

namespace orvanta {

IconButton::IconButton(Icon icon, const QString& accessibleName, QWidget* parent)
    : QAbstractButton(parent)
    , _icon(icon)
    , _state(new StateLayer(this)) {
    setAccessibleName(accessibleName);
    setToolTip(accessibleName);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

QSize IconButton::sizeHint() const {
    const int side = theme::kStateLayerSize + 2 * theme::kFocusMargin;
    return {side, side};
}

void IconButton::paintEvent(QPaintEvent*) {
    const ColorRoles& c = Theme::instance().colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF shape = QRectF(rect()).adjusted(theme::kFocusMargin, theme::kFocusMargin,
                                                 -theme::kFocusMargin, -theme::kFocusMargin);
    const qreal radius = shape.height() / 2;
    if (const qreal layer = _state->opacity(); layer > 0.0) {
        paint::roundedFill(painter, shape, radius, theme::withAlpha(c.onSurface, layer));
    }
    if (paint::showsFocusRing(this)) {
        paint::focusRing(painter, shape, radius);
    }
    const QRectF glyph(shape.center() - QPointF(theme::kIconSize / 2.0, theme::kIconSize / 2.0),
                       QSizeF(theme::kIconSize, theme::kIconSize));
    theme::paintIcon(painter, glyph, _icon,
                     isEnabled() ? c.onSurface
                                 : theme::withAlpha(c.onSurface, theme::kDisabledContentOpacity));
}

void IconButton::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !event->isAutoRepeat()) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

TopBar::TopBar(const QString& title, QWidget* parent)
    : QWidget(parent)
    , _back(new IconButton(theme::icon("arrow_back"), QStringLiteral("Back")))
    , _title(new Label(title, TypeStyle::titleLarge)) {
    setObjectName(QStringLiteral("topBar"));
    setFixedHeight(kHeight);
    _back->setObjectName(QStringLiteral("topBarBack"));
    _title->setObjectName(QStringLiteral("topBarTitle"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(theme::kSpace4, 0, theme::kSpace16, 0);
    row->setSpacing(theme::kSpace4);
    row->addWidget(_back);
    row->addWidget(_title, 1);
    connect(_back, &QAbstractButton::clicked, this, &TopBar::backClicked);
}

QString TopBar::title() const {
    return _title->text();
}

void TopBar::setTitle(const QString& title) {
    _title->setText(title);
}

void TopBar::addTrailing(QWidget* widget) {
    static_cast<QHBoxLayout*>(layout())->addWidget(widget, 0, Qt::AlignVCenter);
}

} // namespace orvanta
