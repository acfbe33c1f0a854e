#pragma once

#include "core/data/content_pack.h"

#include <cstddef>
#include <random>
#include <string_view>
#include <vector>

namespace orvanta {

class DateTime;
struct UserState;

namespace learner {

// Questions a realm practice session, the daily review and a lesson's check ask
// at most.
inline constexpr std::size_t kRealmPracticeSize = 10;
inline constexpr std::size_t kReviewSessionSize = 12;
inline constexpr std::size_t kLessonCheckSize = 3;

// Up to three of the skill's questions, easiest first; empty for an unknown skill.
std::vector<Question> lessonCheck(const ContentPack& content, std::string_view skillId);
// Every question of the skill, shuffled; empty for an unknown skill.
std::vector<Question> practiceSkill(const ContentPack& content, std::string_view skillId,
                                    std::mt19937& random);
// Up to ten of the realm's questions, shuffled. Throws std::out_of_range for an
// unknown realm.
std::vector<Question> practiceRealm(const ContentPack& content, std::string_view realmId,
                                    std::mt19937& random);
// Questions whose cards are due at `now`, most overdue first; questions that
// left the content are skipped.
std::vector<Question> dueQuestions(const UserState& state, const ContentPack& content,
                                   const DateTime& now);
// Up to twelve questions: the most overdue, topped up with fresh ones of the
// core and the studied tracks (easy questions of finished lessons first), then
// shuffled.
std::vector<Question> reviewSession(const UserState& state, const ContentPack& content,
                                    const DateTime& now, std::mt19937& random);

} // namespace learner
} // namespace orvanta
