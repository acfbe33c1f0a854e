#pragma once

#include "core/data/content_pack.h"
#include "core/domain/game.h"
#include "ui/components/press_guard.h"
#include "ui/page/page_context.h"

#include <QAbstractButton>
#include <QWidget>

#include <chrono>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

class QStackedWidget;
class QVBoxLayout;

namespace orvanta {

class Bar;
class Button;
class Card;
class Label;
class PageBody;
class StateLayer;

// One answer option of a question. After the choice it shows whether it was
// the right one (tick, green border) or the wrong choice (cross, red border).
class OptionButton : public QAbstractButton {
    Q_OBJECT

public:
    enum class Mark { none, correct, wrong };

    explicit OptionButton(const QString& text, QWidget* parent = nullptr);

    Mark mark() const { return _mark; }
    void setMark(Mark mark);
    // The number key that picks this option, shown as a small hint at its
    // start; 0 shows none.
    void setKeyHint(int key);
    int keyHint() const { return _keyHint; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // Where the text goes in a button of the given width.
    QRect _textRect(const QRect& button) const;

    Mark _mark = Mark::none;
    int _keyHint = 0;
    StateLayer* _state;
    PressGuard _guard;
};

// Asks a fixed set of multiple-choice questions one at a time, options
// shuffled, records each choice through the controller the moment it is made,
// shows at once whether it was right and why (after a wrong choice, first why
// that option does not fit), and ends with a summary and the reward. The
// summary's heading and the reward's title follow the share right; it lists
// the questions missed and offers the next steps: practising those, the next
// lesson, or done. Leaving half-way keeps every answer given. Keys 1 to 9
// choose the option at that place; Enter or Space moves on after a choice.
class QuizScreen : public QWidget {
    Q_OBJECT

public:
    QuizScreen(PageContext context, QString title, std::vector<Question> questions,
               std::optional<CaseStudy> caseStudy = std::nullopt, QWidget* parent = nullptr);

    QString title() const { return _title; }
    const std::vector<Question>& questions() const { return _questions; }
    std::size_t index() const { return _index; }
    std::int64_t correctCount() const { return _correctCount; }
    std::optional<std::int64_t> picked() const { return _picked; }
    bool isFinished() const { return _finished; }
    const Reward& earned() const { return _earned; }
    // The current question's option indexes in display order.
    const std::vector<std::int64_t>& order() const { return _order; }

    // The questions answered wrongly in this session, in the order asked.
    std::vector<Question> missedQuestions() const;

    // Replaces this page with a quiz over the questions missed.
    void practiseMissed();
    // Replaces this page with the next lesson.
    void openNextLesson();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    const Question& _q() const { return _questions[_index]; }
    // Shuffles the current question's options and starts its clock.
    void _prepare();
    OptionButton* _option(std::int64_t optionIndex);
    void _pick(std::int64_t optionIndex);
    void _next();
    void _summary();
    // Shows the current question, or its feedback once answered.
    void _showQuestion();
    void _showFeedback();
    void _updateProgress();
    void _toneFeedbackTitle();
    // The realm the session belongs to: the case's, else the first question's.
    std::string _sessionRealm() const;
    void _addNextSteps();

    PageContext _context;
    QString _title;
    std::vector<Question> _questions;
    std::optional<CaseStudy> _caseStudy;

    std::size_t _index = 0;
    std::int64_t _correctCount = 0;
    std::optional<std::int64_t> _picked;
    bool _finished = false;
    std::mt19937 _random;
    Reward _earned;
    std::vector<std::int64_t> _order;
    // When the current question was shown, on the monotonic stopwatch.
    std::chrono::microseconds _shownAt{};
    // A wrong choice: the question's position and the option chosen.
    struct Miss {
        std::size_t question;
        std::int64_t chosen;
    };
    std::vector<Miss> _missed;
    // The skill whose lesson "Next lesson" opens; empty for none.
    std::string _nextLessonSkill;

    Bar* _progress;
    QStackedWidget* _pages;
    PageBody* _questionPage = nullptr;
    Label* _heading = nullptr;
    Label* _stem = nullptr;
    QVBoxLayout* _optionColumn = nullptr;
    std::vector<OptionButton*> _options;
    Card* _feedback = nullptr;
    Label* _feedbackTitle = nullptr;
    Label* _why = nullptr;
    Label* _explanation = nullptr;
    Button* _nextButton = nullptr;
    PageBody* _summaryPage = nullptr;
    Button* _done = nullptr;
};

} // namespace orvanta
