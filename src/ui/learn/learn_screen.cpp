/*
 * Builds the tab that lists the realms and modules of the content as clickable cards and offers a
 * way back to the last studied skill. The screen fills one grid for the realms and, if there are
 * tracks, a second one, and keeps the cards of both in a single list. On a change it updates the
 * texts and rings in that list in place, so the widgets and their layout survive. Clicks go
 * through the navigator, which opens the next page on top. Each grid chooses its own number of
 * columns from its width.
 */
#include "ui/learn/learn_screen.h"

#include "app/state/app_controller.h"
#include "core/data/content_pack.h"
#include "core/domain/mastery.h"
#include "core/state/next_step.h"
#include "ui/components/clamped_label.h"
#include "ui/components/icon_view.h"
#include "ui/components/label.h"
#include "ui/components/page_body.h"
#include "ui/components/progress_ring.h"
#include "ui/components/realm_color.h"
#include "ui/components/section_title.h"
#include "ui/learn/learn_text.h"
#include "ui/learn/lesson_screen.h"
#include "ui/learn/next_step_card.h"
#include "ui/learn/realm_screen.h"
#include "ui/theme/icons.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace orvanta {

namespace learn {

// Both the conversion to a whole number and its rounding are left to mastery::percent, so the text
// agrees with other users of that function.
QString percentText(double fraction) {
    return QString::number(mastery::percent(fraction)) + QStringLiteral("%");
}

} // namespace learn

// Builds the fixed parts once; the ring's value and the progress text start out empty and are
// filled by refresh() at the end. The card keeps the realm's id, not the reference it was given,
// and looks the realm up again on each refresh.
RealmCard::RealmCard(const Realm& realm, AppController& controller, QWidget* parent)
    : Card(Card::Kind::elevated, parent)
    , _controller(controller)
    , _realmId(realm.id)
    , _ring(new ProgressRing(64, 7))
    , _progress(new Label(QString(), TypeStyle::labelLarge)) {
    setObjectName(QStringLiteral("realmCard"));
    setClickable(true);
    setAccessibleName(learn::text(realm.name));
    // Ignoring the width hint keeps a long name or tagline from making one column wider than the
    // other.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    const QColor color = theme::realmColor(realm.color);
    theme::followGraphicTone(*_ring, color);
    // Pins the ring to its preferred size, so the row's spare width goes to the texts.
    _ring->setFixedSize(_ring->sizeHint());
    auto* icon = new IconView(theme::iconFor(learn::text(realm.icon)), 26);
    theme::followTextTone(*icon, color);
    _ring->setChild(icon);

    auto* name = new Label(learn::text(realm.name), TypeStyle::titleMedium);
    name->setObjectName(QStringLiteral("realmName"));
    name->setWeight(QFont::Bold);
    auto* tagline = new ClampedLabel(learn::text(realm.tagline), 2);
    tagline->setObjectName(QStringLiteral("realmTagline"));
    _progress->setObjectName(QStringLiteral("realmProgress"));
    theme::followTextTone(*_progress, color);

    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    texts->addWidget(name);
    texts->addWidget(tagline);
    texts->addSpacing(2);
    texts->addWidget(_progress);

    auto* row = new QHBoxLayout();
    row->setSpacing(theme::kSpace16);
    row->addWidget(_ring, 0, Qt::AlignVCenter);
    row->addLayout(texts, 1);
    row->addWidget(new IconView(theme::icon("chevron_right")), 0, Qt::AlignVCenter);
    contentLayout()->addLayout(row);
    refresh();
}

// Shows two separate measures: the readiness comes from the controller, while the lesson count is
// taken here from the skills. With three of five lessons done and a readiness of 62%, the text is
// "62% ready · 3/5 lessons".
void RealmCard::refresh() {
    const Realm& realm = _controller.content().realm(_realmId);
    const double readiness = _controller.realmReadiness(_realmId);
    // Counts this realm's own skills that are in the done set, so finished lessons of other realms
    // do not add to it.
    const auto done = std::count_if(realm.skills.begin(), realm.skills.end(), [&](const Skill& s) {
        return _controller.state().lessonsDone.contains(s.id);
    });
    _ring->setValue(readiness);
    _progress->setText(learn::percentText(readiness) + QStringLiteral(" ready · ") +
                       learn::number(done) + QStringLiteral("/") +
                       learn::number(static_cast<std::int64_t>(realm.skills.size())) +
                       QStringLiteral(" lessons"));
}

CardGrid::CardGrid(QWidget* parent)
    : QWidget(parent)
    , _grid(new QGridLayout(this)) {
    setObjectName(QStringLiteral("cardGrid"));
    _grid->setContentsMargins(0, 0, 0, 0);
    // Cards keep room for their focus ring on every side, so the visible gap
    // between two cards is the spacing plus both margins.
    const int spacing = kGap - 2 * theme::kFocusMargin;
    // If the focus margin were 3 px, the spacing would be 12 - 6 = 6 px, and the two margins would
    // bring the visible gap back to 12 px.
    _grid->setHorizontalSpacing(spacing);
    _grid->setVerticalSpacing(spacing);
}

// Lays out all cards again with the current number of columns, so a card can also be added after
// the grid has been sized. The order of the calls is the reading order, row by row.
void CardGrid::addCard(QWidget* card) {
    _cards.push_back(card);
    _place(_columns);
}

void CardGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The limit itself still means one column: 700 px gives one, 701 px gives two.
    const int columns = event->size().width() > kTwoColumnsAbove ? 2 : 1;
    // Placing the cards only when the count changes spares a new layout on each step of a resize,
    // and keeps updateGeometry() from being called again and again.
    if (columns != _columns) {
        _place(columns);
    }
}

