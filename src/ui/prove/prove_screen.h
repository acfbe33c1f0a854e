#pragma once

#include "ui/page/page_context.h"

#include <QString>
#include <QWidget>

#include <vector>

class QVBoxLayout;

namespace orvanta {

class Bar;
class Button;
class Card;
class Label;
class PageBody;
class ProgressRing;
struct MockResult;

// The Prove tab: the Level 7 exemption (when it applies), overall readiness
// with the way into a practice assessment, readiness per capability area,
// the ten latest attempts, and what the practice settings are.
class ProveScreen : public QWidget {
    Q_OBJECT

public:
    // The attempts listed, newest first.
    static constexpr int kAttemptsShown = 10;

    explicit ProveScreen(PageContext context, QWidget* parent = nullptr);

    void openSetup();

private:
    void _refresh();
    void _showAttempts();
    Card* _attemptCard(const MockResult& result) const;

    PageContext _context;
    PageBody* _body;
    Card* _exemption;
    ProgressRing* _ring;
    Label* _percent;
    Button* _practice;
    std::vector<Bar*> _areaBars;
    std::vector<Label*> _areaPercents;
    QWidget* _attemptsBox;
    QVBoxLayout* _attemptColumn;
    std::vector<Card*> _attempts;
};

} // namespace orvanta
