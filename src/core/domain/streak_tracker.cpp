#include "core/domain/streak_tracker.h"

#include "core/data/json_reader.h"
#include "core/data/json_write.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <vector>

namespace orvanta {
namespace {

constexpr std::int64_t kMaxFreezes = 2;
// How far back `record` looks for the last covered day. A gap this long is
// never bridged.
constexpr std::int64_t kGapSearchDays = 60;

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

std::string dayKey(const DateTime& t) {
    return t.date().key();
}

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

bool StreakTracker::record(const DateTime& t) {
    grantWeeklyFreeze(t);
    const Date today = t.date();
    if (_active(today)) {
        return false;
    }
    if (mode == StreakMode::daily && !activeDays.empty()) {
        // A gap is bridged whole or not at all: freezing only its newest days
        // would still leave the run broken, and the freezes would be wasted.
        std::vector<Date> gap;
        for (Date day = today.addDays(-1);
             static_cast<std::int64_t>(gap.size()) < kGapSearchDays && !_covered(day);
             day = day.addDays(-1)) {
            gap.push_back(day);
        }
        const auto length = static_cast<std::int64_t>(gap.size());
        if (length >= 1 && length < kGapSearchDays && freezes >= length) {
            for (const Date& day : gap) {
                frozenDays.insert(day.key());
            }
            freezes -= length;
        }
    }
    activeDays.insert(today.key());
    best = std::max(best, current(t));
    return true;
}

bool StreakTracker::isActive(const DateTime& t) const {
    return _active(t.date());
}

bool StreakTracker::_covered(const DateTime& t) const {
    return _covered(t.date());
}

bool StreakTracker::_covered(const Date& day) const {
    const std::string key = day.key();
    return activeDays.contains(key) || frozenDays.contains(key);
}

bool StreakTracker::_active(const Date& day) const {
    return activeDays.contains(day.key());
}

std::int64_t StreakTracker::current(const DateTime& t) const {
    return mode == StreakMode::daily ? dailyStreak(t) : weeklyStreak(t);
}

std::int64_t StreakTracker::dailyStreak(const DateTime& t) const {
    // Until today's first activity the run that ended yesterday still stands.
    Date day = t.date();
    if (!_covered(day)) {
        day = day.addDays(-1);
    }
    std::int64_t count = 0;
    for (; _covered(day); day = day.addDays(-1)) {
        if (_active(day)) {
            ++count;
        }
    }
    return count;
}

std::int64_t StreakTracker::weeklyStreak(const DateTime& t) const {
    // A stored target outside 1 to 7 is read as the nearest of them: below 1
    // every week would qualify and the walk would never end.
    const std::int64_t target = std::clamp<std::int64_t>(weeklyTarget, 1, 7);
    const Date monday = mondayOf(t).date();
    std::int64_t streak = _activeDaysInWeek(monday) >= target ? 1 : 0;
    for (Date week = monday.addDays(-7); _activeDaysInWeek(week) >= target;
         week = week.addDays(-7)) {
        ++streak;
    }
    return streak;
}

std::int64_t StreakTracker::activeDaysInWeek(const DateTime& monday) const {
    return _activeDaysInWeek(monday.date());
}

std::int64_t StreakTracker::_activeDaysInWeek(const Date& monday) const {
    std::int64_t count = 0;
    for (int i = 0; i < 7; ++i) {
        if (_active(monday.addDays(i))) {
            ++count;
        }
    }
    return count;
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