void CardGrid::_place(int columns) {
    _columns = columns;
    for (QWidget* card : _cards) {
        // Takes the card out of its old cell without deleting it; otherwise the layout would hold
        // it twice.
        _grid->removeWidget(card);
    }
    for (std::size_t i = 0; i < _cards.size(); ++i) {
        const int at = static_cast<int>(i);
        // Fills row by row: the card at index 3 goes to row 1, column 1 with two columns, and to
        // row 3, column 0 with one.
        _grid->addWidget(_cards[i], at / columns, at % columns);
    }
    // Visits both columns even when one is used, because a stretch left on the empty second column
    // would go on taking half the width.
    for (int column = 0; column < 2; ++column) {
        _grid->setColumnStretch(column, column < columns ? 1 : 0);
    }
    // The grid's height for its width changed with the columns: the page
    // around it must lay out again.
    updateGeometry();
}

// Creates the sections in the order they appear. The module section is added only for content with
// tracks, so its title and intro never stand above an empty grid.
LearnScreen::LearnScreen(PageContext context, QWidget* parent)
    : QWidget(parent)
    , _context(std::move(context))
    , _body(new PageBody(900))
    , _continue(new NextStepCard(QStringLiteral("Continue where you left off"))) {
    setObjectName(QStringLiteral("learnScreen"));
    _body->setObjectName(QStringLiteral("learnBody"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_body);

    const ContentPack& content = _context.controller.content();
    _continue->setObjectName(QStringLiteral("continueCard"));
    connect(_continue, &Card::clicked, this, &LearnScreen::openLastStudied);
    _body->addWidget(_continue);
    _body->addWidget(new SectionTitle(QStringLiteral("Skill tree")));
    // The number of areas is written into this text and not taken from the content, so a change to
    // the set of realms needs a change here too.
    auto* intro = new Label(QStringLiteral("Eight capability areas, aligned to CIM's competency "
                                           "framework. Level each skill from Aware to Expert."),
                            TypeStyle::bodyMedium, &ColorRoles::onSurfaceVariant);
    intro->setWordWrap(true);
    // In line with the visible edges of the cards, which keep a focus margin.
    intro->setContentsMargins(theme::kFocusMargin, 0, theme::kFocusMargin, 0);
    _body->addWidget(intro);
    _addGrid(content.realms())->setObjectName(QStringLiteral("realmGrid"));

    if (!content.tracks().empty()) {
        auto* modules = new SectionTitle(QStringLiteral("CIM Level 4 modules"));
        modules->setObjectName(QStringLiteral("modulesTitle"));
        _body->addWidget(modules);
        auto* modulesIntro = new Label(
            QStringLiteral("Studying the CIM Level 4 Certificate? Practise each module and take "
                           "timed module exams at CIM's real pace and grade bands. Marketing "
                           "Impact is the 20-credit module; check your route's module choices "
                           "with your study centre."),
            TypeStyle::bodyMedium, &ColorRoles::onSurfaceVariant);
        modulesIntro->setWordWrap(true);
        modulesIntro->setContentsMargins(theme::kFocusMargin, 0, theme::kFocusMargin, 0);
        _body->addWidget(modulesIntro);
        _addGrid(content.tracks())->setObjectName(QStringLiteral("moduleGrid"));
    }
    // Comes last, so that _refresh() finds the continue card and the cards of both grids in place.
    _context.follow(this, [this] { _refresh(); });
}

// Returns the grid so that the caller can name it. Realms and tracks share the type Realm, so both
// kinds go through here and get the same click handling.
CardGrid* LearnScreen::_addGrid(const std::vector<Realm>& realms) {
    auto* grid = new CardGrid();
    for (const Realm& realm : realms) {
        auto* card = new RealmCard(realm, _context.controller);
        // Captures a copy of the id, since the click comes long after the loop's reference is
        // gone.
        connect(card, &Card::clicked, this, [this, id = realm.id] { openRealm(id); });
        grid->addCard(card);
        // Joins the cards of both grids in one list for _refresh(); the widgets themselves belong
        // to their grid.
        _cards.push_back(card);
    }
    _body->addWidget(grid);
    return grid;
}

void LearnScreen::openRealm(const std::string& realmId) {
    _context.navigator.push(new RealmScreen(_context, realmId));
}

// Asks for the last skill at the moment of the click instead of remembering what the card showed,
// and does nothing if there is none.
void LearnScreen::openLastStudied() {
    const AppController& controller = _context.controller;
    if (const Skill* skill = learner::lastStudiedSkill(controller.state(), controller.content())) {
        _context.navigator.push(new LessonScreen(_context, skill->id));
    }
}

void LearnScreen::_refresh() {
    const AppController& controller = _context.controller;
    const Skill* last = learner::lastStudiedSkill(controller.state(), controller.content());
    // With nothing studied yet there is no step to show, so the card stays hidden until a later
    // refresh finds a skill.
    _continue->setHidden(last == nullptr);
    if (last != nullptr) {
        const Realm& realm = controller.content().realm(last->realmId);
        const Tier tier = controller.tierOf(last->id);
        // The second text joins the realm's name, the tier's position as a number and the tier's
        // label with dots between them.
        _continue->setStep(theme::icon("history"), learn::text(last->name),
                           learn::text(realm.name) + QStringLiteral(" · ") +
                               learn::number(position(tier)) + QStringLiteral(" · ") +
                               learn::text(label(tier)));
    }
    for (RealmCard* card : _cards) {
        card->refresh();
    }
}

} // namespace orvanta
