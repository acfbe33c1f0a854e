#include "core/state/study.h"

#include "core/data/content_pack.h"
#include "core/data/user_state.h"
#include "core/state/settlement.h"

#include <algorithm>

namespace orvanta::learner {
namespace {

// The line naming a skill that rose a tier: "Skill name → Capable".
std::string tierUpLine(const ContentPack& content, const std::string& skillId, Tier tier) {
    const Skill* skill = content.skill(skillId);
    return (skill != nullptr ? skill->name : skillId) + " \u2192 " + std::string(label(tier));
}

} // namespace

std::int64_t cappedSeconds(std::chrono::microseconds took, std::int64_t cap) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(took).count();
    return std::clamp<std::int64_t>(seconds, 0, cap);
}

std::optional<std::string> reviewAnswer(UserState& state, const ContentPack& content,
                                        const Question& question, bool correct,
                                        std::optional<Grade> grade, const DateTime& now) {
    if (grade) {
        CardState& card = state.cards[question.id];
        card.id = question.id;
        Fsrs().review(card, *grade, now);
    }
    SkillRating& skillRating = state.skills[question.skillId];
    const Tier before = mastery::tier(skillRating);
    mastery::update(skillRating, now, correct, question.difficulty);
    const Tier after = mastery::tier(skillRating);
    state.questionsAnswered += 1;
    if (after > before) {
        return tierUpLine(content, question.skillId, after);
    }
    return std::nullopt;
}

AnswerOutcome answer(UserState& state, const ContentPack& content, const CpdRules& rules,
                     const Question& question, std::int64_t choice, std::chrono::microseconds took,
                     const DateTime& now) {
    const bool correct = choice == question.answer;
    // Only indexed questions are scheduled; case-study questions move the rating alone.
    const std::optional<Grade> grade = content.question(question.id) != nullptr
                                           ? std::optional(fsrs::gradeFromAnswer(correct, took))
                                           : std::nullopt;
    Reward reward(correct ? game::kXpCorrectAnswer : game::kXpWrongAnswer);
    if (std::optional<std::string> tierUp =
            reviewAnswer(state, content, question, correct, grade, now)) {
        reward.xp += game::kXpTierUp;
        reward.tierUps.push_back(std::move(*tierUp));
    }
    state.unloggedStudySeconds += cappedSeconds(took, kAnswerSecondsCap);
    recordStudyDay(state, now);
    return AnswerOutcome{.correct = correct,
                         .reward = settle(state, content, rules, std::move(reward), now)};
}

Reward completeLesson(UserState& state, const ContentPack& content, const CpdRules& rules,
                      const std::string& skillId, std::chrono::microseconds took,
                      const DateTime& now) {
    const bool first = state.lessonsDone.insert(skillId);
    state.unloggedStudySeconds += cappedSeconds(took, kLessonSecondsCap);
    recordStudyDay(state, now);
    return settle(state, content, rules,
                  Reward(first ? game::kXpLessonFirst : game::kXpLessonAgain), now);
}

Reward completeCase(UserState& state, const ContentPack& content, const CpdRules& rules,
                    const std::string& caseId, std::int64_t score, const DateTime& now) {
    const std::int64_t* best = state.caseBest.find(caseId);
    const bool first = best == nullptr;
    if (first || *best < score) {
        state.caseBest.set(caseId, score);
    }
    return settle(state, content, rules, Reward(first ? game::kXpCaseFirst : game::kXpCaseAgain),
                  now);
}

SkillRating rating(const UserState& state, std::string_view skillId) {
    const SkillRating* stored = state.skills.find(skillId);
    return stored != nullptr ? *stored : SkillRating{};
}

Tier tierOf(const UserState& state, std::string_view skillId) {
    return mastery::tier(rating(state, skillId));
}

std::optional<std::int64_t> caseBest(const UserState& state, std::string_view caseId) {
    const std::int64_t* best = state.caseBest.find(caseId);
    return best != nullptr ? std::optional<std::int64_t>(*best) : std::nullopt;
}

} // namespace orvanta::learner
