#pragma once

#include "core/data/mock_result.h"
#include "core/data/ordered_map.h"
#include "core/domain/assessment.h"
#include "core/domain/game.h"

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta {

class ContentPack;
class DateTime;
struct CpdRules;
struct UserState;

namespace learner {

// Study time a finished exam adds to the CPD allowance at most, in seconds.
inline constexpr std::int64_t kMockSecondsCap = 7200;

// A practice assessment over the chosen realms. The first draws without regard
// to practice; later ones save practised questions for when the unpractised
// run out.
MockExam newMock(const UserState& state, const ContentPack& content,
                 const std::vector<std::string>& realmIds, std::mt19937& random);

// Scores and records a finished assessment or module exam; `answers` maps
// question ids to chosen option indexes. Every question is reviewed as a
// practice answer would be (good or again); tier-ups are named but earn nothing
// beyond the result's XP.
Reward recordMock(UserState& state, const ContentPack& content, const CpdRules& rules,
                  const MockExam& exam, const OrderedMap<std::int64_t>& answers,
                  std::int64_t seconds, const std::vector<std::string>& realmIds, MockKind kind,
                  const DateTime& now);

// Module exam results of the realm, oldest first.
std::vector<MockResult> moduleResults(const UserState& state, std::string_view realmId);
// The highest-scoring module result, the earliest of equal scores.
std::optional<MockResult> bestModuleResult(const UserState& state, std::string_view realmId);
std::optional<MockResult> lastMock(const UserState& state);

} // namespace learner
} // namespace orvanta
