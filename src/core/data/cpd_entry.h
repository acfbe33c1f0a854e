#pragma once

#include "core/data/date_time.h"
#include "core/data/json.h"

#include <optional>
#include <string>

namespace orvanta {

class JsonObjectReader;

// One logged CPD activity.
struct CpdEntry {
    std::string id;
    std::string title;
    // Id of an activity type of the CPD rules.
    std::string type;
    double hours = 0;
    DateTime date;
    std::string reflection;
    // Where the evidence can be found; empty when none.
    std::string evidence;
    std::optional<std::string> realm;
    // Made from study time logged in this app.
    bool fromApp = false;

    friend bool operator==(const CpdEntry&, const CpdEntry&) = default;

    Json toJson() const;
    static CpdEntry fromJson(const JsonObjectReader& object);
};

} // namespace orvanta
