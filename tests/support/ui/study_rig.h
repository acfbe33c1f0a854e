#pragma once

#include "core/domain/game.h"
#include "support/app/controller_harness.h"
#include "ui/page/page_context.h"
#include "ui/page/page_stack.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace orvanta::test {

// Opens the reward display when the test says so.
class RewardGate : public QObject {
    Q_OBJECT

Q_SIGNALS:
    void released();
};

// The study pages over a controller harness: a page stack standing in for the
// window, a stopwatch the test moves, and a reward display that records what
// it was given and (while held) stays open until released.
class StudyRig {
public:
    struct ShownReward {
        QString title;
        Reward reward;
    };

    explicit StudyRig(ContentPack content, std::optional<UserState> stored = std::nullopt);
    ~StudyRig();

    AppController& controller() { return harness.controller(); }
    PageContext context();
    PageStack& stack() { return *_stack; }
    // The page on top, as T; none when it is not one.
    template <typename T> T* top() const { return qobject_cast<T*>(_stack->top()); }

    // Moves the stopwatch the pages read.
    void advance(std::chrono::microseconds by) { *_elapsed += by; }

    // Keeps reward displays open until release().
    void holdRewards(bool hold) { _hold = hold; }
    void release() { Q_EMIT _gate.released(); }
    const std::vector<ShownReward>& rewards() const { return *_rewards; }
    // Rewards shown whose display has closed.
    int closedRewards() const { return *_closed; }

    ControllerHarness harness;

private:
    std::unique_ptr<PageStack> _stack;
    std::shared_ptr<std::chrono::microseconds> _elapsed;
    std::shared_ptr<std::vector<ShownReward>> _rewards;
    std::shared_ptr<int> _closed;
    bool _hold = false;
    RewardGate _gate;
};

// The content the app ships, for realistic pages.
ContentPack shippedContent();

} // namespace orvanta::test
