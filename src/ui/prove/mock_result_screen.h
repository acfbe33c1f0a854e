#pragma once

#include "core/data/mock_result.h"
#include "core/data/ordered_map.h"
#include "core/domain/assessment.h"
#include "core/domain/game.h"
#include "ui/page/page_context.h"

#include <QWidget>

#include <cstdint>
#include <vector>

namespace orvanta {

class PageBody;

// The result of a submitted practice assessment or module exam: passed or
// not, the score and XP, any promotion, badges and tier-ups, each section's
// score, the pass rule, and the questions missed with their answers, which
// the learner can practise again at once. "Done" goes back to where the exam
// was started.
class MockResultScreen : public QWidget {
    Q_OBJECT

public:
    MockResultScreen(PageContext context, MockExam exam, OrderedMap<std::int64_t> answers,
                     MockResult result, Reward reward, QWidget* parent = nullptr);

    const MockResult& result() const { return _result; }
    const Reward& reward() const { return _reward; }
    // The questions answered wrongly or not at all, in exam order.
    const std::vector<Question>& missed() const { return _missed; }

    // Replaces this page with a quiz over the missed questions.
    void practiseMissed();

private:
    PageContext _context;
    MockExam _exam;
    OrderedMap<std::int64_t> _answers;
    MockResult _result;
    Reward _reward;
    std::vector<Question> _missed;

    PageBody* _body;
};

} // namespace orvanta
