#pragma once

#include "core/data/ordered_map.h"
#include "core/data/skill_rating.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace orvanta {

class ContentPack;
class DateTime;
struct Realm;

// How far a skill has come, lowest first; shown as positions 1 to 5.
enum class Tier { aware, knowledgeable, capable, skilled, expert };

inline constexpr std::array<std::string_view, 5> kTierLabels{"Aware", "Knowledgeable", "Capable",
                                                             "Skilled", "Expert"};

// "Aware" … "Expert".
std::string_view label(Tier tier);
// 1 for `aware` up to 5 for `expert`.
int position(Tier tier);

// A skill's rating is one number on a logistic scale: p = σ(rating) is the
// chance of answering a medium question correctly. Each answer moves it by how
// surprising the answer was for the question's difficulty.
namespace mastery {

inline constexpr double kMinRating = -4;
inline constexpr double kMaxRating = 4;
// A skill not answered for more than this many whole days needs a refresh.
inline constexpr std::int64_t kRefreshAfterDays = 21;
// Answers a skill needs before its full p counts towards readiness.
inline constexpr std::int64_t kConfidentAttempts = 6;

// σ(rating): the chance of a correct answer to a medium question.
double probability(const SkillRating& rating);
// The chance of a correct answer to a question of `difficulty` (1 easy, 2
// medium, 3 hard; any other value counts as medium).
double expected(const SkillRating& rating, std::int64_t difficulty);
// Applies one answer given at `now`.
void update(SkillRating& rating, const DateTime& now, bool correct, std::int64_t difficulty);
Tier tier(const SkillRating& rating);
// True once more than 21 whole days have passed since the last answer.
bool needsRefresh(const SkillRating& rating, const DateTime& now);
// p discounted for skills with fewer than 6 answers; in [0, 1).
double confidentMastery(const SkillRating& rating);

// The mean confident mastery of a list of skills, none counting 0; 0 for an
// empty list. Unanswered skills pull it down, so it rewards breadth.
double readiness(const std::vector<std::optional<SkillRating>>& ratings);
// Readiness over one realm's skills in order.
double realmReadiness(const Realm& realm, const OrderedMap<SkillRating>& ratings);
// Readiness over every skill of the core realms (tracks left out).
double overallReadiness(const ContentPack& pack, const OrderedMap<SkillRating>& ratings);
// A readiness as the whole percentage shown on screen.
std::int64_t percent(double readiness);

} // namespace mastery

} // namespace orvanta
