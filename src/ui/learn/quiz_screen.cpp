/*
 * Runs a quiz from the first question to the summary inside one stacked widget. For each question
 * _prepare shuffles the options, _showQuestion builds their buttons, _pick records the choice and
 * _showFeedback marks the buttons; _next then moves to the following question or closes the
 * session. _picked and _finished hold the stage reached, and _pick and _next check them first, so
 * clicks and keys can share those methods. _order maps a button's place to the option's index in
 * the question, and _options runs parallel to it. Without questions only a message is built and
 * the question widgets stay null.
 */
#include "ui/learn/quiz_screen.h"

#include "app/state/app_controller.h"
#include "core/state/next_step.h"
#include "ui/components/bar.h"
#include "ui/components/button.h"
#include "ui/components/card.h"
#include "ui/components/expansion_card.h"
#include "ui/components/icon_view.h"
#include "ui/components/label.h"
#include "ui/components/page_body.h"
#include "ui/components/paint.h"
#include "ui/components/progress_ring.h"
#include "ui/components/realm_color.h"
#include "ui/components/section_title.h"
#include "ui/components/state_layer.h"
#include "ui/components/top_bar.h"
#include "ui/learn/learn_text.h"
#include "ui/learn/lesson_screen.h"
#include "ui/learn/missed_question_card.h"
#include "ui/learn/study_page.h"
#include "ui/theme/icons.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace orvanta {

namespace {

// Shared by the feedback card's fill and the tone of its title, which is computed for text on
// exactly this tint; change one without the other and the contrast no longer matches.
constexpr qreal kFeedbackTint = 0.12;
// Share right from which the summary ring turns green instead of gold. It is separate from the
// bounds in toneOf: 7 of 10 gives a green ring but the steady wording.
constexpr double kGoodRatio = 0.7;
constexpr int kSummaryRingSize = 148;
constexpr qreal kSummaryRingStroke = 12;
constexpr int kProgressHeight = 4;
constexpr int kKeyHintSize = 24;

QColor green() {
    return QColor::fromRgb(theme::kGreen);
}

QColor red() {
    return QColor::fromRgb(theme::kRed);
}

// How a finished session reads, from the share of answers right.
enum class Tone { celebrate, steady, encourage };

// Both bounds are inclusive: 4 of 5 is 0.8 and celebrates, 2 of 4 is 0.5 and is steady, 1 of 3
// encourages. The summary line and the reward title both go through here, so they agree.
Tone toneOf(double ratio) {
    if (ratio >= 0.8) {
        return Tone::celebrate;
    }
    return ratio >= 0.5 ? Tone::steady : Tone::encourage;
}

QString rewardTitle(Tone tone, bool caseStudy) {
    switch (tone) {
    case Tone::celebrate:
        return caseStudy ? QStringLiteral("Case study nailed!")
                         : QStringLiteral("Brilliant session!");
    case Tone::steady:
        return caseStudy ? QStringLiteral("Case study complete")
                         : QStringLiteral("Session complete");
    // The last tone leaves the switch, and its wording doubles as the closing return, so every
    // path gives a title.
    case Tone::encourage:
        break;
    }
    return caseStudy ? QStringLiteral("Case study done: keep going")
                     : QStringLiteral("Good effort: keep going");
}

QString summaryLine(Tone tone) {
    switch (tone) {
    case Tone::celebrate:
        return QStringLiteral("Excellent work: you know this well.");
    case Tone::steady:
        return QStringLiteral("Good progress: a little more practice will make it stick.");
    case Tone::encourage:
        break;
    }
    return QStringLiteral("A tough set: go over the ones you missed, then try again.");
}

} // namespace

OptionButton::OptionButton(const QString& text, QWidget* parent)
    : QAbstractButton(parent)
    , _state(new StateLayer(this)) {
    setObjectName(QStringLiteral("optionButton"));
    setText(text);
    setAccessibleName(text);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // The height follows from the width because the text wraps. The policy has to say so as well
    // as hasHeightForWidth, since layouts ask the policy of a plain widget.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(&Theme::instance(), &Theme::changed, this, [this] {
        // A theme change can bring another font or line height, so the wrapped height is asked for
        // again before the repaint.
        updateGeometry();
        update();
    });
    // Options are made when their question comes up.
    _guard.arm();
}

