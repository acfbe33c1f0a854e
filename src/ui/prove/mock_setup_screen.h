#pragma once

#include "ui/page/page_context.h"

#include <QWidget>

#include <string>
#include <vector>

namespace orvanta {

class Button;
class CheckBox;
class PageBody;

// Sets up a practice assessment: the learner ticks exactly two capability
// areas (a third tick is ignored until one is unticked), then starts the
// exam, which takes this page's place.
class MockSetupScreen : public QWidget {
    Q_OBJECT

public:
    explicit MockSetupScreen(PageContext context, QWidget* parent = nullptr);

    // The ticked realm ids, in the order they were ticked.
    const std::vector<std::string>& chosen() const { return _chosen; }

    // Replaces this page with the exam over the chosen areas; nothing unless
    // exactly two are chosen.
    void start();

private:
    void _toggle(std::size_t row, bool on);
    void _refresh();

    PageContext _context;
    std::vector<std::string> _realmIds;
    std::vector<std::string> _chosen;
    PageBody* _body;
    std::vector<CheckBox*> _rows;
    Button* _start;
};

} // namespace orvanta
