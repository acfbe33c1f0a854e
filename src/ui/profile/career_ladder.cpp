/*
 * Builds a column of rank rows once, then restyles it whenever setXp is called. Rows are laid out
 * from the highest rank down but stored by rank index, lowest first, so the index from
 * game::rankIndex addresses them directly. The accessors read back what the rows show and use
 * at(), which throws std::out_of_range for an index past the last rank.
 */
#include "ui/profile/career_ladder.h"

#include "core/domain/game.h"
#include "ui/components/icon_view.h"
#include "ui/components/label.h"
#include "ui/theme/icons.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace orvanta {

namespace {

constexpr int kRowHeight = 40;

} // namespace

CareerLadder::CareerLadder(QWidget* parent)
    : Card(Card::Kind::elevated, parent) {
    setObjectName(QStringLiteral("careerLadder"));
    const auto& ranks = game::ranks();
    _rows.resize(ranks.size());
    contentLayout()->setSpacing(0);
    // Counts down with an unsigned index: the test runs before the decrement, so 8 ranks visit 7
    // to 0 and an empty list does nothing.
    for (std::size_t i = ranks.size(); i-- > 0;) {
        const Rank& rank = ranks[i];
        Row& row = _rows[i];
        // A lock stands in until setXp gives the row its look.
        row.icon = new IconView(theme::icon("lock"));
        row.name =
            new Label(QString::fromUtf8(rank.name.data(), static_cast<qsizetype>(rank.name.size())),
                      TypeStyle::bodyLarge);
        row.name->setObjectName(QStringLiteral("rankName"));
        row.xp = new Label(QString::number(rank.minXp) + QStringLiteral(" XP"),
                           TypeStyle::bodyMedium, &ColorRoles::onSurfaceVariant);
        row.xp->setObjectName(QStringLiteral("rankXp"));
        auto* line = new QWidget();
        line->setObjectName(QStringLiteral("rankRow"));
        line->setMinimumHeight(kRowHeight);
        auto* layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(theme::kSpace16);
        layout->addWidget(row.icon);
        layout->addWidget(row.name, 1);
        layout->addWidget(row.xp);
        contentLayout()->addWidget(line);
    }
}

void CareerLadder::setXp(std::int64_t xp) {
    const std::size_t current = game::rankIndex(xp);
    for (std::size_t i = 0; i < _rows.size(); ++i) {
        Row& row = _rows[i];
        // With `current` at 2, rows 0 and 1 are passed, 2 is current and 3 upwards are locked.
        row.look = i == current ? Look::current : i < current ? Look::passed : Look::locked;
        // Each case sets icon, colour and weight, because a row may come from another look and
        // nothing of that one may remain.
        switch (row.look) {
        case Look::current:
            row.icon->setIcon(theme::icon("military_tech"));
            row.icon->setFixedColor(QColor::fromRgb(theme::kGold));
            row.name->setWeight(QFont::Black);
            break;
        case Look::passed:
            row.icon->setIcon(theme::icon("military_tech"));
            row.icon->setFixedColor(QColor::fromRgb(theme::kGreen));
            row.name->setWeight(QFont::Normal);
            break;
        case Look::locked:
            row.icon->setIcon(theme::icon("lock"));
            row.icon->setColorRole(&ColorRoles::outline);
            row.name->setWeight(QFont::Normal);
            break;
        }
        row.name->setColorRole(row.look == Look::locked ? &ColorRoles::onSurfaceVariant
                                                        : &ColorRoles::onSurface);
    }
}

CareerLadder::Look CareerLadder::look(std::size_t rank) const {
    return _rows.at(rank).look;
}

QString CareerLadder::name(std::size_t rank) const {
    return _rows.at(rank).name->text();
}

QString CareerLadder::threshold(std::size_t rank) const {
    return _rows.at(rank).xp->text();
}

bool CareerLadder::isHeavy(std::size_t rank) const {
    // setXp uses Black for the current rank and Normal for the others, so Bold serves as a cut
    // between them.
    return _rows.at(rank).name->font().weight() >= QFont::Bold;
}

} // namespace orvanta
