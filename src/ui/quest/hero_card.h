#pragma once

#include "core/domain/streak_tracker.h"
#include "ui/components/card.h"

#include <cstdint>

namespace orvanta {

class AppController;
class Bar;
class Label;

// The streak at a glance on the navy hero card: a flame (orange while the
// streak runs, dimmed at 0), "5 days" or "2 weeks", a snowflake and the
// freezes held. It takes keyboard focus so its hint ("1 streak freeze
// available") shows from the keyboard too.
class StreakPill : public QWidget {
    Q_OBJECT

public:
    explicit StreakPill(QWidget* parent = nullptr);

    void setStreak(std::int64_t streak, StreakMode mode, std::int64_t freezes);
    // "1 day", "0 days", "1 week", "3 weeks".
    QString streakText() const { return _streakText; }
    QString freezesText() const { return QString::number(_freezes); }
    // "2 streak freezes available".
    QString hintText() const;
    bool isLit() const { return _streak >= 1; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::int64_t _streak = 0;
    std::int64_t _freezes = 0;
    QString _streakText;
};

// The top of the Quest tab on the brand navy: the greeting, the rank (or
// "Chartered Marketer"), the streak pill, the gold bar to the next rank, the
// XP line and, in weekly mode, this week's study days.
class HeroCard : public Card {
    Q_OBJECT

public:
    explicit HeroCard(QWidget* parent = nullptr);

    void refresh(const AppController& controller);

    // "Hi " + the first word of the name, or "Hi Marketer" without a name.
    static QString greetingFor(const std::string& name);

private:
    Label* _greeting;
    Label* _title;
    StreakPill* _pill;
    Bar* _bar;
    Label* _xp;
    Label* _week;
};

} // namespace orvanta
