#include "core/data/skill_rating.h"

#include "core/data/json_reader.h"
#include "core/data/json_write.h"

#include <nlohmann/json.hpp>

namespace orvanta {

Json SkillRating::toJson() const {
    Json json = Json::object();
    json["r"] = rating;
    json["a"] = attempts;
    json["c"] = correct;
    json["last"] = jsonwrite::dateTime(last);
    return json;
}

SkillRating SkillRating::fromJson(const JsonObjectReader& object) {
    SkillRating result;
    result.rating = object.number("r");
    result.attempts = object.integer("a");
    result.correct = object.integer("c");
    result.last = object.optionalDateTime("last");
    return result;
}

} // namespace orvanta
