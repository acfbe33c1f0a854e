#include "core/data/card_state.h"

#include "core/data/json_reader.h"
#include "core/data/json_write.h"

#include <nlohmann/json.hpp>

namespace orvanta {

Json CardState::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["s"] = stability;
    json["d"] = difficulty;
    json["r"] = reps;
    json["l"] = lapses;
    json["due"] = jsonwrite::dateTime(due);
    json["last"] = jsonwrite::dateTime(last);
    return json;
}

CardState CardState::fromJson(const JsonObjectReader& object) {
    CardState card;
    card.id = object.text("id");
    card.stability = object.number("s");
    card.difficulty = object.number("d");
    card.reps = object.integer("r");
    card.lapses = object.integer("l");
    card.due = object.optionalDateTime("due");
    card.last = object.optionalDateTime("last");
    return card;
}

} // namespace orvanta
