/*
 * Draws one badge as a fixed-size card that takes keyboard focus, icon above and name below, in
 * gold or muted colours. The texts are converted from UTF-8 once at construction, while setEarned
 * changes the state and the accessible name and schedules a repaint. Colours and fonts are read
 * from the theme during painting, so a theme change needs just an update. sizeHint and paintEvent
 * add up the same constants and must change together.
 */
#include "ui/profile/badge_tile.h"

#include "ui/components/hover_hint.h"
#include "ui/components/paint.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

namespace orvanta {

namespace {

constexpr int kIcon = 32;
constexpr int kPad = 12;            // inside the card, above the icon and below the name
constexpr int kNameLines = 2;       // the longest names take two lines
constexpr int kNameGap = 8;         // between the icon and the name
constexpr qreal kEarnedTint = 0.14; // gold over the card of an earned badge

QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

BadgeTile::BadgeTile(const BadgeDef& badge, QWidget* parent)
    : QWidget(parent)
    , _badgeId(badge.id)
    , _name(fromUtf8(badge.name))
    , _description(fromUtf8(badge.description))
    , _icon(fromUtf8(badge.icon)) {
    setObjectName(QStringLiteral("badgeTile"));
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    HoverHint::attach(this, _description);
    // Also gives the accessible name its first value, which the constructor sets nowhere else.
    setEarned(false);
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

void BadgeTile::setEarned(bool earned) {
    _earned = earned;
    setAccessibleName(_name +
                      (earned ? QStringLiteral(", earned") : QStringLiteral(", not earned yet")));
    update();
}

QSize BadgeTile::sizeHint() const {
    const int line = Theme::instance().lineHeight(TypeStyle::labelMedium);
    // With a 16 px line the card is 12 + 32 + 8 + 2 * 16 + 12 = 96 px high. Two name lines are
    // reserved even for a short name, so tiles in a grid share one height.
    return {kWidth + 2 * theme::kFocusMargin,
            kPad + kIcon + kNameGap + kNameLines * line + kPad + 2 * theme::kFocusMargin};
}

void BadgeTile::paintEvent(QPaintEvent*) {
    const ColorRoles& c = Theme::instance().colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The widget is larger than the card by the focus margin on each side, which leaves room
    // around the card for the ring.
    const QRectF card = QRectF(rect()).adjusted(theme::kFocusMargin, theme::kFocusMargin,
                                                -theme::kFocusMargin, -theme::kFocusMargin);
    // Earned badges sit on a faint gold; the others are outlined only.
    if (_earned) {
        paint::roundedFill(
            painter, card, theme::kRadiusMedium,
            theme::blend(c.surfaceContainerLow, QColor::fromRgb(theme::kGold), kEarnedTint));
    } else {
        paint::roundedFill(painter, card, theme::kRadiusMedium, c.surface);
        paint::roundedOutline(painter, card, theme::kRadiusMedium, c.outlineVariant);
    }
    const QRectF icon(card.center().x() - kIcon / 2.0, card.top() + kPad, kIcon, kIcon);
    theme::paintIcon(painter, icon, theme::iconFor(_icon),
                     _earned ? QColor::fromRgb(theme::kGold) : c.outlineVariant);

    const QFont font = Theme::instance().font(TypeStyle::labelMedium);
    const qreal line = Theme::instance().lineHeight(TypeStyle::labelMedium);
    const QRectF nameArea(card.left() + theme::kSpace8, icon.bottom() + kNameGap,
                          card.width() - 2 * theme::kSpace8, kNameLines * line);
    painter.setFont(font);
    painter.setPen(_earned ? c.onSurface : c.onSurfaceVariant);
    // Centred, wrapped onto at most two lines, the second cut with an ellipsis.
    const QFontMetricsF metrics(font);
    QTextLayout layout(_name, font);
    layout.beginLayout();
    QStringList lines;
    for (int i = 0; i < kNameLines; ++i) {
        // A name that fits on one line gives an invalid second line here, and `lines` then holds
        // one entry.
        QTextLine textLine = layout.createLine();
        if (!textLine.isValid()) {
            break;
        }
        textLine.setLineWidth(nameArea.width());
        if (i == kNameLines - 1) {
            // The last line takes the whole rest of the name, not just what the layout would fit,
            // so that elidedText can see the overflow and mark it.
            lines << metrics.elidedText(_name.mid(textLine.textStart()), Qt::ElideRight,
                                        nameArea.width());
        } else {
            // The wrapped line can include the space it broke at; trimming keeps that from
            // shifting the centred text.
            lines << _name.mid(textLine.textStart(), textLine.textLength()).trimmed();
        }
    }
    layout.endLayout();
    for (int i = 0; i < lines.size(); ++i) {
        painter.drawText(QRectF(nameArea.left(), nameArea.top() + i * line, nameArea.width(), line),
                         Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, lines[i]);
    }
    if (paint::showsFocusRing(this)) {
        paint::focusRing(painter, card, theme::kRadiusMedium);
    }
}

} // namespace orvanta
