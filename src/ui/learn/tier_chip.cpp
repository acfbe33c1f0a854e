/*
 * Draws a skill's tier as a small rounded pill. text() is the single source for the label, the
 * accessible name and the width, so a new tier has to renew all three, which setTier() does.
 * Colours and font are read from the theme at each paint, and a theme change only asks for a new
 * size and a repaint.
 */
#include "ui/learn/tier_chip.h"

#include "ui/components/paint.h"
#include "ui/components/realm_color.h"
#include "ui/theme/theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

namespace orvanta {

namespace {

constexpr int kPadX = 8;
constexpr int kHeight = 22;
// Used for the fill and for the text tone worked out against it, so both must share it.
constexpr qreal kTintOpacity = 0.15;

} // namespace

TierChip::TierChip(Tier tier, const QColor& color, QWidget* parent)
    : QWidget(parent)
    , _tier(tier)
    , _color(color) {
    setObjectName(QStringLiteral("tierChip"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text());
    connect(&Theme::instance(), &Theme::changed, this, [this] {
        updateGeometry();
        update();
    });
}

void TierChip::setTier(Tier tier) {
    if (tier == _tier) {
        return;
    }
    _tier = tier;
    setAccessibleName(text());
    // Labels differ in width, so the layout must ask sizeHint() again.
    updateGeometry();
    update();
}

QString TierChip::text() const {
    return QString::number(position(_tier)) + QStringLiteral(" · ") +
           QString::fromUtf8(label(_tier).data(), static_cast<qsizetype>(label(_tier).size()));
}

QFont TierChip::_font() const {
    QFont font = Theme::instance().font(TypeStyle::labelMedium);
    font.setWeight(QFont::DemiBold);
    return font;
}

QSize TierChip::sizeHint() const {
    const QFontMetricsF metrics(_font());
    // Rounded up so the text isn't clipped: 54.3 wide gives 55 + 16 = 71.
    return {qCeil(metrics.horizontalAdvance(text())) + 2 * kPadX, kHeight};
}

void TierChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF pill = rect();
    paint::roundedFill(painter, pill, pill.height() / 2, theme::withAlpha(_color, kTintOpacity));
    painter.setFont(_font());
    const Theme& current = Theme::instance();
    painter.setPen(theme::textTone(_color, current.colors(), current.brightness(), kTintOpacity));
    painter.drawText(pill, Qt::AlignCenter, text());
}

} // namespace orvanta
