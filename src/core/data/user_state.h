#pragma once

#include "core/data/card_state.h"
#include "core/data/cpd_entry.h"
#include "core/data/json.h"
#include "core/data/mock_result.h"
#include "core/data/ordered_map.h"
#include "core/data/profile.h"
#include "core/data/skill_rating.h"
#include "core/data/streak_record.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvanta {

// Everything the app remembers about the learner: the content of state.json and
// of the cloud row. Construct with designated initialisers for named fields.
struct UserState {
    // The document's format, written under "v".
    static constexpr std::int64_t kFormatVersion = 1;

    Profile profile;
    std::int64_t xp = 0;
    StreakRecord streak;
    // Skill id → rating, one per skill answered at least once.
    OrderedMap<SkillRating> skills;
    // Question id → card, one per question answered at least once.
    OrderedMap<CardState> cards;
    OrderedSet lessonsDone;
    // In the order entries were added.
    std::vector<CpdEntry> cpd;
    // Oldest first.
    std::vector<MockResult> mocks;
    // Badge id → local date-time text of the moment it was earned.
    OrderedMap<std::string> badges;
    // Case-study id → best score.
    OrderedMap<std::int64_t> caseBest;
    std::int64_t questionsAnswered = 0;
    std::int64_t unloggedStudySeconds = 0;

    friend bool operator==(const UserState&, const UserState&) = default;

    // The whole document, keys in their fixed order.
    Json toJson() const;
    // The same document as compact JSON text, exactly toJson().dump(), written
    // straight from the records: several times faster on a large state
    // (user_state_text.cpp).
    std::string toJsonText() const;
    // Reads a whole document strictly; any error throws FormatError and no
    // partial state is produced.
    static UserState fromJson(const Json& json);
};

} // namespace orvanta
