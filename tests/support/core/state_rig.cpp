#include "support/core/state_rig.h"

#include "core/domain/mastery.h"
#include "core/domain/streak_tracker.h"
#include "core/state/cpd_log.h"
#include "core/state/exams.h"
#include "core/state/learner_settings.h"
#include "core/state/progress.h"
#include "core/state/question_picks.h"
#include "core/state/stats.h"
#include "core/state/study.h"

#include <stdexcept>

namespace orvanta::test {

StateRig::StateRig(ContentPack content, std::optional<UserState> stored, DateTime start)
    : clock(start)
    , _content(std::make_shared<ContentPack>(std::move(content)))
    , _rules(smallRules())
    , _state(stored ? std::move(*stored) : UserState{}) {
    streak::grantWeeklyFreeze(_state.streak, start);
}

const Question& StateRig::question(std::string_view id) const {
    const Question* found = _content->question(id);
    if (found == nullptr) {
        throw std::out_of_range("no question " + std::string(id));
    }
    return *found;
}

AnswerOutcome StateRig::answer(const Question& question, std::int64_t choice,
                               std::chrono::microseconds took) {
    return learner::answer(_state, *_content, *_rules, question, choice, took, now());
}

Reward StateRig::completeLesson(const std::string& skillId, std::chrono::microseconds took) {
    return learner::completeLesson(_state, *_content, *_rules, skillId, took, now());
}

Reward StateRig::completeCase(const std::string& caseId, std::int64_t score) {
    return learner::completeCase(_state, *_content, *_rules, caseId, score, now());
}

Reward StateRig::recordMock(const MockExam& exam, const OrderedMap<std::int64_t>& answers,
                            std::int64_t seconds, const std::vector<std::string>& realmIds,
                            MockKind kind) {
    return learner::recordMock(_state, *_content, *_rules, exam, answers, seconds, realmIds, kind,
                               now());
}

Reward StateRig::addCpdEntry(CpdEntry entry) {
    return learner::addCpdEntry(_state, *_content, *_rules, std::move(entry), now());
}

void StateRig::updateCpdEntry(const CpdEntry& entry) {
    learner::updateCpdEntry(_state, *_content, *_rules, entry, now());
}

void StateRig::deleteCpdEntry(std::string_view id) {
    learner::deleteCpdEntry(_state, id);
}

void StateRig::completeOnboarding(Profile profile, StreakMode mode, std::int64_t weeklyTarget) {
    learner::completeOnboarding(_state, std::move(profile), mode, weeklyTarget);
}

void StateRig::setStudying(const std::string& trackId, bool studying) {
    learner::setStudying(_state, trackId, studying);
}

void StateRig::setStreakMode(StreakMode mode, std::int64_t weeklyTarget) {
    learner::setStreakMode(_state, mode, weeklyTarget);
}

std::vector<Question> StateRig::lessonCheck(std::string_view skillId) const {
    return learner::lessonCheck(*_content, skillId);
}

std::vector<Question> StateRig::practiceSkill(std::string_view skillId) {
    return learner::practiceSkill(*_content, skillId, random);
}

std::vector<Question> StateRig::practiceRealm(std::string_view realmId) {
    return learner::practiceRealm(*_content, realmId, random);
}

std::vector<Question> StateRig::dueQuestions() const {
    return learner::dueQuestions(_state, *_content, now());
}

std::vector<Question> StateRig::buildReviewSession() {
    return learner::reviewSession(_state, *_content, now(), random);
}

MockExam StateRig::newMock(const std::vector<std::string>& realmIds) {
    return learner::newMock(_state, *_content, realmIds, random);
}

MockExam StateRig::newModuleMock(std::string_view realmId) {
    return assessment::buildModuleMock(_content->realm(realmId), random);
}

std::vector<MockResult> StateRig::moduleResults(std::string_view realmId) const {
    return learner::moduleResults(_state, realmId);
}

std::optional<MockResult> StateRig::bestModuleResult(std::string_view realmId) const {
    return learner::bestModuleResult(_state, realmId);
}

std::optional<std::int64_t> StateRig::caseBest(std::string_view caseId) const {
    return learner::caseBest(_state, caseId);
}

std::optional<MockResult> StateRig::lastMock() const {
    return learner::lastMock(_state);
}

SkillRating StateRig::rating(std::string_view skillId) const {
    return learner::rating(_state, skillId);
}

Tier StateRig::tierOf(std::string_view skillId) const {
    return learner::tierOf(_state, skillId);
}

double StateRig::realmReadiness(std::string_view realmId) const {
    return mastery::realmReadiness(_content->realm(realmId), _state.skills);
}

double StateRig::overallReadiness() const {
    return mastery::overallReadiness(*_content, _state.skills);
}

Stats StateRig::stats() const {
    return learner::stats(_state, *_content, *_rules, now());
}

CpdYearSummary StateRig::cpdSummary() const {
    return learner::cpdSummary(_state, *_rules, now());
}

CpdYearSummary StateRig::cpdSummary(const CpdYear& year) const {
    return learner::cpdSummary(_state, *_rules, year);
}

CpdYear StateRig::currentCpdYear() const {
    return learner::currentCpdYear(_state, now());
}

std::vector<CpdYear> StateRig::loggableYears() const {
    return learner::loggableYears(_state, now());
}

std::int64_t StateRig::cpdYearsComplete() const {
    return learner::cpdYearsComplete(_state, *_rules, now());
}

std::int64_t StateRig::daysToDeadline() const {
    return learner::daysToDeadline(_state, now());
}

std::string StateRig::exportCpd(const CpdYear& year) const {
    return learner::exportCpd(_state, *_rules, year);
}

Eligibility StateRig::eligibility() const {
    return learner::eligibility(_state, *_rules, now());
}

std::vector<Chapter> StateRig::chapters() const {
    return learner::chapters(_state, *_content, *_rules, now());
}

} // namespace orvanta::test