void OptionButton::mousePressEvent(QMouseEvent* event) {
    if (_guard.isEcho(*event)) {
        // The base class never sees a press the guard takes for an echo, so the button does not go
        // down and no click follows.
        event->ignore();
        return;
    }
    QAbstractButton::mousePressEvent(event);
}

void OptionButton::setMark(Mark mark) {
    _mark = mark;
    // A repaint is enough: _textRect keeps room for the mark from the start, so the size does not
    // change.
    update();
}

void OptionButton::setKeyHint(int key) {
    if (_keyHint != key) {
        _keyHint = key;
        // The hint takes width from the text, which may then wrap onto more lines, so the layout
        // has to measure the button again.
        updateGeometry();
        update();
    }
}

// Measuring and painting both use this rectangle. If they worked it out separately, the text could
// wrap differently from the height reserved for it and be cut off.
QRect OptionButton::_textRect(const QRect& button) const {
    const int pad = theme::kFocusMargin + theme::kSpace16;
    const int hint = _keyHint > 0 ? kKeyHintSize + theme::kSpace12 : 0;
    // Room for the mark at the end whether or not it shows, so the text does
    // not re-wrap when the answer is revealed.
    return button.adjusted(pad + hint, pad - 2, -(pad + theme::kIconSize + theme::kSpace12),
                           -(pad - 2));
}

int OptionButton::heightForWidth(int width) const {
    const QRect text = _textRect(QRect(0, 0, width, 1000));
    const QFontMetrics metrics(Theme::instance().font(TypeStyle::bodyLarge));
    // The width is kept at 1 or more, as a very narrow button would leave a negative text width.
    // An empty text still gets the height of one line.
    const int textHeight =
        std::max(metrics
                     .boundingRect(QRect(0, 0, std::max(1, text.width()), 100000), Qt::TextWordWrap,
                                   this->text())
                     .height(),
                 Theme::instance().lineHeight(TypeStyle::bodyLarge));
    return textHeight + 1000 - text.height();
}

QSize OptionButton::sizeHint() const {
    const int width = 480;
    return {width, heightForWidth(width)};
}

QSize OptionButton::minimumSizeHint() const {
    // The height is taken at the minimum width, where the text wraps more, so a narrower hint can
    // well be the taller one.
    return {160, heightForWidth(160)};
}

void OptionButton::paintEvent(QPaintEvent*) {
    const ColorRoles& c = Theme::instance().colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The visible shape is inset by the focus margin, which leaves a band inside the widget for
    // the focus ring.
    const QRectF shape = QRectF(rect()).adjusted(theme::kFocusMargin, theme::kFocusMargin,
                                                 -theme::kFocusMargin, -theme::kFocusMargin);
    const qreal radius = theme::kRadiusMedium;
    // The layers go down in order: surface, tint of the mark, hover or press layer, then the
    // outline, so that no fill covers the border.
    paint::roundedFill(painter, shape, radius, c.surface);
    QColor border = c.outlineVariant;
    qreal borderWidth = 1.0;
    if (_mark == Mark::correct) {
        border = green();
        borderWidth = 2.0;
        paint::roundedFill(painter, shape, radius, theme::withAlpha(green(), 0.06));
    } else if (_mark == Mark::wrong) {
        border = red();
        borderWidth = 2.0;
        paint::roundedFill(painter, shape, radius, theme::withAlpha(red(), 0.06));
    }
    // Answered options are disabled, so they stop reacting to the pointer while their mark stays.
    if (isEnabled()) {
        if (const qreal layer = _state->opacity(); layer > 0.0) {
            paint::roundedFill(painter, shape, radius, theme::withAlpha(c.onSurface, layer));
        }
    }
    paint::roundedOutline(painter, shape, radius, border, borderWidth);
    if (paint::showsFocusRing(this)) {
        paint::focusRing(painter, shape, radius);
    }
    // Answered options are disabled but stay as legible as before: the marks,
    // not greyed text, say which was right.
    const QRect textArea = _textRect(rect());
    if (_keyHint > 0) {
        // The box starts where the text would start without a hint; _textRect moves the text on by
        // the box's size and a gap, so the two do not overlap.
        const QRectF box(shape.left() + theme::kSpace16, shape.center().y() - kKeyHintSize / 2.0,
                         kKeyHintSize, kKeyHintSize);
        paint::roundedOutline(painter, box.adjusted(0.5, 0.5, -0.5, -0.5), theme::kRadiusExtraSmall,
                              c.outline);
        painter.setFont(Theme::instance().font(TypeStyle::labelMedium));
        painter.setPen(c.onSurfaceVariant);
        painter.drawText(box, Qt::AlignCenter, QString::number(_keyHint));
    }
    painter.setFont(Theme::instance().font(TypeStyle::bodyLarge));
    painter.setPen(c.onSurface);
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text());
    if (_mark != Mark::none) {
        // Drawn in the room _textRect leaves free at the end of the text.
        const QRectF mark(textArea.right() + theme::kSpace12,
                          shape.center().y() - theme::kIconSize / 2.0, theme::kIconSize,
                          theme::kIconSize);
        theme::paintIcon(painter, mark,
                         theme::icon(_mark == Mark::correct ? "check_circle" : "cancel"),
                         _mark == Mark::correct ? green() : red());
    }
}

