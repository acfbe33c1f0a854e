/*
 * Lays out the Quest tab and keeps it current. QuestScreen builds its cards once, and each change
 * reported through the page context runs _refresh, which reads the controller and passes fresh
 * values down; the cards update in place, so what the learner has opened stays open. Actions go
 * the other way: the review button pushes a quiz page and a click on the CPD card switches tabs.
 * The two cards in the middle sit in a pair that changes between a row and a column with the
 * width.
 */
#include "ui/quest/quest_screen.h"

#include "app/state/app_controller.h"
#include "core/domain/cpd.h"
#include "ui/components/button.h"
#include "ui/components/icon_view.h"
#include "ui/components/label.h"
#include "ui/components/page_body.h"
#include "ui/components/progress_ring.h"
#include "ui/components/section_title.h"
#include "ui/learn/quiz_screen.h"
#include "ui/quest/chapter_card.h"
#include "ui/quest/hero_card.h"
#include "ui/theme/icons.h"

#include <QBoxLayout>
#include <QResizeEvent>

namespace orvanta {

namespace {

// The bare number goes to selectTab, so it has to follow any change in the shell's tab order.
constexpr int kLogTab = 2; // the home shell's "Log" tab
constexpr int kRingSize = 76;
constexpr qreal kRingStroke = 9;
constexpr int kStepIcon = 24;

QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Each hour figure on the CPD card goes through this one formatter, so they all read alike.
QString hours(double value) {
    return fromUtf8(cpd::_fmt(value));
}

Label* cardHeading(const QString& text) {
    auto* heading = new Label(text, TypeStyle::titleMedium);
    heading->setWeight(QFont::Bold);
    return heading;
}

} // namespace

// The text and the button label stay empty until setDue. The card does not act on the button
// itself: QuestScreen connects to it through startButton().
ReviewCard::ReviewCard(QWidget* parent)
    : Card(Card::Kind::elevated, parent)
    , _text(wrappedLabel(QString(), TypeStyle::bodyMedium, &ColorRoles::onSurfaceVariant))
    , _start(new Button(Button::Kind::filled, QString())) {
    setObjectName(QStringLiteral("reviewCard"));
    auto* bolt = new IconView(theme::icon("bolt"), theme::kIconSize);
    bolt->setFixedColor(QColor::fromRgb(theme::kGold));
    auto* heading = new QHBoxLayout();
    heading->setSpacing(theme::kSpace8);
    heading->addWidget(bolt);
    heading->addWidget(cardHeading(QStringLiteral("Daily review")), 1);
    _text->setObjectName(QStringLiteral("reviewText"));
    _start->setObjectName(QStringLiteral("startReview"));
    _start->setIcon(theme::icon("play_arrow"));
    QVBoxLayout* column = contentLayout();
    column->addLayout(heading);
    column->addWidget(_text);
    // Takes up spare height, so the button stays at the bottom when the card is stretched to match
    // a taller neighbour.
    column->addStretch(1);
    column->addSpacing(theme::kSpace4);
    // The button keeps its focus margin: its visible edge lines up with the text.
    auto* buttonRow = new QHBoxLayout();
    buttonRow->setContentsMargins(-theme::kFocusMargin, 0, 0, -theme::kFocusMargin);
    buttonRow->addWidget(_start);
    buttonRow->addStretch(1);
    column->addLayout(buttonRow);
}

// Words the offer for the number of due questions: 0 offers a fresh session, 1 gives "1 question
// is due" and 2 gives "2 questions are due". The button stays usable at 0.
void ReviewCard::setDue(std::int64_t due) {
    if (due == 0) {
        _text->setText(QStringLiteral("Nothing due. Start a fresh mixed session."));
        _start->setText(QStringLiteral("Start session"));
    } else {
        _text->setText(
            QString::number(due) + QStringLiteral(" ") +
            (due == 1 ? QStringLiteral("question is") : QStringLiteral("questions are")) +
            QStringLiteral(" due. Reviewing at the right moment locks knowledge in."));
        _start->setText(QStringLiteral("Start review"));
    }
    // Taken from the label just set, so both branches keep the spoken and the visible text the
    // same.
    _start->setAccessibleName(_start->text());
    // The two labels differ in width, so the layout has to ask the button for its size again.
    _start->updateGeometry();
}

CpdCard::CpdCard(QWidget* parent)
    : Card(Card::Kind::elevated, parent)
    , _ring(new ProgressRing(kRingSize, kRingStroke))
    , _hours(new Label(QString(), TypeStyle::titleMedium))
    , _text(wrappedLabel(QString(), TypeStyle::bodyMedium, &ColorRoles::onSurfaceVariant)) {
    setObjectName(QStringLiteral("cpdCard"));
    setClickable(true);
    setAccessibleName(QStringLiteral("CPD this year"));
    _ring->setObjectName(QStringLiteral("cpdRing"));
    // Pins the ring to its own preferred size, so the row cannot stretch or squeeze it and the
    // text column gets the rest.
    _ring->setFixedSize(_ring->sizeHint());
    _hours->setObjectName(QStringLiteral("cpdHours"));
    _hours->setWeight(QFont::Bold);
    _hours->setAlignment(Qt::AlignCenter);
    _ring->setChild(_hours);
    _text->setObjectName(QStringLiteral("cpdText"));
    auto* texts = new QVBoxLayout();
    texts->setSpacing(theme::kSpace4);
    texts->addWidget(cardHeading(QStringLiteral("CPD this year")));
    texts->addWidget(_text);
    texts->addStretch(1);
    auto* row = new QHBoxLayout();
    row->setSpacing(theme::kSpace16);
    row->addWidget(_ring, 0, Qt::AlignTop);
    row->addLayout(texts, 1);
    contentLayout()->addLayout(row);
    contentLayout()->addStretch(1);
}

// All the hour figures come from one summary taken at the start, so the ring, the number inside it
// and the sentence cannot disagree.
void CpdCard::refresh(const AppController& controller) {
    const CpdYearSummary summary = controller.cpdSummary();
    const bool complete = summary.complete();
    _ring->setValue(summary.progress());
    _ring->setColor(QColor::fromRgb(complete ? theme::kGreen : theme::kGold));
    _hours->setText(hours(summary.countedHours()));
    if (complete) {
        _text->setText(QStringLiteral("Complete! Submit by the end of your renewal month."));
    } else {
        // The first figure is the hours still missing, not those counted; the counted hours stand
        // inside the ring.
        _text->setText(hours(summary.hoursRemaining()) + QStringLiteral(" of ") +
                       hours(summary.rules.annualHours) + QStringLiteral(" hrs to go · ") +
                       QString::number(controller.daysToDeadline()) +
                       QStringLiteral(" days to deadline"));
    }
    // Put together from the two labels, so it has to come after both have their new text.
    setAccessibleDescription(_hours->text() + QStringLiteral(" hours counted. ") + _text->text());
}

PathCard::PathCard(QWidget* parent)
    : Card(Card::Kind::elevated, parent)
    , _rows(new QVBoxLayout())
    , _note(wrappedLabel(QString(), TypeStyle::bodySmall, &ColorRoles::onSurfaceVariant)) {
    setObjectName(QStringLiteral("pathCard"));
    _rows->setSpacing(theme::kSpace16);
    _note->setObjectName(QStringLiteral("pathNote"));
    contentLayout()->addLayout(_rows);
    contentLayout()->addSpacing(theme::kSpace8);
    contentLayout()->addWidget(_note);
}

// Replaces all rows when anything in the eligibility changed, rather than matching old steps to
// new ones.
void PathCard::setEligibility(const Eligibility& eligibility) {
    // The second test lets the first call through: an eligibility equal to the default one would
    // otherwise return before any row was built.
    if (eligibility == _eligibility && !_rowWidgets.empty()) {
        return;
    }
    _eligibility = eligibility;
    for (QWidget* row : _rowWidgets) {
        // deleteLater() frees the row only once control is back in the event loop. Hiding it takes
        // it out of the layout right away, so old and new rows never show together.
        row->deleteLater();
        row->hide();
    }
    // The old rows are about to be deleted, so their pointers must not stay in the list for the
    // next call to use.
    _rowWidgets.clear();
    for (const PathStep& step : eligibility.steps) {
        auto* row = new QWidget();
        row->setObjectName(QStringLiteral("pathStep"));
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(theme::kSpace16);
        // Each status creates its own icon, and the icon is used right after the switch, so a new
        // StepStatus value needs a case here.
        IconView* icon = nullptr;
        switch (step.status) {
        case StepStatus::done:
            icon = new IconView(theme::icon("check_circle"), kStepIcon);
            icon->setFixedColor(QColor::fromRgb(theme::kGreen));
            break;
        case StepStatus::inProgress:
            icon = new IconView(theme::icon("timelapse"), kStepIcon);
            icon->setFixedColor(QColor::fromRgb(theme::kGold));
            break;
        case StepStatus::todo:
            icon = new IconView(theme::icon("radio_button_unchecked"), kStepIcon,
                                &ColorRoles::outline);
            break;
        }
        layout->addWidget(icon, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout();
        texts->setSpacing(2);
        auto* title = wrappedLabel(fromUtf8(step.title), TypeStyle::titleSmall);
        title->setObjectName(QStringLiteral("stepTitle"));
        auto* detail = wrappedLabel(fromUtf8(step.detail), TypeStyle::bodyMedium,
                                    &ColorRoles::onSurfaceVariant);
        detail->setObjectName(QStringLiteral("stepDetail"));
        texts->addWidget(title);
        texts->addWidget(detail);
        layout->addLayout(texts, 1);
        _rows->addWidget(row);
        _rowWidgets.push_back(row);
    }
    _note->setText(fromUtf8(eligibility.note));
}

// Reads the stored steps rather than the labels, so it is empty until setEligibility has been
// given some.
QStringList PathCard::details() const {
    QStringList found;
    for (const PathStep& step : _eligibility.steps) {
        found << fromUtf8(step.detail);
    }
    return found;
}

// Starts stacked, in line with _sideBySide being false, so the first resize above the limit is
// seen as a change.
CardPair::CardPair(QWidget* first, QWidget* second, QWidget* parent)
    : QWidget(parent)
    , _layout(new QBoxLayout(QBoxLayout::TopToBottom, this)) {
    setObjectName(QStringLiteral("cardPair"));
    _layout->setContentsMargins(0, 0, 0, 0);
    // Cards keep room for their focus ring: the visible gap is this spacing
    // plus both margins.
    _layout->setSpacing(theme::kSpace12 - 2 * theme::kFocusMargin);
    // Equal stretch factors share the space evenly, which gives equal widths side by side.
    _layout->addWidget(first, 1);
    _layout->addWidget(second, 1);
}

void CardPair::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The limit itself still stacks: 640 gives a column and 641 a row.
    const bool sideBySide = event->size().width() > kSideBySideAbove;
    // Acts only when the limit is crossed. Resizing from 700 to 800 leaves the layout alone and
    // avoids a needless updateGeometry().
    if (sideBySide != _sideBySide) {
        _arrange(sideBySide);
    }
}

void CardPair::_arrange(bool sideBySide) {
    _sideBySide = sideBySide;
    _layout->setDirection(sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    updateGeometry();
}

// The context is moved into _context, so the body has to use the member; the parameter is spent by
// then. The chapter column stays empty here, as _refresh creates its cards when it knows how many
// there are.
QuestScreen::QuestScreen(PageContext context, QWidget* parent)
    : QWidget(parent)
    , _context(std::move(context))
    , _body(new PageBody(900))
    , _hero(new HeroCard())
    , _review(new ReviewCard())
    , _cpd(new CpdCard())
    , _chapterCount(new Label(QString(), TypeStyle::labelLarge, &ColorRoles::onSurfaceVariant))
    , _chapterColumn(new QVBoxLayout())
    , _path(new PathCard()) {
    setObjectName(QStringLiteral("questScreen"));
    _body->setObjectName(QStringLiteral("questBody"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_body);

    _body->addWidget(_hero);
    _body->addWidget(new CardPair(_review, _cpd));
    _chapterCount->setObjectName(QStringLiteral("chapterCount"));
    auto* quest = new SectionTitle(QStringLiteral("The Chartered Quest"), _chapterCount);
    quest->setObjectName(QStringLiteral("questTitle"));
    _body->addWidget(quest);
    _chapterColumn->setSpacing(theme::kSpace8 - 2 * theme::kFocusMargin);
    _body->addLayout(_chapterColumn);
    auto* path = new SectionTitle(QStringLiteral("Your path to CMktr"));
    path->setObjectName(QStringLiteral("pathTitle"));
    _body->addWidget(path);
    _body->addWidget(_path);

    connect(_review->startButton(), &QAbstractButton::clicked, this, &QuestScreen::startReview);
    connect(_cpd, &Card::clicked, this, [this] {
        // selectTab may be unset; a click then does nothing instead of calling an empty function.
        if (_context.selectTab) {
            _context.selectTab(kLogTab);
        }
    });
    // Comes last because _refresh uses the widgets and layouts set up above.
    _context.follow(this, [this] { _refresh(); });
}

// The session is built at the moment of opening, so it reflects what the controller holds then,
// not what the card showed at the last refresh.
void QuestScreen::startReview() {
    _context.navigator.push(new QuizScreen(_context, QStringLiteral("Daily review"),
                                           _context.controller.buildReviewSession()));
}

// Reads everything again on each change and leaves it to the cards to skip what stayed the same.
void QuestScreen::_refresh() {
    const AppController& controller = _context.controller;
    _hero->refresh(controller);
    _review->setDue(controller.dueCount());
    _cpd->refresh(controller);

    const std::vector<Chapter> chapters = controller.chapters();
    const std::size_t active = controller.activeChapter();
    // activeChapter() is an index from 0 and the learner sees numbers from 1: index 1 among 4
    // chapters gives "Chapter 2 of 4".
    _chapterCount->setText(QStringLiteral("Chapter ") + QString::number(active + 1) +
                           QStringLiteral(" of ") + QString::number(chapters.size()));
    // Adds only the missing cards: with 3 cards and 5 chapters two are created. Existing cards are
    // used again, which keeps them open or closed as the learner left them.
    while (_chapters.size() < chapters.size()) {
        auto* card = new ChapterCard();
        _chapterColumn->addWidget(card);
        _chapters.push_back(card);
    }
    // Cards beyond the chapter list are hidden rather than deleted, and are there again if the
    // list grows. They keep their last chapter meanwhile, so the inner test also guards the access
    // to chapters[i].
    for (std::size_t i = 0; i < _chapters.size(); ++i) {
        _chapters[i]->setVisible(i < chapters.size());
        if (i < chapters.size()) {
            // The active card is found by the chapter's own number, not by its place in the list,
            // so this relies on numbers that count from 1 in step with the index.
            _chapters[i]->setChapter(chapters[i],
                                     chapters[i].number == static_cast<std::int64_t>(active) + 1);
        }
    }
    _path->setEligibility(controller.eligibility());
}

} // namespace orvanta
