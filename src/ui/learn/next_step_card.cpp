/*
 * Lays out a clickable row of badge, stacked texts and chevron that can be refilled for another
 * step. The constructor settles the overline and the colours once but leaves the title and detail
 * line blank, so setStep has to run before the card suggests anything.
 */
#include "ui/learn/next_step_card.h"

#include "ui/components/icon_view.h"
#include "ui/components/label.h"
#include "ui/components/realm_color.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace orvanta {

namespace {

constexpr int kBadgeSize = 44;
constexpr qreal kBadgeTint = 0.15;
// The card stands apart from the tiles below it with a wash of its colour.
constexpr qreal kCardTint = 0.08;

} // namespace

NextStepCard::NextStepCard(const QString& overline, const QColor& color, QWidget* parent)
    : Card(Card::Kind::elevated, parent)
    , _badge(new IconView(theme::icon("arrow_forward"), 24, &ColorRoles::primary))
    , _overline(new Label(overline, TypeStyle::labelLarge, &ColorRoles::primary))
    , _title(wrappedLabel(QString(), TypeStyle::titleMedium))
    , _line(wrappedLabel(QString(), TypeStyle::bodyMedium, &ColorRoles::onSurfaceVariant)) {
    setObjectName(QStringLiteral("nextStepCard"));
    setClickable(true);
    // Without a valid colour the primary roles given in the initialisers stay in force. The
    // badge's tone is worked out against its 0.15 disc and the overline's against the 0.08 wash,
    // since each has to read on the tint behind it.
    if (color.isValid()) {
        setTint(theme::withAlpha(color, kCardTint));
        theme::followTextTone(*_badge, color, kBadgeTint);
        theme::followTextTone(*_overline, color, kCardTint);
    }
    _badge->setObjectName(QStringLiteral("nextStepBadge"));
    _badge->setDisc(kBadgeTint, kBadgeSize);
    _overline->setObjectName(QStringLiteral("nextStepOverline"));
    _title->setObjectName(QStringLiteral("nextStepTitle"));
    _title->setWeight(QFont::Bold);
    _line->setObjectName(QStringLiteral("nextStepLine"));

    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    texts->addWidget(_overline);
    texts->addWidget(_title);
    texts->addWidget(_line);
    auto* row = new QHBoxLayout();
    row->setSpacing(theme::kSpace16);
    row->addWidget(_badge, 0, Qt::AlignVCenter);
    row->addLayout(texts, 1);
    row->addWidget(new IconView(theme::icon("chevron_right")), 0, Qt::AlignVCenter);
    contentLayout()->addLayout(row);
}

void NextStepCard::setStep(Icon icon, const QString& title, const QString& line) {
    _badge->setIcon(icon);
    _title->setText(title);
    _line->setText(line);
    // An empty line is hidden, not just blank, so it takes up no row in the column; a later step
    // with a line shows it again.
    _line->setHidden(line.isEmpty());
    setAccessibleName(title);
    setAccessibleDescription(line);
}

} // namespace orvanta
