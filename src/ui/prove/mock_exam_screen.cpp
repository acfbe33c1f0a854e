/*
 * Runs a timed exam page from the first question to the handover to the result page. Every move
 * between questions goes through goTo, which rebuilds the shown question, while every answer goes
 * through choose; both end in one progress update that repaints the chips, the bar and the submit
 * label. The timer only prompts a look at the stopwatch, and running out of time takes the same
 * submit path as the button. Two flags, _submitted and _left, mark the exam as over, and each
 * entry point that could change or end it checks them first. Keys reach one shared handler, either
 * from the page itself or through an event filter on its controls.
 */
#include "ui/prove/mock_exam_screen.h"

#include "app/state/app_controller.h"
#include "ui/components/bar.h"
#include "ui/components/button.h"
#include "ui/components/dialog.h"
#include "ui/components/flow_layout.h"
#include "ui/components/label.h"
#include "ui/components/page_body.h"
#include "ui/components/paint.h"
#include "ui/components/radio_row.h"
#include "ui/components/state_layer.h"
#include "ui/components/top_bar.h"
#include "ui/learn/learn_text.h"
#include "ui/prove/mock_result_screen.h"
#include "ui/theme/icons.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>
#include <random>

namespace orvanta {

namespace {

constexpr int kProgressHeight = 4;
// How often the page looks at the stopwatch. The time left is not counted in ticks, so a late or
// lost tick costs no accuracy.
constexpr int kTickMs = 1000;
// Results of the leave dialog. Its handler tests only for kLeave, so any other result, a dismissal
// included, means staying.
constexpr int kStay = 1;
constexpr int kLeave = 2;
constexpr int kChipWidth = 56;
constexpr int kChipTick = 14;

// Two digits at least, with a leading zero.
QString twoDigits(std::int64_t value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// Both sizeHint and paintEvent take the font from here; if they differed, the measured width would
// not fit the drawn text.
QFont clockFont() {
    QFont font = Theme::instance().font(TypeStyle::titleLarge);
    font.setWeight(QFont::DemiBold);
    return font;
}

// The widest of the ten digits: every digit gets a cell this wide.
qreal digitCell(const QFontMetricsF& metrics) {
    // Digits can differ in width in a proportional font. Taking the maximum makes the cell
    // independent of the digits on show.
    qreal widest = 0;
    for (char digit = '0'; digit <= '9'; ++digit) {
        widest = std::max(widest, metrics.horizontalAdvance(QChar::fromLatin1(digit)));
    }
    return widest;
}

} // namespace

ExamClock::ExamClock(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("examClock"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A theme change can bring another font, so the size is worked out again as well as the
    // colours.
    connect(&Theme::instance(), &Theme::changed, this, [this] {
        updateGeometry();
        update();
    });
    setSecondsLeft(0);
}

// Minutes are not split into hours: 3725 seconds gives 62 and 5, shown as 62:05. At 120 seconds
// the clock reads 02:00 in the normal colour, and at 119 it reads 01:59 and _warning is set.
void ExamClock::setSecondsLeft(std::int64_t seconds) {
    seconds = std::max<std::int64_t>(seconds, 0);
    _text = twoDigits(seconds / 60) + QStringLiteral(":") + twoDigits(seconds % 60);
    _warning = seconds <= kWarnFrom;
    setAccessibleName(QStringLiteral("Time left ") + _text);
    // The width depends on the number of characters: going from 100:00 to 99:59 drops one digit
    // cell.
    updateGeometry();
    update();
}

// For 12:34 this is four digit cells, the colon's own width and kSpace8 on both sides, rounded up
// so a fraction of a pixel is not cut off.
QSize ExamClock::sizeHint() const {
    const QFontMetricsF metrics(clockFont());
    const qreal cell = digitCell(metrics);
    qreal width = 0;
    for (const QChar c : _text) {
        width += c.isDigit() ? cell : metrics.horizontalAdvance(c);
    }
    return {qCeil(width) + 2 * theme::kSpace8, theme::kButtonHeight};
}

void ExamClock::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QFont font = clockFont();
    const QFontMetricsF metrics(font);
    const qreal cell = digitCell(metrics);
    painter.setFont(font);
    painter.setPen(_warning ? QColor::fromRgb(theme::kRed) : Theme::instance().colors().onSurface);
    // The walk repeats the sums of sizeHint, starting after the left padding. Change the two
    // together.
    qreal x = theme::kSpace8;
    for (const QChar c : _text) {
        const qreal width = c.isDigit() ? cell : metrics.horizontalAdvance(c);
        painter.drawText(QRectF(x, 0, width, height()), Qt::AlignCenter, QString(c));
        x += width;
    }
}

QuestionChip::QuestionChip(int number, QWidget* parent)
    : QAbstractButton(parent)
    , _number(number)
    , _state(new StateLayer(this)) {
    setObjectName(QStringLiteral("questionChip"));
    setText(QString::number(number));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
    _describe();
}

void QuestionChip::setState(bool current, bool answered) {
    // _updateProgress calls this on every chip after each move or answer, so chips whose state
    // stays the same skip the repaint and the new accessible name.
    if (current == _current && answered == _answered) {
        return;
    }
    _current = current;
    _answered = answered;
    _describe();
    update();
}

// Puts into words what the chip shows by fill and tick, such as "Question 3, answered, showing".
void QuestionChip::_describe() {
    QString name = QStringLiteral("Question ") + QString::number(_number);
    if (_answered) {
        name += QStringLiteral(", answered");
    }
    if (_current) {
        name += QStringLiteral(", showing");
    }
    setAccessibleName(name);
}

// The margin on each side is the one paintEvent takes off again, which leaves room around the
// shape for the focus ring.
QSize QuestionChip::sizeHint() const {
    return {kChipWidth + 2 * theme::kFocusMargin, theme::kChipHeight + 2 * theme::kFocusMargin};
}

void QuestionChip::paintEvent(QPaintEvent*) {
    const ColorRoles& c = Theme::instance().colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF shape = QRectF(rect()).adjusted(theme::kFocusMargin, theme::kFocusMargin,
                                                 -theme::kFocusMargin, -theme::kFocusMargin);
    const qreal radius = theme::kRadiusSmall;
    const QColor content = _current ? c.onSecondaryContainer : c.onSurfaceVariant;
    if (_current) {
        paint::roundedFill(painter, shape, radius, c.secondaryContainer);
    } else {
        paint::roundedOutline(painter, shape, radius, c.outline);
    }
    // Painted over the fill but before the tick and the number, so the hover or press tint does
    // not cover them.
    if (const qreal layer = _state->opacity(); layer > 0.0) {
        paint::roundedFill(painter, shape, radius, theme::withAlpha(content, layer));
    }
    // The number sits centred; an answered chip moves it left to make room
    // for its tick.
    QRectF number = shape;
    if (_answered) {
        // The tick starts kSpace4 inside the number's shortened box and is kChipTick wide, so it
        // ends twice kSpace4 from the chip's right edge.
        number.setRight(shape.right() - kChipTick - theme::kSpace4);
        const QRectF tick(number.right() - theme::kSpace4, shape.center().y() - kChipTick / 2.0,
                          kChipTick, kChipTick);
        theme::paintIcon(painter, tick, theme::icon("check"),
                         _current ? c.onSecondaryContainer : c.primary);
    }
    painter.setFont(Theme::instance().font(TypeStyle::labelLarge));
    painter.setPen(content);
    painter.drawText(number, Qt::AlignCenter | Qt::TextSingleLine, text());
    if (paint::showsFocusRing(this)) {
        paint::focusRing(painter, shape, radius);
    }
}

void QuestionChip::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !event->isAutoRepeat()) {
        // Enter on the question already shown means what it means on the
        // page: next, or submit on the last.
        if (_current) {
            // An ignored key event travels up through the parent widgets, which is how it reaches
            // the page's own Enter handling.
            event->ignore();
            return;
        }
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

// Members are initialised in the order the class declares them, and some depend on earlier ones:
// _questions is read from _exam, the top bar's title comes from sectionOf(0), which walks the
// sections of _exam, and _startedWatch needs _context. Keep those declared first.
MockExamScreen::MockExamScreen(PageContext context, MockExam exam, std::vector<std::string> realms,
                               std::int64_t minutes, MockKind kind, QWidget* parent)
    : QWidget(parent)
    , _context(std::move(context))
    , _exam(std::move(exam))
    , _questions(_exam.allQuestions())
    , _realms(std::move(realms))
    , _minutes(minutes)
    , _kind(kind)
    , _startedAt(_context.controller.now())
    , _startedWatch(_context.stopwatch())
    , _timer(new QTimer(this))
    , _topBar(new TopBar(sectionOf(0)))
    , _clock(new ExamClock())
    , _answered(new Bar(kProgressHeight))
    , _body(new PageBody(760)) {
    setObjectName(QStringLiteral("mockExamScreen"));
    setFocusPolicy(Qt::StrongFocus);

    // Each question keeps one option order for the whole exam.
    std::mt19937 random(std::random_device{}());
    // _orders runs parallel to _questions. An entry of {2, 0, 3, 1} puts option 2 in the first row
    // and option 0 in the second. Answers are stored as option indexes, not rows, so the shuffle
    // does not affect what gets recorded.
    _orders.reserve(_questions.size());
    for (const Question& question : _questions) {
        std::vector<std::int64_t> order(question.options.size());
        std::iota(order.begin(), order.end(), std::int64_t{0});
        std::shuffle(order.begin(), order.end(), random);
        _orders.push_back(std::move(order));
    }

    _topBar->addTrailing(_clock);
    connect(_topBar, &TopBar::backClicked, this, &MockExamScreen::confirmLeave);
    _answered->setObjectName(QStringLiteral("answeredBar"));
    _answered->setColor(QColor::fromRgb(theme::kGold));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(_topBar);
    layout->addWidget(_answered);
    layout->addWidget(_body, 1);
    _body->setObjectName(QStringLiteral("examBody"));
    // The scroll area would take the arrow keys for itself.
    _body->installEventFilter(this);

    _position = new Label(QString(), TypeStyle::labelLarge, &ColorRoles::onSurfaceVariant);
    _position->setObjectName(QStringLiteral("questionPosition"));
    _position->setContentsMargins(theme::kFocusMargin, 0, theme::kFocusMargin, 0);
    _body->addWidget(_position);
    _stem = wrappedLabel(QString(), TypeStyle::titleMedium);
    _stem->setObjectName(QStringLiteral("questionStem"));
    _stem->setContentsMargins(theme::kFocusMargin, 0, theme::kFocusMargin, 0);
    _body->addWidget(_stem);
    _optionColumn = new QVBoxLayout();
    _optionColumn->setContentsMargins(0, 0, 0, 0);
    _optionColumn->setSpacing(0);
    _body->addLayout(_optionColumn);

    _back = new Button(Button::Kind::outlined, QStringLiteral("Back"));
    _back->setObjectName(QStringLiteral("examBack"));
    _back->setIcon(theme::icon("arrow_back"));
    connect(_back, &QAbstractButton::clicked, this, [this] {
        // _index is unsigned, so taking 1 from 0 would wrap round to a huge position.
        if (_index > 0) {
            goTo(_index - 1);
        }
    });
    _next = new Button(Button::Kind::filled, QStringLiteral("Next"));
    _next->setObjectName(QStringLiteral("examNext"));
    connect(_next, &QAbstractButton::clicked, this, [this] { goTo(_index + 1); });
    _submit = new Button(Button::Kind::filled, QString());
    _submit->setObjectName(QStringLiteral("examSubmit"));
    _submit->setIcon(theme::icon("flag"));
    connect(_submit, &QAbstractButton::clicked, this, &MockExamScreen::submit);
    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(theme::kSpace8);
    buttons->addWidget(_back);
    buttons->addStretch(1);
    buttons->addWidget(_next);
    buttons->addWidget(_submit);
    _body->addLayout(buttons);

    auto* chipBox = new QWidget();
    chipBox->setObjectName(QStringLiteral("questionChips"));
    auto* chips = new FlowLayout(0, chipBox);
    chips->setContentsMargins(0, 0, 0, 0);
    // One chip for each question, in question order. _updateProgress looks chips up by question
    // position, so they must all exist before the first _showQuestion at the end of this
    // constructor.
    for (std::size_t i = 0; i < _questions.size(); ++i) {
        auto* chip = new QuestionChip(static_cast<int>(i + 1));
        connect(chip, &QAbstractButton::clicked, this, [this, i] { goTo(i); });
        chip->installEventFilter(this);
        chips->addWidget(chip);
        _chips.push_back(chip);
    }
    _body->addWidget(chipBox);

    for (QAbstractButton* button :
         std::initializer_list<QAbstractButton*>{_topBar->backButton(), _back, _next, _submit}) {
        button->installEventFilter(this);
    }

    _timer->setTimerType(Qt::PreciseTimer);
    _timer->setInterval(kTickMs);
    connect(_timer, &QTimer::timeout, this, &MockExamScreen::tick);
    _timer->start();
    // Without this the clock would show the 00:00 set by its own constructor until the first tick.
    _updateClock();
    _showQuestion();
}

MockExamScreen::~MockExamScreen() = default;

bool MockExamScreen::isTimerRunning() const {
    return _timer->isActive();
}

// Elapsed time is cut down to whole seconds: in a 30 minute exam, 61.9 seconds in, this gives 1800
// - 61 = 1739, shown as 28:59. The floor covers a tick that comes after the end.
std::int64_t MockExamScreen::secondsLeft() const {
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::seconds>(_context.stopwatch() - _startedWatch);
    return std::max<std::int64_t>(_minutes * 60 - elapsed.count(), 0);
}

// Keeps a running total of questions and takes the first section whose total passes the position.
// With sections of 10 and 5, position 9 falls in the first (10 > 9) and position 10 in the second
// (15 > 10). An empty section does not raise the total, so it is passed over. This relies on
// _questions following section order.
QString MockExamScreen::sectionOf(std::size_t position) const {
    std::size_t total = 0;
    for (const MockSection& section : _exam.sections) {
        total += section.questions.size();
        if (total > position) {
            return learn::text(section.title);
        }
    }
    return {};
}

// Callers may pass a position past the end, as Next and the right arrow do without checking; it is
// refused here. Asking for the question already shown is refused too, so its rows are not rebuilt
// and the page does not scroll back to the top.
void MockExamScreen::goTo(std::size_t position) {
    if (_submitted || _left || position >= _questions.size() || position == _index) {
        return;
    }
    _index = position;
    _showQuestion();
}

void MockExamScreen::_showQuestion() {
    const auto count = static_cast<std::int64_t>(_questions.size());
    _topBar->setTitle(sectionOf(_index));
    _back->setEnabled(_index > 0);
    // Written as a sum because size() - 1 would wrap round for an empty exam; this way an empty
    // exam counts as being on its last question.
    const bool last = _index + 1 >= _questions.size();
    _next->setVisible(!last);
    _submit->setVisible(last);

    // The old options go with their own box, so the new ones form a group
    // of their own (the arrow keys move within it).
    const bool focusWasInOptions = _optionBox != nullptr && _optionBox->isAncestorOf(focusWidget());
    if (_optionBox != nullptr) {
        _optionColumn->removeWidget(_optionBox);
        _optionBox->hide();
        // Deletion waits for the event loop because an arrow key filtered from one of these rows
        // can lead here, and that row is still having its event delivered.
        _optionBox->deleteLater();
        _optionBox = nullptr;
    }
    // These pointers belong to the box being removed and must go with it.
    _options.clear();
    // An empty exam stops here, since _q() and _orders[_index] would read past the end of empty
    // vectors.
    if (_questions.empty()) {
        _position->setText(QString());
        _stem->setText(QString());
        _updateProgress();
        return;
    }

    const Question& question = _q();
    const QString position = QStringLiteral("Question ") +
                             learn::number(static_cast<std::int64_t>(_index + 1)) +
                             QStringLiteral(" of ") + learn::number(count);
    _position->setText(position);
    _position->setAccessibleName(position);
    _stem->setText(learn::text(question.stem));

    _optionBox = new QWidget();
    _optionBox->setObjectName(QStringLiteral("examOptions"));
    auto* column = new QVBoxLayout(_optionBox);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const std::int64_t* chosen = _answers.find(question.id);
    for (const std::int64_t optionIndex : _orders[_index]) {
        auto* row =
            new RadioRow(learn::text(question.options[static_cast<std::size_t>(optionIndex)]));
        row->setObjectName(QStringLiteral("examOption"));
        column->addWidget(row);
        // Coming back to an answered question restores its choice, without animation because
        // nothing was chosen just now.
        if (chosen != nullptr && *chosen == optionIndex) {
            row->setChecked(true, Animate::no);
        }
        connect(row, &QAbstractButton::clicked, this, [this, optionIndex] { choose(optionIndex); });
        row->installEventFilter(this);
        _options.push_back(row);
    }
    _optionColumn->addWidget(_optionBox);
    _updateProgress();
    _body->verticalScrollBar()->setValue(0);
    QWidget* focus = focusWidget();
    // The page takes the focus itself when the focused row has gone, when nothing had focus, or
    // when the focused control is now hidden, so the exam keys keep working. Otherwise focus stays
    // put, so someone pressing Next repeatedly keeps it on Next.
    if (focusWasInOptions || focus == nullptr || !focus->isVisibleTo(this)) {
        setFocus(Qt::OtherFocusReason);
    }
}

// Takes an option index and finds its row: with the order {2, 0, 3, 1}, option 3 is at place 2, so
// _options[2] is checked. An index the question does not have is dropped before anything is
// stored.
void MockExamScreen::choose(std::int64_t optionIndex) {
    if (_submitted || _left || _questions.empty()) {
        return;
    }
    const auto& order = _orders[_index];
    const auto place = std::find(order.begin(), order.end(), optionIndex);
    if (place == order.end()) {
        return;
    }
    _answers.set(_q().id, optionIndex);
    RadioRow* row = _options[static_cast<std::size_t>(place - order.begin())];
    // A clicked row may already be checked by the time it gets here; one chosen with a digit key
    // is not.
    if (!row->isChecked()) {
        row->setChecked(true);
    }
    _updateProgress();
}

// Counts the answers afresh each time, so changing an answer does not count it twice. With 12 of
// 40 answered the bar stands at 0.3; an exam without questions gives 0 rather than dividing by
// zero.
void MockExamScreen::_updateProgress() {
    const auto count = static_cast<std::int64_t>(_questions.size());
    std::int64_t answered = 0;
    for (std::size_t i = 0; i < _questions.size(); ++i) {
        const bool done = _answers.contains(_questions[i].id);
        answered += done ? 1 : 0;
        _chips[i]->setState(i == _index, done);
    }
    _answered->setValue(count == 0 ? 0.0
                                   : static_cast<qreal>(answered) / static_cast<qreal>(count));
    _submit->setText(QStringLiteral("Submit (") + learn::number(answered) + QStringLiteral("/") +
                     learn::number(count) + QStringLiteral(" answered)"));
}

void MockExamScreen::_updateClock() {
    _clock->setSecondsLeft(secondsLeft());
}

void MockExamScreen::tick() {
    // A page already closed (or on its way out) does nothing more.
    if (_submitted || _left || _context.navigator.top() != this) {
        return;
    }
    // The last second is still drawn as 00:01. Once the full time has passed this is 0, and submit
    // draws the final 00:00 itself.
    if (secondsLeft() > 0) {
        _updateClock();
        return;
    }
    submit();
}

// Unanswered questions do not hold this back; the answers go in as they are.
void MockExamScreen::submit() {
    if (_submitted || _left) {
        return;
    }
    // Set before anything else, so whatever the steps below set off, such as the dialog's finished
    // handler, finds the exam already over.
    _submitted = true;
    _stop();
    _updateClock();
    // Time can run out while the learner is being asked about leaving. The dialog is dismissed and
    // the exam is still recorded.
    if (_leaveDialog) {
        _leaveDialog->done(Overlay::kDismissed);
    }
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(_context.stopwatch() - _startedWatch)
            .count();
    AppController& controller = _context.controller;
    // Recording comes first because the result page is built from lastMock, read just after it. If
    // there is no result to show, the page simply closes.
    const Reward reward = controller.recordMock(_exam, _answers, seconds, _realms, _kind);
    const std::optional<MockResult> result = controller.lastMock();
    if (!result) {
        _context.navigator.pop(this);
        return;
    }
    // The result page takes this page's place, so going back from it does not return to the
    // finished exam. Nothing after this call touches the page.
    _context.navigator.replace(this,
                               new MockResultScreen(_context, _exam, _answers, *result, reward));
}

void MockExamScreen::confirmLeave() {
    if (_submitted || _left) {
        return;
    }
    _askToLeave([this] { _context.navigator.pop(this); });
}

// True lets the caller close at once. False holds the close back: the callback is kept, and runs
// only if the learner picks Leave.
bool MockExamScreen::mayClose(std::function<void()> close) {
    if (_submitted || _left) {
        return true;
    }
    _askToLeave(std::move(close));
    return false;
}

void MockExamScreen::_askToLeave(std::function<void()> leave) {
    // Stored before the check for an open dialog, so the latest request wins: if Escape opened the
    // dialog and the window is then asked to close, Leave closes the window rather than just
    // popping the page.
    _leave = std::move(leave);
    // A dialog already closing cannot take another answer, so a new one is made in that case.
    if (_leaveDialog && !_leaveDialog->isClosing()) {
        return;
    }
    auto* dialog = new Dialog(this, QStringLiteral("Leave the assessment?"),
                              QStringLiteral("Your answers so far will be lost."));
    dialog->setObjectName(QStringLiteral("leaveDialog"));
    dialog->addAction(QStringLiteral("Stay"), kStay)->setObjectName(QStringLiteral("stayButton"));
    dialog->addAction(QStringLiteral("Leave"), kLeave)
        ->setObjectName(QStringLiteral("leaveButton"));
    connect(dialog, &Overlay::finished, this, [this](int result) {
        if (result != kLeave || _submitted || _left) {
            return;
        }
        // Must be set before the callback runs: if closing asks mayClose again, it now gets true
        // instead of another dialog.
        _left = true;
        _stop();
        // Moved into a local because the callback may close this page, and a function stored in
        // the page should not be running while that happens.
        const std::function<void()> go = std::move(_leave);
        _leave = nullptr;
        if (go) {
            go();
        }
    });
    _leaveDialog = dialog;
    dialog->open();
}

void MockExamScreen::_stop() {
    _timer->stop();
}

namespace {

// What a key does on the exam page; false when it is not one of its keys.
template <typename Page> bool examKey(Page& page, const QKeyEvent& event) {
    const int key = event.key();
    // The keypad flag is masked out so digits and Enter on the number pad count; with Shift, Ctrl
    // or another modifier held, the key is left alone.
    const bool plain = (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (!plain) {
        return false;
    }
    if (key >= Qt::Key_1 && key <= Qt::Key_9) {
        // The digit is a place on screen, not an option index: 3 gives place 2, and with the order
        // {2, 0, 3, 1} that chooses option 3.
        const auto place = static_cast<std::size_t>(key - Qt::Key_1);
        if (!page.questions().empty()) {
            const auto& order = page.orders()[page.index()];
            if (place < order.size()) {
                page.choose(order[place]);
            }
        }
        return true;
    }
    switch (key) {
    case Qt::Key_Left:
        if (page.index() > 0) {
            page.goTo(page.index() - 1);
        }
        return true;
    case Qt::Key_Right:
        page.goTo(page.index() + 1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A held key counts as handled but acts only on its first press. Otherwise holding Enter
        // would run through the questions and submit the exam.
        if (event.isAutoRepeat()) {
            return true;
        }
        if (page.index() + 1 >= page.questions().size()) {
            page.submit();
        } else {
            page.goTo(page.index() + 1);
        }
        return true;
    case Qt::Key_Escape:
        page.confirmLeave();
        return true;
    default:
        return false;
    }
}

} // namespace

void MockExamScreen::keyPressEvent(QKeyEvent* event) {
    if (!examKey(*this, *event)) {
        QWidget::keyPressEvent(event);
    }
}

// Sees the key before the watched widget does. Returning true keeps it from that widget; false
// lets it through as usual.
bool MockExamScreen::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return QWidget::eventFilter(watched, event);
    }
    const auto& key = static_cast<const QKeyEvent&>(*event);
    // The page's controls would take the arrows for moving focus or the
    // choice, so the page takes the arrows and the digits first. They keep
    // the up and down arrows, Space, and Enter (which presses them).
    if (qobject_cast<QAbstractButton*>(watched) != nullptr) {
        const int k = key.key();
        const bool pageKey =
            k == Qt::Key_Left || k == Qt::Key_Right || (k >= Qt::Key_1 && k <= Qt::Key_9);
        // Escape is not taken here: it goes to the button first and reaches the page's
        // keyPressEvent if the button leaves it unhandled.
        return pageKey && examKey(*this, key);
    }
    // Only the scroll body gets this far, and it gives up every exam key, Enter and Escape
    // included.
    return examKey(*this, key);
}

void MockExamScreen::mousePressEvent(QMouseEvent* event) {
    // The mouse's back button asks first, just like the back arrow in the top bar.
    if (event->button() == Qt::BackButton) {
        confirmLeave();
        return;
    }
    QWidget::mousePressEvent(event);
}

namespace prove {

void openModuleExam(const PageContext& context, const std::string& realmId) {
    MockExam exam = context.controller.newModuleMock(realmId);
    if (exam.allQuestions().empty()) {
        return;
    }
    // Worked out while exam still holds its questions, since the next statement moves it into the
    // page.
    const std::int64_t minutes = assessment::moduleMockMinutes(exam);
    context.navigator.push(
        new MockExamScreen(context, std::move(exam), {realmId}, minutes, MockKind::module));
}

} // namespace prove

} // namespace orvanta
