#pragma once

#include "ui/components/expansion_card.h"

#include <cstdint>
#include <optional>

namespace orvanta {

class Label;
struct Question;

// A question the learner missed, folded to its stem. Open, it shows the
// whole question when the header cuts it short, "Your answer: " in red with
// why that option is wrong (when answered), "Correct answer: " in green and
// the explanation.
class MissedQuestionCard : public ExpansionCard {
    Q_OBJECT

public:
    // `chosen` none: the question was left unanswered.
    MissedQuestionCard(const Question& question, std::optional<std::int64_t> chosen,
                       QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Shows the whole question inside the card only when its header has to
    // cut it short.
    void _fitStem();

    Label* _stem;
};

} // namespace orvanta
