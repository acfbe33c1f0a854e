#pragma once

#include "core/domain/eligibility.h"
#include "ui/components/card.h"
#include "ui/page/page_context.h"

#include <QWidget>

#include <vector>

class QBoxLayout;

namespace orvanta {

class Button;
class ChapterCard;
class HeroCard;
class Label;
class PageBody;
class ProgressRing;
class SectionTitle;

// The daily review offer: how many questions are due and a button that opens
// the quiz on the review session.
class ReviewCard : public Card {
    Q_OBJECT

public:
    explicit ReviewCard(QWidget* parent = nullptr);

    void setDue(std::int64_t due);
    Button* startButton() const { return _start; }

private:
    Label* _text;
    Button* _start;
};

// This CPD year at a glance: the ring of counted hours and what is left
// before the deadline. Clicking it shows the Log tab.
class CpdCard : public Card {
    Q_OBJECT

public:
    explicit CpdCard(QWidget* parent = nullptr);

    void refresh(const AppController& controller);

private:
    ProgressRing* _ring;
    Label* _hours;
    Label* _text;
};

// The three steps to Chartered status, each with its state and one sentence,
// and the note on CIM's change of criteria beneath them.
class PathCard : public Card {
    Q_OBJECT

public:
    explicit PathCard(QWidget* parent = nullptr);

    void setEligibility(const Eligibility& eligibility);
    const Eligibility& eligibility() const { return _eligibility; }
    // The detail line under each step, in order.
    QStringList details() const;

private:
    QVBoxLayout* _rows;
    Label* _note;
    Eligibility _eligibility;
    std::vector<QWidget*> _rowWidgets;
};

// Two cards side by side with equal height when the width is more than 640,
// else one above the other.
class CardPair : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSideBySideAbove = 640;

    CardPair(QWidget* first, QWidget* second, QWidget* parent = nullptr);

    bool isSideBySide() const { return _sideBySide; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _arrange(bool sideBySide);

    QBoxLayout* _layout;
    bool _sideBySide = false;
};

// The Quest tab, the page the app opens on: the hero card, the daily review
// and this year's CPD, "The Chartered Quest" and "Your path to CMktr". It
// only reads the controller and opens other pages; it refreshes in place on
// every change.
class QuestScreen : public QWidget {
    Q_OBJECT

public:
    explicit QuestScreen(PageContext context, QWidget* parent = nullptr);

    // Opens the quiz on the review session, as "Start review" does.
    void startReview();

private:
    void _refresh();

    PageContext _context;
    PageBody* _body;
    HeroCard* _hero;
    ReviewCard* _review;
    CpdCard* _cpd;
    Label* _chapterCount;
    QVBoxLayout* _chapterColumn;
    std::vector<ChapterCard*> _chapters;
    PathCard* _path;
};

} // namespace orvanta
