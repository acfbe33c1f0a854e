#include "support/ui/log_rig.h"

#include "core/data/json.h"

#include "core/domain/cpd_rules.h"
#include <nlohmann/json.hpp>

#include <QCoroSignal>
#include <QFile>
#include <QWidget>

#include <stdexcept>

namespace orvanta::test {

namespace {

QCoro::Task<> presentReward(std::shared_ptr<std::vector<StudyRig::ShownReward>> rewards,
                            RewardGate* gate, bool hold, Reward reward, QString title) {
    rewards->push_back({std::move(title), std::move(reward)});
    if (hold) {
        co_await qCoro(gate, &RewardGate::released);
    }
}

} // namespace

std::shared_ptr<const CpdRules> shippedRules() {
    QFile file(QStringLiteral(ORVANTA_ASSETS "/rules/cim_cpd_rules.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("the shipped CPD rules cannot be read");
    }
    return std::make_shared<CpdRules>(
        CpdRules::fromJson(Json::parse(file.readAll().toStdString())));
}

LogRig::LogRig(std::shared_ptr<const CpdRules> rules, DateTime start, ContentPack content,
               std::optional<UserState> stored)
    : harness(std::move(content), std::move(stored), start, std::move(rules))
    , _stack(std::make_unique<PageStack>(new QWidget()))
    , _rewards(std::make_shared<std::vector<StudyRig::ShownReward>>()) {
    _stack->resize(1100, 760);
}

LogRig::~LogRig() = default;

PageContext LogRig::context() {
    RewardPresenter present = [this](QWidget*, const Reward& reward, const QString& title) {
        return presentReward(_rewards, &_gate, _hold, reward, title);
    };
    return PageContext{
        .controller = harness.controller(), .navigator = *_stack, .showReward = std::move(present)};
}

} // namespace orvanta::test