void OptionButton::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !event->isAutoRepeat()) {
        // Enter picks the option like a click. Repeats from a held key are left to the base class,
        // so one long press does not turn into several clicks here.
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

QuizScreen::QuizScreen(PageContext context, QString title, std::vector<Question> questions,
                       std::optional<CaseStudy> caseStudy, QWidget* parent)
    : QWidget(parent)
    , _context(std::move(context))
    , _title(std::move(title))
    , _questions(std::move(questions))
    , _caseStudy(std::move(caseStudy))
    , _random(std::random_device{}())
    , _progress(new Bar(kProgressHeight))
    , _pages(new QStackedWidget()) {
    setObjectName(QStringLiteral("quizScreen"));
    setFocusPolicy(Qt::StrongFocus);
    _progress->setObjectName(QStringLiteral("quizProgress"));
    theme::followGraphicTone(*_progress, QColor::fromRgb(theme::kGold));
    // The title is read from the member, because the parameter of the same meaning has already
    // been moved from.
    learn::layOutStudyPage(*this, new TopBar(_title), _pages, _context.navigator)
        ->insertWidget(1, _progress);

    // Stops before anything that needs a current question: _q would index an empty vector and
    // _updateProgress would divide by zero. _questionPage stays null, which keyPressEvent checks.
    if (_questions.empty()) {
        _progress->hide();
        auto* empty = new QWidget();
        empty->setObjectName(QStringLiteral("quizEmpty"));
        auto* column = new QVBoxLayout(empty);
        auto* message =
            wrappedLabel(QStringLiteral("Nothing to review right now. Come back later!"),
                         TypeStyle::bodyLarge, &ColorRoles::onSurfaceVariant);
        message->setObjectName(QStringLiteral("emptyMessage"));
        message->setAlignment(Qt::AlignCenter);
        column->addWidget(message, 0, Qt::AlignCenter);
        _pages->addWidget(empty);
        return;
    }

    _questionPage = new PageBody(760);
    _questionPage->setObjectName(QStringLiteral("quizQuestion"));
    _heading = new Label(QString(), TypeStyle::labelLarge, &ColorRoles::onSurfaceVariant);
    _heading->setObjectName(QStringLiteral("questionHeading"));
    _heading->setWordWrap(true);
    _questionPage->addWidget(_heading);
    if (_caseStudy) {
        auto* caseCard =
            new ExpansionCard(QStringLiteral("Case: ") + learn::text(_caseStudy->company));
        caseCard->setObjectName(QStringLiteral("caseScenario"));
        // A desktop has no taps: the line says what a click does either way.
        caseCard->setSubtitle(QStringLiteral("Read the scenario again"));
        // The card is also the connection's context, so the captured pointer cannot outlive the
        // card it names.
        connect(caseCard, &ExpansionCard::expandedChanged, caseCard, [card = caseCard](bool open) {
            card->setSubtitle(open ? QStringLiteral("Hide the scenario")
                                   : QStringLiteral("Read the scenario again"));
        });
        caseCard->setIcon(theme::icon("business_center"));
        auto* scenario = new QWidget();
        auto* paragraphs = new QVBoxLayout(scenario);
        paragraphs->setContentsMargins(0, 0, 0, 0);
        for (const std::string& text : _caseStudy->scenario) {
            paragraphs->addWidget(wrappedLabel(learn::text(text), TypeStyle::bodyMedium));
        }
        caseCard->setBody(scenario);
        _questionPage->addWidget(caseCard);
    }
    _stem = wrappedLabel(QString(), TypeStyle::titleMedium);
    _stem->setObjectName(QStringLiteral("questionStem"));
    _questionPage->addWidget(_stem);
    _questionPage->addSpacing(theme::kSpace4);
    _optionColumn = new QVBoxLayout();
    _optionColumn->setSpacing(0);
    _questionPage->addLayout(_optionColumn);

    _feedback = new Card(Card::Kind::filled);
    _feedback->setObjectName(QStringLiteral("feedbackCard"));
    _feedback->setContainerRole(&ColorRoles::surface);
    _feedbackTitle = new Label(QString(), TypeStyle::titleMedium);
    _feedbackTitle->setObjectName(QStringLiteral("feedbackTitle"));
    _feedbackTitle->setWeight(QFont::Bold);
    // The title has a fixed colour computed from the current theme, so it does not follow a change
    // by itself and is worked out again here.
    connect(&Theme::instance(), &Theme::changed, _feedbackTitle, [this] { _toneFeedbackTitle(); });
    _why = wrappedLabel(QString(), TypeStyle::bodyLarge);
    _why->setObjectName(QStringLiteral("whyNot"));
    _explanation = wrappedLabel(QString(), TypeStyle::bodyMedium);
    _explanation->setObjectName(QStringLiteral("explanation"));
    _feedback->contentLayout()->addWidget(_feedbackTitle);
    _feedback->contentLayout()->addWidget(_why);
    _feedback->contentLayout()->addWidget(_explanation);
    _questionPage->addWidget(_feedback);
    _nextButton = new Button(Button::Kind::filled, QString());
    _nextButton->setObjectName(QStringLiteral("nextButton"));
    _nextButton->setIcon(theme::icon("arrow_forward"));
    connect(_nextButton, &QAbstractButton::clicked, this, &QuizScreen::_next);
    _questionPage->addWidget(_nextButton, 0, Qt::AlignLeft);
    _pages->addWidget(_questionPage);

    // The order matters: _showQuestion builds its buttons from the order _prepare has just
    // shuffled.
    _prepare();
    _showQuestion();
}

std::vector<Question> QuizScreen::missedQuestions() const {
    std::vector<Question> missed;
    for (const Miss& miss : _missed) {
        missed.push_back(_questions[miss.question]);
    }
    return missed;
}

// Fills _order with 0, 1, 2 and so on, then shuffles it. With {2, 0, 1} the first button shows
// option 2, and picking it records 2, so the answer check and the stored misses do not depend on
// the display order.
void QuizScreen::_prepare() {
    _order.resize(_q().options.size());
    std::iota(_order.begin(), _order.end(), std::int64_t{0});
    std::shuffle(_order.begin(), _order.end(), _random);
    _shownAt = _context.stopwatch();
    // Clearing the choice opens the question for an answer; until then _pick would turn every
    // choice away.
    _picked.reset();
}

OptionButton* QuizScreen::_option(std::int64_t optionIndex) {
    auto* button =
        new OptionButton(learn::text(_q().options[static_cast<std::size_t>(optionIndex)]));
    // The button carries the option's own index, not its place on screen, so a click needs no
    // lookup in _order.
    connect(button, &QAbstractButton::clicked, this, [this, optionIndex] { _pick(optionIndex); });
    return button;
}

void QuizScreen::_showQuestion() {
    const Question& question = _q();
    const Skill* skill = _context.controller.content().skill(question.skillId);
    _heading->setText(
        QStringLiteral("Question ") + learn::number(static_cast<std::int64_t>(_index + 1)) +
        QStringLiteral(" of ") + learn::number(static_cast<std::int64_t>(_questions.size())) +
        QStringLiteral(" · ") + (skill != nullptr ? learn::text(skill->name) : QString()));
    _stem->setText(learn::text(question.stem));
    for (OptionButton* old : _options) {
        // Hidden at once so the old options leave the column before the new ones are added. The
        // deletion waits for the event loop, as an event from one of them may still be running.
        old->hide();
        old->deleteLater();
    }
    _options.clear();
    for (const std::int64_t optionIndex : _order) {
        OptionButton* button = _option(optionIndex);
        // The button is not in the list yet, so the size is its place: the first gets key 1, the
        // ninth key 9, and from the tenth on 0 means no hint.
        button->setKeyHint(_options.size() < 9 ? static_cast<int>(_options.size()) + 1 : 0);
        _optionColumn->addWidget(button);
        // Shown now rather than when the layout gets round to it, so the
        // focus can move to it below.
        button->show();
        _options.push_back(button);
    }
    _feedback->hide();
    _nextButton->hide();
    _updateProgress();
    _questionPage->verticalScrollBar()->setValue(0);
    // Focus follows the questions: the first option of each new one.
    if (isVisible() && !_options.empty()) {
        // Skipped while the constructor runs, as the page is not visible then.
        _options.front()->setFocus(Qt::OtherFocusReason);
    } else if (isVisible()) {
        setFocus();
    }
}

void QuizScreen::_pick(std::int64_t optionIndex) {
    // One answer per question: a second click or key after the choice must not be recorded,
    // rewarded or counted again.
    if (_picked || _finished) {
        return;
    }
    // The time passed along runs from _prepare to this choice, so reading the feedback is not part
    // of it.
    const AnswerOutcome outcome =
        _context.controller.answer(_q(), optionIndex, _context.stopwatch() - _shownAt);
    _earned.merge(outcome.reward);
    // Set before _showFeedback, which reads it without checking, and before the progress is
    // updated, which counts this question as done.
    _picked = optionIndex;
    if (outcome.correct) {
        ++_correctCount;
    } else {
        // The question is kept by position, which leads back to the full question for the summary
        // and for practising.
        _missed.push_back(Miss{.question = _index, .chosen = optionIndex});
    }
    _showFeedback();
}

void QuizScreen::_showFeedback() {
    const Question& question = _q();
    const bool right = *_picked == question.answer;
    for (std::size_t place = 0; place < _options.size(); ++place) {
        OptionButton* button = _options[place];
        const std::int64_t optionIndex = _order[place];
        // All options are closed, whichever was picked. A right choice leaves one mark; a wrong
        // one leaves two, the tick on the answer and the cross on the choice.
        button->setEnabled(false);
        if (optionIndex == question.answer) {
            button->setMark(OptionButton::Mark::correct);
        } else if (optionIndex == *_picked) {
            button->setMark(OptionButton::Mark::wrong);
        }
    }
    _feedback->setTint(theme::withAlpha(right ? green() : red(), kFeedbackTint));
    _feedbackTitle->setText(right ? QStringLiteral("Correct!") : QStringLiteral("Not quite."));
    _toneFeedbackTitle();
    // A wrong choice is answered first by what is wrong with it, then by the
    // reasoning behind the right one.
    const QString why = right ? QString() : learn::text(question.whyNot(*_picked)).trimmed();
    _why->setText(why);
    // A right choice, or an option with no reason or only blanks, leaves no gap above the
    // explanation.
    _why->setHidden(why.isEmpty());
    _explanation->setText(learn::text(question.explanation));
    _feedback->show();
    _nextButton->setText(_index + 1 < _questions.size() ? QStringLiteral("Next question")
                                                        : QStringLiteral("Finish"));
    _nextButton->show();
    _updateProgress();
    // The focused option has just been disabled, so the focus is handed to the way on.
    _nextButton->setFocus();
    // Once the feedback has its place in the layout, scroll it and the way on
    // into view: a long case question would otherwise hide them below.
    QTimer::singleShot(0, this, [this] {
        if (_questionPage != nullptr && _feedback->isVisible()) {
            // The learner may have moved on before this runs, hence the check above. The button is
            // scrolled to last, so it wins when both do not fit.
            _questionPage->ensureWidgetVisible(_feedback, 0, theme::kSpace16);
            _questionPage->ensureWidgetVisible(_nextButton, 0, theme::kSpace24);
        }
    });
}

void QuizScreen::_toneFeedbackTitle() {
    if (!_picked) {
        return;
    }
    // The heading sits on its own colour's tint: a deeper tone keeps it readable.
    const bool right = *_picked == _q().answer;
    const Theme& current = Theme::instance();
    // The tone depends on the theme's colours and brightness as well as on the result, so it is
    // set both when feedback appears and on a theme change.
    _feedbackTitle->setFixedColor(theme::textTone(right ? green() : red(), current.colors(),
                                                  current.brightness(), kFeedbackTint));
}

void QuizScreen::_updateProgress() {
    // A question counts once it is answered, not once it is left: on the third of ten the bar
    // stands at 2/10 before the choice and 3/10 after it.
    const std::size_t done = _index + (_picked ? 1 : 0);
    _progress->setValue(static_cast<qreal>(done) / static_cast<qreal>(_questions.size()));
}

void QuizScreen::_next() {
    // Moving on needs a choice, and a finished session stays finished, so the case is completed
    // and the reward shown just once.
    if (!_picked || _finished) {
        return;
    }
    if (_index + 1 < _questions.size()) {
        ++_index;
        _prepare();
        _showQuestion();
        return;
    }
    if (_caseStudy) {
        // Has to come before _summary, which prints the XP in _earned; merged later, the case's
        // share would be missing from that line.
        _earned.merge(_context.controller.completeCase(_caseStudy->id, _correctCount));
    }
    _finished = true;
    _summary();
    const double ratio =
        static_cast<double>(_correctCount) / static_cast<double>(_questions.size());
    // The reward is shown over a summary that is already in place, and nothing here waits for it,
    // so the callback is empty.
    QCoro::connect(
        _context.showReward(this, _earned, rewardTitle(toneOf(ratio), _caseStudy.has_value())),
        this, [] {});
}

void QuizScreen::_summary() {
    const double ratio =
        static_cast<double>(_correctCount) / static_cast<double>(_questions.size());
    _summaryPage = new PageBody(760);
    _summaryPage->setObjectName(QStringLiteral("quizSummary"));
    _summaryPage->addSpacing(theme::kSpace24);
    auto* ring = new ProgressRing(kSummaryRingSize, kSummaryRingStroke);
    ring->setObjectName(QStringLiteral("summaryRing"));
    ring->setColor(ratio >= kGoodRatio ? green() : QColor::fromRgb(theme::kGold));
    ring->setValue(ratio);
    auto* percent = new Label(learn::percentText(ratio), TypeStyle::headlineMedium);
    percent->setObjectName(QStringLiteral("summaryPercent"));
    percent->setWeight(QFont::Bold);
    ring->setChild(percent);
    _summaryPage->addWidget(ring, 0, Qt::AlignHCenter);
    _summaryPage->addSpacing(theme::kSpace8);
    Label* tone = wrappedLabel(summaryLine(toneOf(ratio)), TypeStyle::titleLarge);
    tone->setObjectName(QStringLiteral("summaryTone"));
    tone->setWeight(QFont::Bold);
    tone->setAlignment(Qt::AlignHCenter);
    _summaryPage->addWidget(tone);
    auto* count = new Label(learn::number(_correctCount) + QStringLiteral(" of ") +
                                learn::number(static_cast<std::int64_t>(_questions.size())) +
                                QStringLiteral(" correct"),
                            TypeStyle::titleMedium);
    count->setObjectName(QStringLiteral("summaryCount"));
    _summaryPage->addWidget(count, 0, Qt::AlignHCenter);
    auto* xp = new Label(QStringLiteral("+") + learn::number(_earned.xp) + QStringLiteral(" XP"),
                         TypeStyle::titleMedium, &ColorRoles::goldText);
    xp->setObjectName(QStringLiteral("summaryXp"));
    _summaryPage->addWidget(xp, 0, Qt::AlignHCenter);
    Label* note =
        wrappedLabel(_caseStudy ? QStringLiteral("Your answers count towards the skills this case "
                                                 "covers.")
                                : QStringLiteral("Questions you missed will come back sooner in "
                                                 "your daily review."),
                     TypeStyle::bodyMedium, &ColorRoles::onSurfaceVariant);
    note->setObjectName(QStringLiteral("summaryNote"));
    note->setAlignment(Qt::AlignHCenter);
    _summaryPage->addWidget(note);
    _summaryPage->addSpacing(theme::kSpace16);
    // Needs _summaryPage, which it adds to, and creates _done, which is focused at the end.
    _addNextSteps();
    if (!_missed.empty()) {
        auto* title = new SectionTitle(QStringLiteral("Review what you missed"));
        title->setObjectName(QStringLiteral("missedTitle"));
        _summaryPage->addWidget(title);
        for (const Miss& miss : _missed) {
            // The choice made goes along, so the card can show the learner's answer beside the
            // right one.
            auto* card = new MissedQuestionCard(_questions[miss.question], miss.chosen);
            _summaryPage->addWidget(card);
        }
    }
    _pages->addWidget(_summaryPage);
    _pages->setCurrentWidget(_summaryPage);
    _progress->setValue(1.0);
    // Comes after the page switch, so the button is on the current page when it takes the focus.
    _done->setFocus();
}

void QuizScreen::_addNextSteps() {
    if (!_missed.empty()) {
        auto* practise =
            new Button(Button::Kind::outlined, QStringLiteral("Practise the ones you missed"));
        practise->setObjectName(QStringLiteral("practiseMissed"));
        practise->setIcon(theme::icon("replay"));
        connect(practise, &QAbstractButton::clicked, this, &QuizScreen::practiseMissed);
        _summaryPage->addWidget(practise, 0, Qt::AlignHCenter);
    }
    const AppController& controller = _context.controller;
    // Looked up after the answers, and a case's completion, have gone through the controller. With
    // no lesson to suggest, the button is left out and _nextLessonSkill stays empty.
    if (const Skill* next =
            learner::nextLesson(controller.state(), controller.content(), _sessionRealm())) {
        // Only the id is kept, for openNextLesson to use when the button is clicked.
        _nextLessonSkill = next->id;
        auto* nextLesson = new Button(Button::Kind::tonal, QStringLiteral("Next lesson: ") +
                                                               learn::text(next->lesson.title));
        nextLesson->setObjectName(QStringLiteral("nextLesson"));
        nextLesson->setIcon(theme::icon("menu_book"));
        connect(nextLesson, &QAbstractButton::clicked, this, &QuizScreen::openNextLesson);
        _summaryPage->addWidget(nextLesson, 0, Qt::AlignHCenter);
    }
    _done = new Button(Button::Kind::filled, QStringLiteral("Done"));
    _done->setObjectName(QStringLiteral("doneButton"));
    connect(_done, &QAbstractButton::clicked, this, [this] { _context.navigator.pop(this); });
    _summaryPage->addWidget(_done, 0, Qt::AlignHCenter);
}

std::string QuizScreen::_sessionRealm() const {
    if (_caseStudy) {
        return _caseStudy->track;
    }
    for (const Question& question : _questions) {
        // Questions whose skill is not in the content are passed over, so the realm comes from the
        // first one that can be resolved; if none can, the result is empty.
        if (const Skill* skill = _context.controller.content().skill(question.skillId)) {
            return skill->realmId;
        }
    }
    return {};
}

void QuizScreen::practiseMissed() {
    // Both methods are public, so they check for themselves what the summary's buttons already
    // imply.
    if (!_finished || _missed.empty()) {
        return;
    }
    // The new quiz gets copies of the questions and no case study, so it counts from zero and does
    // not complete the case a second time.
    _context.navigator.replace(
        this,
        new QuizScreen(_context, QStringLiteral("Retry missed questions"), missedQuestions()));
}

void QuizScreen::openNextLesson() {
    if (!_finished || _nextLessonSkill.empty()) {
        return;
    }
    _context.navigator.replace(this, new LessonScreen(_context, _nextLessonSkill));
}

void QuizScreen::keyPressEvent(QKeyEvent* event) {
    if (_questionPage != nullptr && !_finished) {
        const int key = event->key();
        if (key >= Qt::Key_1 && key <= Qt::Key_9 && !_picked) {
            // The digit keys have consecutive codes, so key 2 gives place 1, and with the order
            // {2, 0, 1} that picks option 0. A digit beyond the last option is swallowed without
            // effect.
            const auto place = static_cast<std::size_t>(key - Qt::Key_1);
            if (place < _order.size()) {
                _pick(_order[place]);
            }
            return;
        }
        // Before a choice these keys go on to the base class; after it they do the same as the
        // next button, even when the focus is on the page itself.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && _picked) {
            _next();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

} // namespace orvanta
