/*
 * Presents the learner's standing on the navy card: greeting, rank, streak and XP.
 * HeroCard::refresh pulls the values from the controller and pushes them into child widgets that
 * start out empty, so the card says nothing useful until its first call. The streak pill is
 * painted by hand, and its size hint and its painting add up the same widths, which have to stay
 * in step. Colours mixed from the theme are worked out again when the theme changes.
 */
#include "ui/quest/hero_card.h"

#include "app/state/app_controller.h"
#include "core/domain/streak_tracker.h"
#include "ui/components/bar.h"
#include "ui/components/hover_hint.h"
#include "ui/components/label.h"
#include "ui/components/paint.h"
#include "ui/theme/icons.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace orvanta {

namespace {

constexpr int kPillHeight = 36;
constexpr int kPillIcon = 20;
constexpr int kPillPad = 12;      // inside the pill, at its ends
constexpr int kPillGap = 6;       // between an icon and its number
constexpr int kBarHeight = 10;    // the bar to the next rank
constexpr qreal kPillFill = 0.12; // the pill: white over the navy
constexpr qreal kDimmed = 0.45;   // the flame without a streak
constexpr qreal kBarTrack = 0.18; // the bar's track: white over the navy

QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

StreakPill::StreakPill(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("streakPill"));
    // Strong focus accepts both Tab and a click; without a focus policy the keyboard could not
    // reach the hint.
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Attached here as well as in setStreak, so the pill has a hint ("0 streak freezes available")
    // before any streak is set.
    HoverHint::attach(this, hintText());
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

// Stores the numbers and builds the text once, for painting, measuring and the accessible name
// alike. The members are set first because hintText() and sizeHint() read them.
void StreakPill::setStreak(std::int64_t streak, StreakMode mode, std::int64_t freezes) {
    _streak = streak;
    _freezes = freezes;
    // Only exactly 1 takes the singular, so 0 gives "0 days" or "0 weeks".
    const bool one = streak == 1;
    const QString unit = mode == StreakMode::daily
                             ? (one ? QStringLiteral("day") : QStringLiteral("days"))
                             : (one ? QStringLiteral("week") : QStringLiteral("weeks"));
    _streakText = QString::number(streak) + QStringLiteral(" ") + unit;
    setAccessibleName(QStringLiteral("Streak: ") + _streakText);
    // The hint is handed over as finished text, so a new number of freezes means attaching it
    // again.
    HoverHint::attach(this, hintText());
    // The size policy is fixed and the width follows the text. Going from "9 days" to "10 days"
    // needs more room, and the layout asks for the new size only after this call.
    updateGeometry();
    update();
}

QString StreakPill::hintText() const {
    return QString::number(_freezes) + QStringLiteral(" streak freeze") +
           (_freezes == 1 ? QString() : QStringLiteral("s")) + QStringLiteral(" available");
}

// Adds up the same pieces that paintEvent steps through from left to right: padding, icon, gap,
// streak text, space, icon, gap, freezes, padding. A change to one of the two has to be made in
// the other, or the content no longer fits the pill.
QSize StreakPill::sizeHint() const {
    const QFontMetricsF metrics(Theme::instance().font(TypeStyle::labelLarge));
    const qreal width = kPillPad + kPillIcon + kPillGap + metrics.horizontalAdvance(_streakText) +
                        theme::kSpace12 + kPillIcon + kPillGap +
                        metrics.horizontalAdvance(freezesText()) + kPillPad;
    // Rounded up so that a fractional text width is not cut off. The focus margin is added on both
    // sides, and paintEvent takes it off again.
    return {qCeil(width) + 2 * theme::kFocusMargin, kPillHeight + 2 * theme::kFocusMargin};
}

void StreakPill::paintEvent(QPaintEvent*) {
    const ColorRoles& c = Theme::instance().colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pill is drawn inside the focus margin, which leaves the ring room within the widget's
    // own area.
    const QRectF pill = QRectF(rect()).adjusted(theme::kFocusMargin, theme::kFocusMargin,
                                                -theme::kFocusMargin, -theme::kFocusMargin);
    const qreal radius = pill.height() / 2.0;
    paint::roundedFill(painter, pill, radius, theme::withAlpha(c.onBrandNavy, kPillFill));

    const QFont font = Theme::instance().font(TypeStyle::labelLarge);
    const QFontMetricsF metrics(font);
    const qreal iconTop = pill.center().y() - kPillIcon / 2.0;
    // x is the left edge of the next piece; after each piece it moves on by that piece's width and
    // the gap behind it.
    qreal x = pill.left() + kPillPad;
    const QColor flame =
        isLit() ? QColor::fromRgb(theme::kOrange) : theme::withAlpha(c.onBrandNavy, kDimmed);
    theme::paintIcon(painter, QRectF(x, iconTop, kPillIcon, kPillIcon),
                     theme::icon("local_fire_department"), flame);
    x += kPillIcon + kPillGap;
    painter.setFont(font);
    painter.setPen(c.onBrandNavy);
    const qreal streakWidth = metrics.horizontalAdvance(_streakText);
    // One pixel more than measured, so that rounding does not clip the last character. x moves on
    // by the measured width, so the extra pixel does not shift what follows.
    painter.drawText(QRectF(x, pill.top(), streakWidth + 1, pill.height()),
                     Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, _streakText);
    x += streakWidth + theme::kSpace12;
    theme::paintIcon(painter, QRectF(x, iconTop, kPillIcon, kPillIcon), theme::icon("ac_unit"),
                     theme::withAlpha(c.onBrandNavy, 0.85));
    x += kPillIcon + kPillGap;
    painter.drawText(
        QRectF(x, pill.top(), metrics.horizontalAdvance(freezesText()) + 1, pill.height()),
        Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, freezesText());
    if (paint::showsFocusRing(this)) {
        paint::focusRing(painter, pill, radius);
    }
}

HeroCard::HeroCard(QWidget* parent)
    : Card(Card::Kind::filled, parent)
    , _greeting(new Label(QString(), TypeStyle::titleMedium, &ColorRoles::onBrandNavy))
    , _title(wrappedLabel(QString(), TypeStyle::headlineMedium, &ColorRoles::onBrandNavy))
    , _pill(new StreakPill())
    , _bar(new Bar(kBarHeight))
    , _xp(wrappedLabel(QString(), TypeStyle::bodyMedium, &ColorRoles::onBrandNavy))
    , _week(wrappedLabel(QString(), TypeStyle::bodyMedium, &ColorRoles::onBrandNavy)) {
    setObjectName(QStringLiteral("heroCard"));
    setContainerRole(&ColorRoles::brandNavy);
    _greeting->setObjectName(QStringLiteral("heroGreeting"));
    _title->setObjectName(QStringLiteral("heroTitle"));
    _title->setWeight(QFont::Black);
    _bar->setObjectName(QStringLiteral("rankBar"));
    _bar->setAccessibleName(QStringLiteral("Progress to the next rank"));
    _bar->setColor(QColor::fromRgb(theme::kGold));
    _xp->setObjectName(QStringLiteral("heroXp"));
    _week->setObjectName(QStringLiteral("heroWeek"));

    auto* names = new QVBoxLayout();
    names->setSpacing(2);
    names->addWidget(_greeting);
    names->addWidget(_title);
    auto* top = new QHBoxLayout();
    top->setSpacing(theme::kSpace12);
    top->addLayout(names, 1);
    // The pill keeps its own focus margin: its visible edge lines up with the
    // card's padding.
    top->addWidget(_pill, 0, Qt::AlignTop);
    top->setContentsMargins(0, 0, -theme::kFocusMargin, 0);

    QVBoxLayout* column = contentLayout();
    column->setSpacing(theme::kSpace12);
    // Room for the card's focus margin plus the inner padding. The top uses kSpace4 less than the
    // other sides.
    const int pad = theme::kFocusMargin + theme::kSpace24;
    column->setContentsMargins(pad, pad - theme::kSpace4, pad, pad);
    column->addLayout(top);
    column->addWidget(_bar);
    auto* lines = new QVBoxLayout();
    lines->setSpacing(2);
    lines->addWidget(_xp);
    lines->addWidget(_week);
    column->addLayout(lines);
    // The bar gets a finished colour rather than a colour role, so it has to be mixed again from
    // the new theme's colours on each change. Connecting does not run the lambda, hence the same
    // call once more below for the starting theme.
    connect(&Theme::instance(), &Theme::changed, this, [this] {
        _bar->setTrackColor(theme::withAlpha(Theme::instance().colors().onBrandNavy, kBarTrack));
    });
    _bar->setTrackColor(theme::withAlpha(Theme::instance().colors().onBrandNavy, kBarTrack));
}

QString HeroCard::greetingFor(const std::string& name) {
    // Trimming comes first: with a leading space the first section would be empty and a named
    // learner would be greeted as "Marketer". "  Ann Marie " becomes "Ann Marie" and then "Ann".
    const QString trimmed = fromUtf8(name).trimmed();
    const QString first = trimmed.section(QLatin1Char(' '), 0, 0);
    return QStringLiteral("Hi ") + (first.isEmpty() ? QStringLiteral("Marketer") : first);
}

void HeroCard::refresh(const AppController& controller) {
    const UserState& state = controller.state();
    _greeting->setText(greetingFor(state.profile.name));
    // A confirmed Chartered status replaces the rank name in the title only; the bar and the XP
    // line go on following the ranks.
    _title->setText(state.profile.charteredConfirmed ? QStringLiteral("Chartered Marketer")
                                                     : fromUtf8(controller.rank().name));
    const StreakRecord& streak = state.streak;
    _pill->setStreak(controller.streak(), streak.mode, streak.freezes);
    _bar->setValue(controller.rankProgressValue());
    const QString xp = QString::number(state.xp) + QStringLiteral(" XP · ");
    // With 150 XP and the next rank at 400 the line reads "150 XP · 250 XP to " and the rank's
    // name. The difference is not clamped, so it relies on nextRank() giving a rank above the
    // current XP. No next rank means the top is reached.
    if (const std::optional<Rank> next = controller.nextRank()) {
        _xp->setText(xp + QString::number(next->minXp - state.xp) + QStringLiteral(" XP to ") +
                     fromUtf8(next->name));
    } else {
        _xp->setText(xp + QStringLiteral("top rank reached"));
    }
    const bool weekly = streak.mode == StreakMode::weekly;
    _week->setVisible(weekly);
    if (weekly) {
        // Keeps the shown target within the days of a week: a stored 0 reads as 1 and a stored 9
        // as 7. The record itself is not changed.
        const std::int64_t target = std::clamp<std::int64_t>(streak.weeklyTarget, 1, 7);
        // Counts the active days of the week that begins on the Monday of the controller's current
        // time. The count is not capped at the target, so 5 active days against a target of 3 read
        // "5 of 3".
        _week->setText(
            QStringLiteral("This week: ") +
            QString::number(streak::activeDaysInWeek(streak, mondayOf(controller.now()))) +
            QStringLiteral(" of ") + QString::number(target) + QStringLiteral(" study days"));
    } else {
        _week->clear();
    }
}

} // namespace orvanta
