/*
 * Shows one skill's lesson and handles the two ways on from it. Practice opens a quiz on top, so
 * the lesson stays underneath. Completing records the lesson with the time spent, waits for the
 * reward dialog without blocking the event loop, and then puts a check quiz in the lesson's place,
 * provided the page is still on top. The page stores the skill's id and looks the skill up when it
 * needs it.
 */
#include "ui/learn/lesson_screen.h"

#include "app/state/app_controller.h"
#include "core/data/content_pack.h"
#include "ui/components/button.h"
#include "ui/components/card.h"
#include "ui/components/icon_view.h"
#include "ui/components/label.h"
#include "ui/components/page_body.h"
#include "ui/components/realm_color.h"
#include "ui/components/top_bar.h"
#include "ui/learn/learn_text.h"
#include "ui/learn/quiz_screen.h"
#include "ui/learn/study_page.h"
#include "ui/theme/icons.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <stdexcept>

namespace orvanta {

namespace {

// Used both for the card's tint and for the tone of its ticks; the two must agree, since the tone
// is worked out against the tinted background.
constexpr qreal kKeyPointsTint = 0.08;

// Throws for an unknown id, so a page for a missing skill fails while it is being built. The
// reference points into the controller's content.
const Skill& findSkill(const AppController& controller, const std::string& skillId) {
    const Skill* skill = controller.content().skill(skillId);
    if (skill == nullptr) {
        throw std::out_of_range("no skill " + skillId);
    }
    return *skill;
}

// Takes raw content text and makes it wrap and selectable by mouse, so the title, body, key points
// and example all behave alike.
Label* paragraph(const std::string& text, TypeStyle style = TypeStyle::bodyLarge) {
    Label* label = wrappedLabel(learn::text(text), style);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// An icon beside wrapped text, the icon on the first line.
QHBoxLayout* iconRow(IconView* icon, QWidget* text) {
    auto* row = new QHBoxLayout();
    row->setSpacing(theme::kSpace12);
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(text, 1);
    return row;
}

} // namespace

// The initializers rely on the order in which the members are declared: _openedAt reads the
// stopwatch from _context, which therefore has to be declared before it. The top bar starts as
// null because its title needs the skill, which is looked up in the body.
LessonScreen::LessonScreen(PageContext context, std::string skillId, QWidget* parent)
    : QWidget(parent)
    , _context(std::move(context))
    , _skillId(std::move(skillId))
    , _openedAt(_context.stopwatch())
    , _topBar(nullptr)
    , _body(new PageBody(760))
    , _completeButton(
          new Button(Button::Kind::filled, QStringLiteral("Complete lesson and check yourself")))
    , _practise(new Button(Button::Kind::outlined, QStringLiteral("Practise this skill"))) {
    setObjectName(QStringLiteral("lessonScreen"));
    _body->setObjectName(QStringLiteral("lessonBody"));
    const Skill& skill = findSkill(_context.controller, _skillId);
    const Lesson& lesson = skill.lesson;
    const Realm& realm = _context.controller.content().realm(skill.realmId);
    const QColor color = theme::realmColor(realm.color);

    _topBar = new TopBar(learn::text(skill.name));
    learn::layOutStudyPage(*this, _topBar, _body, _context.navigator);

    Label* overline = learn::minutesOverline(realm, lesson.minutes);
    overline->setObjectName(QStringLiteral("lessonOverline"));
    _body->addWidget(overline);
    auto* title = paragraph(lesson.title, TypeStyle::headlineMedium);
    title->setObjectName(QStringLiteral("lessonTitle"));
    _body->addWidget(title);
    _body->addSpacing(theme::kSpace8);
    for (const std::string& text : lesson.body) {
        _body->addWidget(paragraph(text));
    }

    auto* keyPoints = new Card(Card::Kind::filled);
    keyPoints->setObjectName(QStringLiteral("keyPoints"));
    keyPoints->setContainerRole(&ColorRoles::surface);
    keyPoints->setTint(theme::withAlpha(color, kKeyPointsTint));
    auto* keyTitle = new Label(QStringLiteral("Key points"), TypeStyle::titleMedium);
    keyTitle->setWeight(QFont::Bold);
    keyPoints->contentLayout()->addWidget(keyTitle);
    for (const std::string& point : lesson.keyPoints) {
        auto* tick = new IconView(theme::icon("check_circle"), 20);
        // Passes the tint along, as the ticks stand on the tinted card and not on the plain
        // surface.
        theme::followTextTone(*tick, color, kKeyPointsTint);
        keyPoints->contentLayout()->addLayout(
            iconRow(tick, paragraph(point, TypeStyle::bodyMedium)));
    }
    _body->addWidget(keyPoints);

    // Lessons without an example get no card, rather than a heading with nothing below it.
    if (!lesson.example.empty()) {
        auto* example = new Card(Card::Kind::outlined);
        example->setObjectName(QStringLiteral("example"));
        auto* exampleTitle = new Label(QStringLiteral("In practice"), TypeStyle::titleMedium);
        exampleTitle->setWeight(QFont::Bold);
        auto* texts = new QVBoxLayout();
        texts->setSpacing(theme::kSpace4);
        texts->addWidget(exampleTitle);
        texts->addWidget(paragraph(lesson.example, TypeStyle::bodyMedium));
        auto* row = new QHBoxLayout();
        row->setSpacing(theme::kSpace12);
        row->addWidget(new IconView(theme::icon("storefront"), 24, &ColorRoles::primary), 0,
                       Qt::AlignTop);
        // Takes the spare width, so the text wraps beside the icon, which stays at the top.
        row->addLayout(texts, 1);
        example->contentLayout()->addLayout(row);
        _body->addWidget(example);
    }

    _body->addSpacing(theme::kSpace8);
    _completeButton->setObjectName(QStringLiteral("completeLessonButton"));
    _completeButton->setIcon(theme::icon("done_all"));
    connect(_completeButton, &QAbstractButton::clicked, this, &LessonScreen::_complete);
    _practise->setObjectName(QStringLiteral("practiseSkillButton"));
    _practise->setIcon(theme::icon("replay"));
    connect(_practise, &QAbstractButton::clicked, this, &LessonScreen::openPractice);
    _body->addWidget(_completeButton, 0, Qt::AlignLeft);
    _body->addWidget(_practise, 0, Qt::AlignLeft);
}

// Pushes the quiz instead of replacing the page, so going back returns to the lesson. Practice
// does not mark the lesson as completed.
void LessonScreen::openPractice() {
    const Skill& skill = findSkill(_context.controller, _skillId);
    _context.navigator.push(new QuizScreen(_context,
                                           learn::text(skill.name) + QStringLiteral(" practice"),
                                           _context.controller.practiceSkill(_skillId)));
}

void LessonScreen::_complete() {
    // The button stays enabled while the reward shows, so this keeps a second click from recording
    // the lesson twice and opening a second dialog.
    if (_completing) {
        return;
    }
    _completing = true;
    // The time is read before the dialog opens, so looking at the reward does not count. A page
    // opened at 2 s and completed at 95 s on the stopwatch reports 93 s.
    const Reward reward =
        _context.controller.completeLesson(_skillId, _context.stopwatch() - _openedAt);
    // The call returns at once and the lambda runs when the dialog has closed. With this page as
    // context, the lambda is dropped if the page is destroyed first, so it never touches a dead
    // object.
    QCoro::connect(_context.showReward(this, reward, QStringLiteral("Lesson complete")), this,
                   [this] {
                       // Cleared before the check below, so that the button works again if the
                       // page lives on without being replaced.
                       _completing = false;
                       // The learner may have left the lesson while the reward showed.
                       if (_context.navigator.top() != this) {
                           // Replacing now would bring up a quiz the learner has moved away from.
                           return;
                       }
                       // The quiz takes the lesson's place, so going back from it leads to the
                       // page under the lesson. The questions are asked for here, after the lesson
                       // has been recorded.
                       _context.navigator.replace(
                           this, new QuizScreen(_context, QStringLiteral("Check yourself"),
                                                _context.controller.lessonCheck(_skillId)));
                   });
}

} // namespace orvanta
