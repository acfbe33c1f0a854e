#include "ui/components/dialog.h"

#include "ui/components/icon_view.h"
#include "ui/components/label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace orvanta {

Dialog::Dialog(QWidget* host, const QString& headline, const QString& body)
    : Overlay(host)
    , _icon(new IconView(Icon(), theme::kIconSize, &ColorRoles::secondary))
    , _headline(new Label(headline, TypeStyle::headlineSmall, &ColorRoles::onSurface))
    , _body(new Label(body, TypeStyle::bodyMedium, &ColorRoles::onSurfaceVariant))
    , _content(new QVBoxLayout())
    , _actions(new QHBoxLayout()) {
    setPanelShape(theme::kRadiusExtraLarge, theme::kRadiusExtraLarge,
                  &ColorRoles::surfaceContainerHigh);
    setAccessibleName(headline);
    setAccessibleDescription(body);
    auto* layout = new QVBoxLayout(panel());
    layout->setContentsMargins(theme::kSpace24, theme::kSpace24, theme::kSpace24,
                               theme::kSpace24 - theme::kFocusMargin);
    layout->setSpacing(theme::kSpace16);
    _icon->hide();
    layout->addWidget(_icon, 0, Qt::AlignHCenter);
    _headline->setWordWrap(true);
    layout->addWidget(_headline);
    _body->setWordWrap(true);
    _body->setVisible(!body.isEmpty());
    layout->addWidget(_body);
    _content->setSpacing(theme::kSpace8);
    layout->addLayout(_content);
    _actions->setSpacing(0);
    _actions->addStretch(1);
    layout->addSpacing(theme::kSpace8);
    layout->addLayout(_actions);
    _actions->setContentsMargins(0, 0, -theme::kFocusMargin, 0);
}

void Dialog::setIcon(Icon icon) {
    _icon->setIcon(icon);
    _icon->setVisible(!icon.isNull());
    _headline->setAlignment(icon.isNull() ? Qt::AlignLeft : Qt::AlignHCenter);
}

Button* Dialog::addAction(const QString& text, int result, Button::Kind kind) {
    auto* button = new Button(kind, text, panel());
    _actions->addWidget(button);
    connect(button, &QAbstractButton::clicked, this, [this, result] { done(result); });
    return button;
}

Button* Dialog::addDestructiveAction(const QString& text, int result, Button::Kind kind) {
    Button* button = addAction(text, result, kind);
    button->setDestructive(true);
    return button;
}

QRect Dialog::panelGeometry() const {
    const QRect area = rect();
    const int width = std::clamp(area.width() - 2 * theme::kSpace24, theme::kDialogMinWidth,
                                 theme::kDialogMaxWidth);
    const int height =
        std::min(layoutHeight(panel()->layout(), width), area.height() - 2 * theme::kSpace24);
    // Rises a little as it arrives.
    const qreal rise = theme::kSpace24 * (1.0 - progress());
    return QRect(area.center().x() - width / 2, qRound(area.center().y() - height / 2.0 + rise),
                 width, height);
}

} // namespace orvanta
