#pragma once

#include "core/data/ordered_map.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta {

// One rung of the ladder of job titles that XP climbs.
struct Rank {
    std::string name{};
    // XP total from which the rank is held.
    std::int64_t minXp = 0;

    friend bool operator==(const Rank&, const Rank&) = default;
};

// The learner's counts that badges and quest missions test, built afresh from
// the live state whenever they are needed.
struct Stats {
    // Different Level 4 modules with a passed practice exam.
    std::int64_t modulesPassed = 0;
    std::int64_t lessonsDone = 0;
    // Core realms with at least one finished lesson.
    std::int64_t realmsStarted = 0;
    std::int64_t questionsAnswered = 0;
    std::int64_t cpdEntries = 0;
    // Counted hours of the current CPD year.
    double cpdHoursThisYear = 0;
    // Consecutive complete CPD years.
    std::int64_t cpdYearsComplete = 0;
    // The streak tracker's best, in days or weeks.
    std::int64_t bestStreak = 0;
    // Practice Chartered Marketer assessments taken and passed in every section.
    std::int64_t mocksTaken = 0;
    std::int64_t mocksPassed = 0;
    // Core realms whose every skill is Capable or higher.
    std::int64_t capableRealms = 0;
    // Core realms in the content.
    std::int64_t realmCount = 0;
    // CPD entries with evidence.
    std::int64_t evidencedEntries = 0;

    friend bool operator==(const Stats&, const Stats&) = default;
};

// A milestone badge and the test that earns it.
struct BadgeDef {
    // Key under which an earned badge is stored.
    std::string id{};
    std::string name{};
    // How to earn it.
    std::string description{};
    // An icon name.
    std::string icon{};
    bool (*test)(const Stats&) = nullptr;

    friend bool operator==(const BadgeDef&, const BadgeDef&) = default;
};

// The outcome of one activity, or of several merged: shown once in the reward
// dialog, then dropped.
struct Reward {
    std::int64_t xp = 0;
    // "Skill name → Tier", one per skill that rose a tier.
    std::vector<std::string> tierUps;
    // Newly earned, in table order.
    std::vector<BadgeDef> badges;
    // The highest rank reached when the XP total crossed into a higher one.
    std::optional<Rank> promotion;

    Reward() = default;
    explicit Reward(std::int64_t earned)
        : xp(earned) {}

    friend bool operator==(const Reward&, const Reward&) = default;

    // Adds the other's XP, appends its tier-ups and badges, and takes its
    // promotion when it has one.
    void merge(const Reward& other);
};

namespace game {

// XP each activity earns, before it is added to the total.
inline constexpr std::int64_t kXpCorrectAnswer = 5;
inline constexpr std::int64_t kXpWrongAnswer = 1;
// On top of the answer's own XP, when it lifts its skill a tier.
inline constexpr std::int64_t kXpTierUp = 50;
inline constexpr std::int64_t kXpLessonFirst = 20;
inline constexpr std::int64_t kXpLessonAgain = 5;
inline constexpr std::int64_t kXpCaseFirst = 20;
inline constexpr std::int64_t kXpCaseAgain = 0;
// A practice assessment or module exam with every section passed, or not.
inline constexpr std::int64_t kXpMockPassed = 125;
inline constexpr std::int64_t kXpMockOther = 50;
// A CPD entry with evidence, or without.
inline constexpr std::int64_t kXpCpdWithEvidence = 35;
inline constexpr std::int64_t kXpCpdWithoutEvidence = 25;

inline constexpr std::size_t kRankCount = 8;

// The eight ranks, lowest first.
const std::array<Rank, kRankCount>& ranks();
// The highest rank whose threshold the total has reached; 0 below every one.
std::size_t rankIndex(std::int64_t xp);
const Rank& rankOf(std::int64_t xp);
// None at the top rank.
std::optional<Rank> nextRank(std::int64_t xp);
// Progress from the current rank's threshold to the next one's, 1.0 at the top.
double rankProgress(std::int64_t xp);
// The rank reached when the total went from `before` to `after`, if higher.
std::optional<Rank> promotion(std::int64_t before, std::int64_t after);

// The sixteen badges, in the order they are tested and listed.
const std::vector<BadgeDef>& badges();
// The badge with the id, or null.
const BadgeDef* badge(std::string_view id);
// Badges whose test holds and that are not yet keys of `earned`, in table
// order. Earned badges are never tested again, so none is ever taken back.
std::vector<BadgeDef> newBadges(const Stats& stats, const OrderedMap<std::string>& earned);

} // namespace game
} // namespace orvanta
