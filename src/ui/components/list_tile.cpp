#include "ui/components/list_tile.h"

#include "ui/components/icon_view.h"
#include "ui/components/label.h"
#include "ui/components/paint.h"
#include "ui/components/state_layer.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace orvanta {

namespace {

constexpr int kPadH = theme::kSpace12; // inside the row, beside its content, as in toggle rows
constexpr int kPadV = theme::kSpace12; // above and below the texts

QRectF rowShape(const QWidget& tile) {
    return QRectF(tile.rect())
        .adjusted(theme::kFocusMargin, theme::kFocusMargin, -theme::kFocusMargin,
                  -theme::kFocusMargin);
}

} // namespace

ListTile::ListTile(const QString& title, const QString& subtitle, QWidget* parent)
    : QAbstractButton(parent)
    , _title(new Label(title, TypeStyle::bodyLarge))
    , _subtitle(wrappedLabel(subtitle, TypeStyle::bodyMedium, &ColorRoles::onSurfaceVariant))
    , _leading(new IconView(Icon()))
    , _trailing(new IconView(Icon()))
    , _state(new StateLayer(this)) {
    setText(title);
    setAccessibleName(title);
    setAccessibleDescription(subtitle);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    _title->setObjectName(QStringLiteral("tileTitle"));
    _title->setWordWrap(true);
    _subtitle->setObjectName(QStringLiteral("tileSubtitle"));
    _subtitle->setVisible(!subtitle.isEmpty());
    _leading->hide();
    _trailing->hide();
    for (QWidget* part : std::initializer_list<QWidget*>{_title, _subtitle, _leading, _trailing}) {
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    texts->addWidget(_title);
    texts->addWidget(_subtitle);
    auto* row = new QHBoxLayout(this);
    const int side = theme::kFocusMargin + kPadH;
    const int edge = theme::kFocusMargin + kPadV;
    row->setContentsMargins(side, edge, side, edge);
    row->setSpacing(theme::kSpace16);
    row->addWidget(_leading, 0, Qt::AlignVCenter);
    row->addLayout(texts, 1);
    row->addWidget(_trailing, 0, Qt::AlignVCenter);
    setClickable(true);
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

QString ListTile::title() const {
    return _title->text();
}

void ListTile::setTitle(const QString& title) {
    _title->setText(title);
    setText(title);
    setAccessibleName(title);
}

QString ListTile::subtitle() const {
    return _subtitle->text();
}

void ListTile::setSubtitle(const QString& subtitle) {
    _subtitle->setText(subtitle);
    _subtitle->setVisible(!subtitle.isEmpty());
    setAccessibleDescription(subtitle);
}

void ListTile::setLeadingIcon(Icon icon, const QColor& color) {
    _leading->setIcon(icon);
    if (color.isValid()) {
        _leading->setFixedColor(color);
    }
    _leading->setVisible(!icon.isNull());
}

void ListTile::setTrailingIcon(Icon icon) {
    _trailing->setIcon(icon);
    _trailing->setVisible(!icon.isNull());
}

void ListTile::setClickable(bool clickable) {
    _clickable = clickable;
    setEnabled(true);
    setFocusPolicy(clickable ? Qt::StrongFocus : Qt::NoFocus);
    setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

bool ListTile::hitButton(const QPoint& pos) const {
    return _clickable && QAbstractButton::hitButton(pos);
}

void ListTile::keyPressEvent(QKeyEvent* event) {
    if (_clickable && !event->isAutoRepeat() &&
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        click();
        return;
    }
    if (!_clickable && event->key() == Qt::Key_Space) {
        event->ignore();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void ListTile::paintEvent(QPaintEvent*) {
    if (!_clickable) {
        return;
    }
    const ColorRoles& c = Theme::instance().colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF shape = rowShape(*this);
    if (const qreal layer = _state->opacity(); layer > 0.0) {
        paint::roundedFill(painter, shape, theme::kRadiusMedium,
                           theme::withAlpha(c.onSurface, layer));
    }
    if (paint::showsFocusRing(this)) {
        paint::focusRing(painter, shape, theme::kRadiusMedium);
    }
}

} // namespace orvanta
