#pragma once

#include "ui/components/card.h"
#include "ui/page/page_context.h"

#include <QWidget>

#include <string>
#include <vector>

class QGridLayout;

namespace orvanta {

class ClampedLabel;
class Label;
class NextStepCard;
class PageBody;
class ProgressRing;
struct Realm;

// One realm on the Learn tab: its readiness ring with the realm's icon, name,
// tagline and "62% ready · 3/5 lessons". Clicking opens the realm's page.
class RealmCard : public Card {
    Q_OBJECT

public:
    RealmCard(const Realm& realm, AppController& controller, QWidget* parent = nullptr);

    const std::string& realmId() const { return _realmId; }
    void refresh();

private:
    AppController& _controller;
    std::string _realmId;
    ProgressRing* _ring;
    Label* _progress;
};

// Cards in columns of equal width with 12 px between them: two columns when
// the width available is more than 700 px, else one.
class CardGrid : public QWidget {
    Q_OBJECT

public:
    static constexpr int kTwoColumnsAbove = 700;
    static constexpr int kGap = 12;

    explicit CardGrid(QWidget* parent = nullptr);

    void addCard(QWidget* card);
    int columns() const { return _columns; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _place(int columns);

    QGridLayout* _grid;
    std::vector<QWidget*> _cards;
    int _columns = 1;
};

// The Learn tab: "Continue where you left off" with the skill studied last,
// the skill tree of the core realms and, when the content has them, the Level
// 4 modules. Refreshes its cards in place on every change.
class LearnScreen : public QWidget {
    Q_OBJECT

public:
    explicit LearnScreen(PageContext context, QWidget* parent = nullptr);

    // Opens the realm's page on top.
    void openRealm(const std::string& realmId);
    // Opens the lesson of the skill studied last.
    void openLastStudied();

private:
    CardGrid* _addGrid(const std::vector<Realm>& realms);
    void _refresh();

    PageContext _context;
    PageBody* _body;
    NextStepCard* _continue;
    std::vector<RealmCard*> _cards;
};

} // namespace orvanta
