#include "core/data/cpd_entry.h"

#include "core/data/json_reader.h"
#include "core/data/json_write.h"

#include <nlohmann/json.hpp>

namespace orvanta {

Json CpdEntry::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["title"] = title;
    json["type"] = type;
    json["hours"] = hours;
    json["date"] = date.toString();
    json["reflection"] = reflection;
    json["evidence"] = evidence;
    json["realm"] = jsonwrite::text(realm);
    json["fromApp"] = fromApp;
    return json;
}

CpdEntry CpdEntry::fromJson(const JsonObjectReader& object) {
    CpdEntry entry;
    entry.id = object.text("id");
    entry.title = object.text("title");
    entry.type = object.text("type");
    entry.hours = object.number("hours");
    entry.date = object.dateTime("date");
    entry.reflection = object.text("reflection");
    entry.evidence = object.optionalText("evidence").value_or("");
    entry.realm = object.optionalText("realm");
    entry.fromApp = object.optionalBoolean("fromApp").value_or(false);
    return entry;
}

} // namespace orvanta
