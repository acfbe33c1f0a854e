#include "ui/prove/mock_result_screen.h"

#include "ui/components/bar.h"
#include "ui/components/button.h"
#include "ui/components/card.h"
#include "ui/components/icon_view.h"
#include "ui/components/label.h"
#include "ui/components/page_body.h"
#include "ui/components/section_title.h"
#include "ui/components/top_bar.h"
#include "ui/learn/learn_text.h"
#include "ui/learn/missed_question_card.h"
#include "ui/learn/quiz_screen.h"
#include "ui/learn/study_page.h"
#include "ui/theme/icons.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace orvanta {

namespace {

constexpr int kResultIconSize = 72;

QColor gold() {
    return QColor::fromRgb(theme::kGold);
}

QColor green() {
    return QColor::fromRgb(theme::kGreen);
}

QColor red() {
    return QColor::fromRgb(theme::kRed);
}

// An icon beside a title and an optional line below it, in a card.
Card* iconCard(Icon icon, const QColor& color, const QString& title, const QString& line = {}) {
    auto* card = new Card(Card::Kind::elevated);
    auto* row = new QHBoxLayout();
    row->setSpacing(theme::kSpace16);
    auto* view = new IconView(icon, 28);
    view->setFixedColor(color);
    row->addWidget(view, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    auto* heading = wrappedLabel(title, TypeStyle::titleMedium);
    heading->setObjectName(QStringLiteral("cardTitle"));
    heading->setWeight(QFont::Bold);
    texts->addWidget(heading);
    if (!line.isEmpty()) {
        auto* detail = wrappedLabel(line, TypeStyle::bodyMedium, &ColorRoles::onSurfaceVariant);
        detail->setObjectName(QStringLiteral("cardLine"));
        texts->addWidget(detail);
    }
    row->addLayout(texts, 1);
    card->contentLayout()->addLayout(row);
    return card;
}

} // namespace

MockResultScreen::MockResultScreen(PageContext context, MockExam exam,
                                   OrderedMap<std::int64_t> answers, MockResult result,
                                   Reward reward, QWidget* parent)
    : QWidget(parent)
    , _context(std::move(context))
    , _exam(std::move(exam))
    , _answers(std::move(answers))
    , _result(std::move(result))
    , _reward(std::move(reward))
    , _body(new PageBody(760)) {
    setObjectName(QStringLiteral("mockResultScreen"));
    _body->setObjectName(QStringLiteral("resultBody"));
    learn::layOutStudyPage(*this, new TopBar(QStringLiteral("Your result")), _body,
                           _context.navigator);
    const bool passed = assessment::passed(_result);
    const std::int64_t correct = assessment::correct(_result);
    const std::int64_t total = assessment::total(_result);

    auto* icon = new IconView(theme::icon(passed ? "emoji_events" : "trending_up"), kResultIconSize,
                              &ColorRoles::primary);
    icon->setObjectName(QStringLiteral("resultIcon"));
    if (passed) {
        icon->setFixedColor(gold());
    }
    _body->addSpacing(theme::kSpace8);
    _body->addWidget(icon, 0, Qt::AlignHCenter);
    Label* heading = wrappedLabel(passed ? QStringLiteral("Boss beaten!")
                                         : QStringLiteral("Not yet, but you're closer"),
                                  TypeStyle::headlineSmall);
    heading->setObjectName(QStringLiteral("resultHeading"));
    heading->setWeight(QFont::Bold);
    heading->setAlignment(Qt::AlignHCenter);
    _body->addWidget(heading);
    Label* score = wrappedLabel(learn::number(correct) + QStringLiteral("/") +
                                    learn::number(total) + QStringLiteral(" correct · +") +
                                    learn::number(_reward.xp) + QStringLiteral(" XP"),
                                TypeStyle::titleMedium, &ColorRoles::onSurfaceVariant);
    score->setObjectName(QStringLiteral("resultScore"));
    score->setAlignment(Qt::AlignHCenter);
    _body->addWidget(score);
    _body->addSpacing(theme::kSpace8);

    if (_reward.promotion) {
        Card* promotion = iconCard(theme::icon("military_tech"), gold(),
                                   QStringLiteral("Promoted to ") +
                                       learn::text(_reward.promotion->name) + QStringLiteral("!"));
        promotion->setObjectName(QStringLiteral("promotionCard"));
        _body->addWidget(promotion);
    }
    for (const BadgeDef& badge : _reward.badges) {
        Card* card = iconCard(theme::iconFor(learn::text(badge.icon)), gold(),
                              QStringLiteral("Badge unlocked: ") + learn::text(badge.name),
                              learn::text(badge.description));
        card->setObjectName(QStringLiteral("badgeCard"));
        _body->addWidget(card);
    }
    for (const std::string& line : _reward.tierUps) {
        auto* row = new QHBoxLayout();
        row->setContentsMargins(theme::kFocusMargin + theme::kSpace4, 0, theme::kFocusMargin, 0);
        row->setSpacing(theme::kSpace12);
        auto* rising = new IconView(theme::icon("trending_up"), 20);
        rising->setFixedColor(green());
        row->addWidget(rising, 0, Qt::AlignVCenter);
        auto* text = wrappedLabel(learn::text(line), TypeStyle::bodyMedium);
        text->setObjectName(QStringLiteral("tierUpLine"));
        row->addWidget(text, 1);
        _body->addLayout(row);
    }

    for (const SectionResult& section : _result.sections) {
        const bool sectionPassed = assessment::passed(section);
        auto* card = new Card(Card::Kind::elevated);
        card->setObjectName(QStringLiteral("sectionCard"));
        auto* row = new QHBoxLayout();
        row->setSpacing(theme::kSpace12);
        auto* mark = new IconView(theme::icon(sectionPassed ? "check_circle" : "cancel"));
        mark->setObjectName(QStringLiteral("sectionMark"));
        mark->setFixedColor(sectionPassed ? green() : red());
        row->addWidget(mark, 0, Qt::AlignVCenter);
        auto* texts = new QVBoxLayout();
        texts->setSpacing(theme::kSpace8);
        auto* title = wrappedLabel(learn::text(section.title), TypeStyle::titleSmall);
        title->setObjectName(QStringLiteral("sectionTitle"));
        texts->addWidget(title);
        auto* bar = new Bar(8);
        bar->setObjectName(QStringLiteral("sectionBar"));
        bar->setColor(sectionPassed ? green() : red());
        bar->setValue(section.total == 0 ? 0.0
                                         : static_cast<qreal>(section.correct) /
                                               static_cast<qreal>(section.total));
        texts->addWidget(bar);
        row->addLayout(texts, 1);
        auto* count = new Label(learn::number(section.correct) + QStringLiteral("/") +
                                    learn::number(section.total),
                                TypeStyle::titleMedium);
        count->setObjectName(QStringLiteral("sectionCount"));
        row->addWidget(count, 0, Qt::AlignVCenter);
        card->contentLayout()->addLayout(row);
        _body->addWidget(card);
    }

    const QString note =
        _result.kind == MockKind::module
            ? QStringLiteral("CIM grade bands: Pass 60%, Merit 70%, Distinction 80%. Your "
                             "grade: ") +
                  learn::text(assessment::gradeBand(assessment::score(_result))) +
                  QStringLiteral(".")
            : QStringLiteral("Each section needs ") +
                  learn::percentText(assessment::kMockPassMark) +
                  QStringLiteral(" to pass (practice setting).");
    Label* noteLabel = wrappedLabel(note, TypeStyle::bodySmall, &ColorRoles::onSurfaceVariant);
    noteLabel->setObjectName(QStringLiteral("resultNote"));
    noteLabel->setContentsMargins(theme::kFocusMargin, 0, theme::kFocusMargin, 0);
    _body->addWidget(noteLabel);

    for (const Question& question : _exam.allQuestions()) {
        const std::int64_t* chosen = _answers.find(question.id);
        if (chosen == nullptr || *chosen != question.answer) {
            _missed.push_back(question);
        }
    }
    if (!_missed.empty()) {
        auto* title = new SectionTitle(QStringLiteral("Review what you missed"));
        title->setObjectName(QStringLiteral("missedTitle"));
        _body->addWidget(title);
        for (const Question& question : _missed) {
            const std::int64_t* chosen = _answers.find(question.id);
            auto* card = new MissedQuestionCard(question, chosen != nullptr ? std::optional(*chosen)
                                                                            : std::nullopt);
            _body->addWidget(card);
        }
        auto* practise =
            new Button(Button::Kind::outlined, QStringLiteral("Practise the ones you missed"));
        practise->setObjectName(QStringLiteral("practiseMissed"));
        practise->setIcon(theme::icon("replay"));
        connect(practise, &QAbstractButton::clicked, this, &MockResultScreen::practiseMissed);
        _body->addWidget(practise, 0, Qt::AlignLeft);
    }

    _body->addSpacing(theme::kSpace8);
    auto* done = new Button(Button::Kind::filled, QStringLiteral("Done"));
    done->setObjectName(QStringLiteral("doneButton"));
    connect(done, &QAbstractButton::clicked, this, [this] { _context.navigator.pop(this); });
    _body->addWidget(done, 0, Qt::AlignHCenter);
    done->setFocus();
}

void MockResultScreen::practiseMissed() {
    if (_missed.empty()) {
        return;
    }
    _context.navigator.replace(
        this, new QuizScreen(_context, QStringLiteral("Retry missed questions"), _missed));
}

} // namespace orvanta
