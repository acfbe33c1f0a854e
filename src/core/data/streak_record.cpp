#include "core/data/streak_record.h"

#include "core/data/json_reader.h"
#include "core/data/json_write.h"

#include <nlohmann/json.hpp>

namespace orvanta {
namespace {

std::set<std::string> dayKeySet(const JsonArrayReader& array) {
    std::set<std::string> keys;
    for (std::size_t i = 0; i < array.size(); ++i) {
        keys.insert(array.text(i));
    }
    return keys;
}

} // namespace

std::string_view name(StreakMode mode) {
    return kStreakModeNames[static_cast<std::size_t>(mode)];
}

Json StreakRecord::toJson() const {
    Json json = Json::object();
    json["mode"] = name(mode);
    json["target"] = weeklyTarget;
    json["active"] = jsonwrite::texts(activeDays);
    json["frozen"] = jsonwrite::texts(frozenDays);
    json["freezes"] = freezes;
    json["grant"] = jsonwrite::text(lastGrantWeek);
    json["best"] = best;
    return json;
}

StreakRecord StreakRecord::fromJson(const JsonObjectReader& object) {
    StreakRecord record;
    record.mode = object.enumeration<StreakMode>("mode", kStreakModeNames);
    record.weeklyTarget = object.integer("target");
    record.activeDays = dayKeySet(object.array("active"));
    record.frozenDays = dayKeySet(object.array("frozen"));
    record.freezes = object.integer("freezes");
    record.lastGrantWeek = object.optionalText("grant");
    record.best = object.optionalInteger("best").value_or(0);
    return record;
}

} // namespace orvanta
