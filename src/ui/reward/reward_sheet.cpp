/*
 * Builds the sheet that celebrates a reward and lets a coroutine wait until it is gone. The
 * constructor turns the reward into widgets once, from the main icon down to the Continue button,
 * and keeps no copy, so a sheet serves a single reward. showReward opens such a sheet and ties its
 * end to a promise, whether the sheet finishes normally or is destroyed while open. Code that
 * awaits it goes on after either.
 */
#include "ui/reward/reward_sheet.h"

#include "core/domain/game.h"
#include "ui/components/button.h"
#include "ui/components/icon_view.h"
#include "ui/components/label.h"
#include "ui/components/realm_color.h"
#include "ui/theme/icons.h"

#include <QFuture>
#include <QHBoxLayout>
#include <QPointer>
#include <QPromise>
#include <QVBoxLayout>

#include <QCoroFuture>

#include <memory>

namespace orvanta {

namespace {

constexpr int kHeroIconSize = 48;
constexpr int kBadgeIconSize = 32;

QString fromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

// An icon at the start of a row and text beside it, the icon centred on the
// first line.
QHBoxLayout* iconRow(IconView* icon, QLayout* text) {
    auto* row = new QHBoxLayout();
    row->setSpacing(theme::kSpace12);
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addLayout(text, 1);
    return row;
}

} // namespace

// Promotion, tier-ups and badges are each optional: a plain reward shows just the icon, the title,
// the XP and the button.
RewardSheet::RewardSheet(QWidget* host, const Reward& reward, const QString& title)
    : BottomSheet(host) {
    setObjectName(QStringLiteral("rewardSheet"));
    QVBoxLayout* content = contentLayout();
    content->setSpacing(theme::kSpace12);

    const QColor gold = QColor::fromRgb(theme::kGold);
    // The promotion is an optional value: its presence chooses the icon here and guards the access
    // to its name further down.
    auto* hero = new IconView(theme::icon(reward.promotion ? "workspace_premium" : "auto_awesome"),
                              kHeroIconSize);
    hero->setObjectName(QStringLiteral("rewardIcon"));
    theme::followGraphicTone(*hero, gold);
    content->addWidget(hero, 0, Qt::AlignHCenter);

    auto* heading = wrappedLabel(title, TypeStyle::headlineSmall);
    heading->setObjectName(QStringLiteral("rewardTitle"));
    heading->setWeight(QFont::Black);
    heading->setAlignment(Qt::AlignHCenter);
    content->addWidget(heading);

    auto* xp = new Label(QStringLiteral("+%1 XP").arg(reward.xp), TypeStyle::titleLarge,
                         &ColorRoles::goldText);
    xp->setObjectName(QStringLiteral("rewardXp"));
    xp->setWeight(QFont::Bold);
    xp->setAlignment(Qt::AlignHCenter);
    content->addWidget(xp);

    if (reward.promotion) {
        auto* promoted = wrappedLabel(QStringLiteral("Promoted to ") +
                                          fromUtf8(reward.promotion->name) + QStringLiteral("!"),
                                      TypeStyle::titleMedium);
        promoted->setObjectName(QStringLiteral("rewardPromotion"));
        promoted->setAlignment(Qt::AlignHCenter);
        content->addWidget(promoted);
    }

    auto* rows = new QVBoxLayout();
    rows->setSpacing(theme::kSpace12);
    rows->setContentsMargins(0, theme::kSpace4, 0, theme::kSpace4);
    for (const std::string& tierUp : reward.tierUps) {
        auto* icon = new IconView(theme::icon("trending_up"), theme::kIconSize);
        theme::followTextTone(*icon, QColor::fromRgb(theme::kGreen));
        // Tier and badge texts start at the same place.
        icon->setFixedWidth(kBadgeIconSize);
        auto* text = new QVBoxLayout();
        auto* line = wrappedLabel(fromUtf8(tierUp), TypeStyle::bodyLarge);
        line->setObjectName(QStringLiteral("rewardTierUp"));
        text->addWidget(line);
        rows->addLayout(iconRow(icon, text));
    }
    for (const BadgeDef& badge : reward.badges) {
        auto* icon = new IconView(theme::iconFor(fromUtf8(badge.icon)), kBadgeIconSize);
        icon->setObjectName(QStringLiteral("rewardBadgeIcon"));
        theme::followTextTone(*icon, gold);
        auto* text = new QVBoxLayout();
        text->setSpacing(2);
        auto* line = wrappedLabel(QStringLiteral("Badge unlocked: ") + fromUtf8(badge.name),
                                  TypeStyle::titleSmall);
        line->setObjectName(QStringLiteral("rewardBadge"));
        text->addWidget(line);
        auto* description = wrappedLabel(fromUtf8(badge.description), TypeStyle::bodyMedium,
                                         &ColorRoles::onSurfaceVariant);
        description->setObjectName(QStringLiteral("rewardBadgeDescription"));
        text->addWidget(description);
        rows->addLayout(iconRow(icon, text));
    }
    // Added even with no tier-ups or badges; only its small top and bottom margins take up room
    // then.
    content->addLayout(rows);

    auto* next = new Button(Button::Kind::filled, QStringLiteral("Continue"));
    next->setObjectName(QStringLiteral("rewardContinue"));
    // Passes kContinued to done(), so this way of ending the sheet has its own result value.
    connect(next, &Button::clicked, this, [this] { done(kContinued); });
    content->addSpacing(theme::kSpace8);
    content->addWidget(next, 0, Qt::AlignHCenter);
}

RewardSheet* RewardSheet::openOver(QWidget* host, const Reward& reward, const QString& title) {
    auto* sheet = new RewardSheet(host, reward, title);
    // Naming the class calls Overlay's own open() directly, whatever a derived class may declare
    // under that name.
    sheet->Overlay::open();
    return sheet;
}

// The result only says that the sheet has gone, not how: Continue and any other end look the same
// to the caller.
QCoro::Task<> showReward(QWidget* context, const Reward& reward, const QString& title) {
    // Shared because a QPromise cannot be copied, while the handler below is copied into two
    // connections that may outlast each other.
    auto closed = std::make_shared<QPromise<void>>();
    // The promise is marked as started and its future taken before the sheet exists, so no signal
    // can arrive ahead of them.
    closed->start();
    QFuture<void> waiting = closed->future();
    RewardSheet* sheet = RewardSheet::openOver(context, reward, title);
    // One sheet can send both signals, first finished and later destroyed. The test lets the first
    // one end the wait and makes the second do nothing.
    const auto end = [closed] {
        if (!closed->future().isFinished()) {
            closed->finish();
        }
    };
    QObject::connect(sheet, &Overlay::finished, sheet, end);
    // The window may close with the sheet still open: its end ends the wait too.
    QObject::connect(sheet, &QObject::destroyed, sheet, end);
    // The reference parameters are read only above this point. Once suspended, the coroutine uses
    // none of them again, so it does not matter here if the context goes away with the sheet.
    co_await waiting;
}

} // namespace orvanta
