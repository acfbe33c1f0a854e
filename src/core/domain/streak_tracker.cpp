#include "core/domain/streak_tracker.h"

#include "core/data/json_reader.h"
#include "core/data/json_write.h"

#include <nlohmann/json.hpp>

namespace orvanta {
namespace {

constexpr std::int64_t kMaxFreezes = 2;

std::set<std::string> dayKeySet(const JsonArrayReader& array) {
    std::set<std::string> keys;
    for (std::size_t i = 0; i < array.size(); ++i) {
        keys.insert(array.text(i));
    }
    return keys;
}

} // namespace

std::string_view name(StreakMode mode) { return kStreakModeNames[static_cast<std::size_t>(mode)]; }

std::string dayKey(const DateTime& t) { return t.date().key(); }

DateTime mondayOf(const DateTime& t) {
    const Date date = t.date();
    return DateTime::fromParts(date.addDays(-(date.weekday() - 1)));
}

void StreakTracker::grantWeeklyFreeze(const DateTime& t) {
    std::string week = dayKey(mondayOf(t));
    if (lastGrantWeek == week) {
        return;
    }
    lastGrantWeek = std::move(week);
    if (freezes < kMaxFreezes) {
        ++freezes;
    }
}

Json StreakTracker::toJson() const {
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

StreakTracker StreakTracker::fromJson(const JsonObjectReader& object) {
    StreakTracker tracker;
    tracker.mode = object.enumeration<StreakMode>("mode", kStreakModeNames);
    tracker.weeklyTarget = object.integer("target");
    tracker.activeDays = dayKeySet(object.array("active"));
    tracker.frozenDays = dayKeySet(object.array("frozen"));
    tracker.freezes = object.integer("freezes");
    tracker.lastGrantWeek = object.optionalText("grant");
    tracker.best = object.optionalInteger("best").value_or(0);
    return tracker;
}

} // namespace orvanta
