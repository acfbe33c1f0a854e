#include "core/domain/game.h"

namespace orvanta {

void Reward::merge(const Reward& other) {
    xp += other.xp;
    tierUps.insert(tierUps.end(), other.tierUps.begin(), other.tierUps.end());
    badges.insert(badges.end(), other.badges.begin(), other.badges.end());
    if (other.promotion) {
        promotion = other.promotion;
    }
}

namespace game {

const std::array<Rank, kRankCount>& ranks() {
    static const std::array<Rank, kRankCount> table{{
        {"Marketing Intern", 0},
        {"Marketing Assistant", 200},
        {"Marketing Executive", 600},
        {"Marketing Manager", 1500},
        {"Senior Marketing Manager", 3000},
        {"Head of Marketing", 5500},
        {"Marketing Director", 9000},
        {"Chief Marketing Officer", 14000},
    }};
    return table;
}

std::size_t rankIndex(std::int64_t xp) {
    std::size_t index = 0;
    for (std::size_t i = 0; i < kRankCount; ++i) {
        if (ranks()[i].minXp <= xp) {
            index = i;
        }
    }
    return index;
}

const Rank& rankOf(std::int64_t xp) {
    return ranks()[rankIndex(xp)];
}

std::optional<Rank> nextRank(std::int64_t xp) {
    const std::size_t index = rankIndex(xp);
    if (index + 1 >= kRankCount) {
        return std::nullopt;
    }
    return ranks()[index + 1];
}

double rankProgress(std::int64_t xp) {
    const std::size_t index = rankIndex(xp);
    if (index + 1 >= kRankCount) {
        return 1.0;
    }
    const auto floor = static_cast<double>(ranks()[index].minXp);
    const auto ceiling = static_cast<double>(ranks()[index + 1].minXp);
    return (static_cast<double>(xp) - floor) / (ceiling - floor);
}

std::optional<Rank> promotion(std::int64_t before, std::int64_t after) {
    const std::size_t reached = rankIndex(after);
    if (reached > rankIndex(before)) {
        return ranks()[reached];
    }
    return std::nullopt;
}

const std::vector<BadgeDef>& badges() {
    // The descriptions are fixed texts: "35-hour" stays whatever the rules say.
    static const std::vector<BadgeDef> table{
        {"first_lesson", "First Steps", "Finish your first lesson.", "school",
         [](const Stats& s) { return s.lessonsDone >= 1; }},
        {"explorer", "Explorer", "Finish a lesson in every capability area.", "explore",
         [](const Stats& s) { return s.realmCount >= 1 && s.realmsStarted >= s.realmCount; }},
        {"centurion", "Centurion", "Answer 100 questions.", "military_tech",
         [](const Stats& s) { return s.questionsAnswered >= 100; }},
        {"first_reflection", "Reflective Practitioner", "Log your first CPD activity.", "edit_note",
         [](const Stats& s) { return s.cpdEntries >= 1; }},
        {"evidence", "Audit Ready", "Log 5 CPD activities with evidence.", "verified",
         [](const Stats& s) { return s.evidencedEntries >= 5; }},
        {"cpd_10", "Ten Down", "Reach 10 counted CPD hours in a year.", "timer",
         [](const Stats& s) { return s.cpdHoursThisYear >= 10.0; }},
        {"cpd_year", "Year Complete", "Complete a full 35-hour CPD year.", "event_available",
         [](const Stats& s) { return s.cpdYearsComplete >= 1; }},
        {"cpd_two", "Two in a Row", "Complete two CPD years in a row.", "workspace_premium",
         [](const Stats& s) { return s.cpdYearsComplete >= 2; }},
        {"streak_7", "On a Roll", "Reach a streak of 7.", "local_fire_department",
         [](const Stats& s) { return s.bestStreak >= 7; }},
        {"streak_30", "Unstoppable", "Reach a streak of 30.", "whatshot",
         [](const Stats& s) { return s.bestStreak >= 30; }},
        {"capable_realm", "Specialist", "Get every skill in one area to Capable.", "star",
         [](const Stats& s) { return s.capableRealms >= 1; }},
        {"full_circle", "Full Circle", "Get every skill in every area to Capable.", "stars",
         [](const Stats& s) { return s.realmCount >= 1 && s.capableRealms >= s.realmCount; }},
        {"first_mock", "Into the Arena", "Take a practice assessment.", "sports_martial_arts",
         [](const Stats& s) { return s.mocksTaken >= 1; }},
        {"mock_pass", "Boss Beaten", "Pass a practice assessment.", "emoji_events",
         [](const Stats& s) { return s.mocksPassed >= 1; }},
        {"module_pass", "Module Ready", "Pass a Level 4 practice module exam.", "school",
         [](const Stats& s) { return s.modulesPassed >= 1; }},
        {"certificate_ready", "Certificate Ready", "Pass practice exams in 4 Level 4 modules.",
         "workspace_premium", [](const Stats& s) { return s.modulesPassed >= 4; }},
    };
    return table;
}

const BadgeDef* badge(std::string_view id) {
    for (const BadgeDef& candidate : badges()) {
        if (candidate.id == id) {
            return &candidate;
        }
    }
    return nullptr;
}

std::vector<BadgeDef> newBadges(const Stats& stats, const OrderedMap<std::string>& earned) {
    std::vector<BadgeDef> result;
    for (const BadgeDef& candidate : badges()) {
        if (!earned.contains(candidate.id) && candidate.test(stats)) {
            result.push_back(candidate);
        }
    }
    return result;
}

} // namespace game
} // namespace orvanta
