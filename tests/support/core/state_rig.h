#pragma once

#include "core/data/content_pack.h"
#include "core/data/user_state.h"
#include "core/domain/assessment.h"
#include "core/domain/cpd.h"
#include "core/domain/cpd_rules.h"
#include "core/domain/eligibility.h"
#include "core/domain/game.h"
#include "core/domain/mastery.h"
#include "core/domain/streak_tracker.h"
#include "core/state/answer_outcome.h"
#include "support/core/fake_clock.h"
#include "support/core/small_rules.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta::test {

// A learner's state with fixture content and the small CPD scheme, on a clock
// the test moves: the core's operations under the names the controller gives
// them, with nothing saved and no event loop. Starts the way start-up does,
// with the week's freeze granted. Shuffles draw from a fixed seed.
class StateRig {
public:
    // Monday 2 March 2026, 09:00: inside the CPD year Jan–Dec 2026 for renewal month 1.
    static DateTime defaultStart() { return at(2026, 3, 2, 9, 0); }

    explicit StateRig(ContentPack content, std::optional<UserState> stored = std::nullopt,
                      DateTime start = defaultStart());

    // Reads like the controller harness: `rig->answer(…)`.
    StateRig* operator->() { return this; }
    const UserState& state() const { return _state; }
    UserState& mutableState() { return _state; }
    const std::shared_ptr<const ContentPack>& content() const { return _content; }
    const CpdRules& rules() const { return *_rules; }
    DateTime now() const { return clock.now(); }
    // The content's question with the id; throws when there is none.
    const Question& question(std::string_view id) const;

    AnswerOutcome answer(const Question& question, std::int64_t choice,
                         std::chrono::microseconds took);
    Reward completeLesson(const std::string& skillId, std::chrono::microseconds took);
    Reward completeCase(const std::string& caseId, std::int64_t score);
    Reward recordMock(const MockExam& exam, const OrderedMap<std::int64_t>& answers,
                      std::int64_t seconds, const std::vector<std::string>& realmIds,
                      MockKind kind);
    Reward addCpdEntry(CpdEntry entry);
    void updateCpdEntry(const CpdEntry& entry);
    void deleteCpdEntry(std::string_view id);
    void completeOnboarding(Profile profile, StreakMode mode, std::int64_t weeklyTarget);
    void setStudying(const std::string& trackId, bool studying);
    void setStreakMode(StreakMode mode, std::int64_t weeklyTarget);

    std::vector<Question> lessonCheck(std::string_view skillId) const;
    std::vector<Question> practiceSkill(std::string_view skillId);
    std::vector<Question> practiceRealm(std::string_view realmId);
    std::vector<Question> dueQuestions() const;
    std::int64_t dueCount() const { return static_cast<std::int64_t>(dueQuestions().size()); }
    std::vector<Question> buildReviewSession();
    MockExam newMock(const std::vector<std::string>& realmIds);
    MockExam newModuleMock(std::string_view realmId);
    std::vector<MockResult> moduleResults(std::string_view realmId) const;
    std::optional<MockResult> bestModuleResult(std::string_view realmId) const;
    std::optional<std::int64_t> caseBest(std::string_view caseId) const;
    std::optional<MockResult> lastMock() const;
    SkillRating rating(std::string_view skillId) const;
    Tier tierOf(std::string_view skillId) const;
    double realmReadiness(std::string_view realmId) const;
    double overallReadiness() const;
    Stats stats() const;
    Rank rank() const { return game::rankOf(_state.xp); }
    std::optional<Rank> nextRank() const { return game::nextRank(_state.xp); }
    double rankProgressValue() const { return game::rankProgress(_state.xp); }
    std::int64_t streak() const { return streak::current(_state.streak, now()); }

    CpdYearSummary cpdSummary() const;
    CpdYearSummary cpdSummary(const CpdYear& year) const;
    CpdYear currentCpdYear() const;
    std::vector<CpdYear> loggableYears() const;
    std::int64_t cpdYearsComplete() const;
    std::int64_t daysToDeadline() const;
    std::string exportCpd(const CpdYear& year) const;
    Eligibility eligibility() const;
    std::vector<Chapter> chapters() const;
    std::size_t activeChapter() const { return eligibility::activeChapter(chapters()); }

    FakeClock clock;
    std::mt19937 random{20260302};

private:
    std::shared_ptr<const ContentPack> _content;
    std::shared_ptr<const CpdRules> _rules;
    UserState _state;
};

} // namespace orvanta::test
