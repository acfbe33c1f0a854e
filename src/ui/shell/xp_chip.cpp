#include "ui/shell/xp_chip.h"

#include "ui/components/icon_view.h"
#include "ui/components/label.h"
#include "ui/components/paint.h"
#include "ui/components/realm_color.h"
#include "ui/theme/icons.h"

#include <QHBoxLayout>
#include <QPainter>

namespace orvanta {

namespace {

constexpr int kSparkleSize = 20;

} // namespace

XpChip::XpChip(QWidget* parent)
    : QWidget(parent)
    , _text(new Label(QString(), TypeStyle::titleSmall, &ColorRoles::goldText)) {
    setObjectName(QStringLiteral("xpChip"));
    setFixedHeight(theme::kChipHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(theme::kSpace8, 0, theme::kSpace12, 0);
    row->setSpacing(theme::kSpace4);
    auto* sparkle = new IconView(theme::icon("auto_awesome"), kSparkleSize);
    theme::followTextTone(*sparkle, QColor::fromRgb(theme::kGold));
    row->addWidget(sparkle);
    _text->setWeight(QFont::Bold);
    _text->setObjectName(QStringLiteral("xpText"));
    row->addWidget(_text);
    setAccessibleDescription(QStringLiteral("Your XP"));
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

void XpChip::setXp(std::int64_t xp) {
    const QString text = QString::number(xp) + QStringLiteral(" XP");
    if (text != _text->text()) {
        _text->setText(text);
        setAccessibleName(text);
    }
}

void XpChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF pill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    paint::roundedFill(painter, pill, pill.height() / 2,
                       theme::withAlpha(QColor::fromRgb(theme::kGold), 0.14));
}

} // namespace orvanta
