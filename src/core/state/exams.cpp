#include "core/state/exams.h"

#include "core/data/user_state.h"
#include "core/state/settlement.h"
#include "core/state/study.h"

#include <algorithm>

namespace orvanta::learner {

MockExam newMock(const UserState& state, const ContentPack& content,
                 const std::vector<std::string>& realmIds, std::mt19937& random) {
    OrderedSet seen;
    if (!state.mocks.empty()) {
        for (const auto& [id, card] : state.cards) {
            seen.insert(id);
        }
    }
    return assessment::buildMock(content, realmIds, seen, random);
}

Reward recordMock(UserState& state, const ContentPack& content, const CpdRules& rules,
                  const MockExam& exam, const OrderedMap<std::int64_t>& answers,
                  std::int64_t seconds, const std::vector<std::string>& realmIds, MockKind kind,
                  const DateTime& now) {
    const double passMark =
        kind == MockKind::module ? assessment::kModulePassMark : assessment::kMockPassMark;
    MockResult result =
        assessment::scoreMock(exam, answers, now, kind, realmIds, seconds, passMark);
    const bool passed = assessment::passed(result);
    state.mocks.push_back(std::move(result));

    Reward reward(passed ? game::kXpMockPassed : game::kXpMockOther);
    for (const Question& question : exam.allQuestions()) {
        const std::int64_t* chosen = answers.find(question.id);
        const bool correct = chosen != nullptr && *chosen == question.answer;
        if (std::optional<std::string> tierUp = reviewAnswer(
                state, content, question, correct, correct ? Grade::good : Grade::again, now)) {
            reward.tierUps.push_back(std::move(*tierUp));
        }
    }
    state.unloggedStudySeconds += std::clamp<std::int64_t>(seconds, 0, kMockSecondsCap);
    recordStudyDay(state, now);
    return settle(state, content, rules, std::move(reward), now);
}

std::vector<MockResult> moduleResults(const UserState& state, std::string_view realmId) {
    std::vector<MockResult> results;
    for (const MockResult& result : state.mocks) {
        if (result.kind == MockKind::module &&
            std::find(result.realms.begin(), result.realms.end(), realmId) != result.realms.end()) {
            results.push_back(result);
        }
    }
    return results;
}

std::optional<MockResult> bestModuleResult(const UserState& state, std::string_view realmId) {
    std::optional<MockResult> best;
    for (MockResult& result : moduleResults(state, realmId)) {
        if (!best || assessment::score(result) > assessment::score(*best)) {
            best = std::move(result);
        }
    }
    return best;
}

std::optional<MockResult> lastMock(const UserState& state) {
    return state.mocks.empty() ? std::nullopt : std::optional<MockResult>(state.mocks.back());
}

} // namespace orvanta::learner
