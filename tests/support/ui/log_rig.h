#pragma once

#include "core/domain/game.h"
#include "support/app/controller_harness.h"
#include "support/ui/study_rig.h"
#include "ui/page/page_context.h"
#include "ui/page/page_stack.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace orvanta::test {

// The CPD scheme the app ships.
std::shared_ptr<const CpdRules> shippedRules();

// The CPD log pages over a controller harness with the CPD scheme and the day
// the test chooses: a page stack standing in for the window and a reward
// display that records what it was given and closes at once (or, while held,
// when released).
class LogRig {
public:
    explicit LogRig(std::shared_ptr<const CpdRules> rules = nullptr,
                    DateTime start = ControllerHarness::defaultStart(), ContentPack content = {},
                    std::optional<UserState> stored = std::nullopt);
    ~LogRig();

    AppController& controller() { return harness.controller(); }
    PageContext context();
    PageStack& stack() { return *_stack; }
    template <typename T> T* top() const { return qobject_cast<T*>(_stack->top()); }

    void holdRewards(bool hold) { _hold = hold; }
    void release() { Q_EMIT _gate.released(); }
    const std::vector<StudyRig::ShownReward>& rewards() const { return *_rewards; }

    ControllerHarness harness;

private:
    std::unique_ptr<PageStack> _stack;
    std::shared_ptr<std::vector<StudyRig::ShownReward>> _rewards;
    bool _hold = false;
    RewardGate _gate;
};

} // namespace orvanta::test
