#pragma once

#include "core/data/date_time.h"
#include "core/data/json.h"

#include <cstdint>
#include <optional>
#include <string>

namespace orvanta {

class JsonObjectReader;

// The spaced-repetition memory of one question.
struct CardState {
    std::string id;
    // In days.
    double stability = 0;
    // 1 to 10 once reviewed.
    double difficulty = 0;
    // 0 means never reviewed.
    std::int64_t reps = 0;
    // Wrong answers after the first review.
    std::int64_t lapses = 0;
    std::optional<DateTime> due;
    std::optional<DateTime> last;

    friend bool operator==(const CardState&, const CardState&) = default;

    Json toJson() const;
    static CardState fromJson(const JsonObjectReader& object);
};

} // namespace orvanta
