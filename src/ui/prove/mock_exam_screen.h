#pragma once

#include "core/data/mock_result.h"
#include "core/data/ordered_map.h"
#include "core/domain/assessment.h"
#include "ui/page/close_guard.h"
#include "ui/page/page_context.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QHBoxLayout;
class QTimer;
class QVBoxLayout;

namespace orvanta {

class Bar;
class Button;
class Dialog;
class Label;
class PageBody;
class RadioRow;
class StateLayer;
class TopBar;

// The time left of an exam as minutes and seconds, each digit in a cell of
// the same width so the clock does not jitter as it counts down; red from
// the last two minutes.
class ExamClock : public QWidget {
    Q_OBJECT

public:
    // Seconds left from which the clock turns red.
    static constexpr std::int64_t kWarnFrom = 119;

    explicit ExamClock(QWidget* parent = nullptr);

    // Shown floored at 0.
    void setSecondsLeft(std::int64_t seconds);
    QString text() const { return _text; }
    bool isWarning() const { return _warning; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString _text;
    bool _warning = false;
};

// A question's number among the exam's chips: filled while it is the one
// shown, with a small tick once it has an answer. Clicking goes there.
class QuestionChip : public QAbstractButton {
    Q_OBJECT

public:
    explicit QuestionChip(int number, QWidget* parent = nullptr);

    bool isCurrent() const { return _current; }
    bool isAnswered() const { return _answered; }
    void setState(bool current, bool answered);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void _describe();

    int _number;
    bool _current = false;
    bool _answered = false;
    StateLayer* _state;
};

// A timed practice assessment or module exam: one question at a time, free
// movement between questions, answers changeable until submitted, nothing
// recorded before that. Submitted once, by the learner or when the clock
// runs out, it gives way to the result page. Leaving (the back arrow,
// Escape, or closing the window) asks first and records nothing.
//
// Keys: 1 to 9 choose the option at that place, the left and right arrows
// move between questions, Enter moves on (and on the last question submits)
// unless a button has the focus, Escape asks to leave. The clock runs on the monotonic stopwatch,
// so moving the system clock neither ends nor extends the exam.
class MockExamScreen : public QWidget, public CloseGuard {
    Q_OBJECT

public:
    MockExamScreen(PageContext context, MockExam exam, std::vector<std::string> realms,
                   std::int64_t minutes, MockKind kind, QWidget* parent = nullptr);
    ~MockExamScreen() override;

    const MockExam& exam() const { return _exam; }
    const std::vector<Question>& questions() const { return _questions; }
    const std::vector<std::string>& realms() const { return _realms; }
    std::int64_t minutes() const { return _minutes; }
    MockKind kind() const { return _kind; }
    std::size_t index() const { return _index; }
    const OrderedMap<std::int64_t>& answers() const { return _answers; }
    bool isSubmitted() const { return _submitted; }
    bool isTimerRunning() const;
    // Option indexes of each question in display order, fixed for the exam.
    const std::vector<std::vector<std::int64_t>>& orders() const { return _orders; }
    // Whole seconds left, floored at 0.
    std::int64_t secondsLeft() const;
    // The title of the section holding question `position`, "" past the end.
    QString sectionOf(std::size_t position) const;

    void goTo(std::size_t position);
    // Stores the option (an index into the question's own options) as the
    // current question's answer.
    void choose(std::int64_t optionIndex);
    // What the one-second timer does: redraws the clock, or submits once the
    // time is up.
    void tick();
    void submit();
    // Asks whether to leave; "Leave" closes the page and records nothing.
    void confirmLeave();

    bool mayClose(std::function<void()> close) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const Question& _q() const { return _questions[_index]; }
    void _showQuestion();
    void _updateProgress();
    void _updateClock();
    // Opens the leave dialog, or points the open one at `leave`.
    void _askToLeave(std::function<void()> leave);
    void _stop();

    PageContext _context;
    MockExam _exam;
    std::vector<Question> _questions;
    std::vector<std::string> _realms;
    std::int64_t _minutes;
    MockKind _kind;

    std::size_t _index = 0;
    OrderedMap<std::int64_t> _answers;
    DateTime _startedAt;
    // The stopwatch reading when the page opened: the clock counts from it.
    std::chrono::microseconds _startedWatch{};
    std::vector<std::vector<std::int64_t>> _orders;
    QTimer* _timer;
    bool _submitted = false;
    // Left through the leave dialog: nothing more happens.
    bool _left = false;
    std::function<void()> _leave;

    TopBar* _topBar;
    ExamClock* _clock;
    Bar* _answered;
    PageBody* _body;
    Label* _position = nullptr;
    Label* _stem = nullptr;
    QWidget* _optionBox = nullptr;
    QVBoxLayout* _optionColumn = nullptr;
    std::vector<RadioRow*> _options;
    Button* _back = nullptr;
    Button* _next = nullptr;
    Button* _submit = nullptr;
    std::vector<QuestionChip*> _chips;
    QPointer<Dialog> _leaveDialog;
};

namespace prove {

// Opens the practice exam of a Level 4 module over the current page: every
// question of the track, at 2 minutes a question. Going back from its result
// returns to that page. Does nothing for a track without questions.
void openModuleExam(const PageContext& context, const std::string& realmId);

} // namespace prove

} // namespace orvanta
