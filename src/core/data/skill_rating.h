#pragma once

#include "core/data/date_time.h"
#include "core/data/json.h"

#include <cstdint>
#include <optional>

namespace orvanta {

class JsonObjectReader;

// How well the learner knows one skill.
struct SkillRating {
    double rating = 0;
    std::int64_t attempts = 0;
    std::int64_t correct = 0;
    std::optional<DateTime> last;

    friend bool operator==(const SkillRating&, const SkillRating&) = default;

    Json toJson() const;
    static SkillRating fromJson(const JsonObjectReader& object);
};

} // namespace orvanta
