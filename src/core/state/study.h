#pragma once

#include "core/data/skill_rating.h"
#include "core/domain/fsrs.h"
#include "core/domain/mastery.h"
#include "core/state/answer_outcome.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvanta {

class ContentPack;
class DateTime;
struct CpdRules;
struct Question;
struct UserState;

namespace learner {

// Study time added to the CPD allowance per event, in whole seconds.
inline constexpr std::int64_t kAnswerSecondsCap = 180;
inline constexpr std::int64_t kLessonSecondsCap = 1200;

// Whole seconds of a measured time, at most `cap`; a negative time counts 0.
std::int64_t cappedSeconds(std::chrono::microseconds took, std::int64_t cap);

// One answered question, the step practice and exams share: when `grade` is
// given the question's card is reviewed with it, then the skill's rating moves.
// Counts the answer. Gives the line naming the skill's new tier when it rose
// one ("Skill name → Capable").
std::optional<std::string> reviewAnswer(UserState& state, const ContentPack& content,
                                        const Question& question, bool correct,
                                        std::optional<Grade> grade, const DateTime& now);

// Records one practice answer: card, rating, XP, study time and the study day.
// `choice` is an index into the question's own options. Questions outside the
// content's index (case studies) get no card.
AnswerOutcome answer(UserState& state, const ContentPack& content, const CpdRules& rules,
                     const Question& question, std::int64_t choice, std::chrono::microseconds took,
                     const DateTime& now);
// 20 XP the first time, 5 after; study time and the study day.
Reward completeLesson(UserState& state, const ContentPack& content, const CpdRules& rules,
                      const std::string& skillId, std::chrono::microseconds took,
                      const DateTime& now);
// Keeps the best score; 20 XP the first run, 5 after. No study day and no study
// time: the case's answers recorded both.
Reward completeCase(UserState& state, const ContentPack& content, const CpdRules& rules,
                    const std::string& caseId, std::int64_t score, const DateTime& now);

// The stored rating, or a fresh one (not stored) for a skill never answered.
SkillRating rating(const UserState& state, std::string_view skillId);
Tier tierOf(const UserState& state, std::string_view skillId);
std::optional<std::int64_t> caseBest(const UserState& state, std::string_view caseId);

} // namespace learner
} // namespace orvanta
