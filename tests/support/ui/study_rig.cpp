#include "support/ui/study_rig.h"

#include "core/data/asset_files.h"

#include <QCoroSignal>
#include <QWidget>

#include <filesystem>

namespace orvanta::test {

namespace {

// A coroutine of its own (not a capturing lambda) so everything it uses lives
// in its frame, whatever happens to the page that asked for it.
QCoro::Task<> presentReward(std::shared_ptr<std::vector<StudyRig::ShownReward>> rewards,
                            std::shared_ptr<int> closed, RewardGate* gate, bool hold, Reward reward,
                            QString title) {
    rewards->push_back({std::move(title), std::move(reward)});
    if (hold) {
        co_await qCoro(gate, &RewardGate::released);
    }
    ++*closed;
}

} // namespace

StudyRig::StudyRig(ContentPack content, std::optional<UserState> stored)
    : harness(std::move(content), std::move(stored))
    , _stack(std::make_unique<PageStack>(new QWidget()))
    , _elapsed(std::make_shared<std::chrono::microseconds>(0))
    , _rewards(std::make_shared<std::vector<ShownReward>>())
    , _closed(std::make_shared<int>(0)) {
    _stack->resize(1100, 760);
}

StudyRig::~StudyRig() = default;

PageContext StudyRig::context() {
    RewardPresenter present = [this](QWidget*, const Reward& reward, const QString& title) {
        return presentReward(_rewards, _closed, &_gate, _hold, reward, title);
    };
    return PageContext{.controller = harness.controller(),
                       .navigator = *_stack,
                       .showReward = std::move(present),
                       .stopwatch = [elapsed = _elapsed] { return *elapsed; }};
}

ContentPack shippedContent() {
    return ContentPack::load(
        assetFolderReader(std::filesystem::path(ORVANTA_ASSETS).parent_path()));
}

} // namespace orvanta::test
