#pragma once

#include "core/data/date_time.h"
#include "core/data/json.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta {

class JsonObjectReader;

// One kind of CPD activity and how its hours count.
struct CpdActivityType {
    // What `CpdEntry.type` holds: "formal", "onTheJob", "professional", "informal", "other".
    std::string id;
    std::string label;
    // Most hours of this type that count in one CPD year.
    double maxHours = 0;
    // Hours count only for entries with evidence.
    bool evidenceRequired = false;
    // Help shown in the entry editor.
    std::string examples;

    friend bool operator==(const CpdActivityType&, const CpdActivityType&) = default;

    static CpdActivityType fromJson(const JsonObjectReader& object);
};

// The CPD scheme as data, read once at start-up and shared read-only.
struct CpdRules {
    // Counted hours a CPD year needs to be complete.
    double annualHours = 0;
    // Least reflection length, in UTF-16 code units, for an entry not to be short.
    std::int64_t reflectionMinChars = 0;
    std::int64_t consecutiveYearsForChartered = 0;
    // In file order; the first is also the fallback type.
    std::vector<CpdActivityType> types;
    // Shown as written.
    std::string lastVerified;
    std::string sourceUrl;
    // When CIM changed the Chartered criteria.
    DateTime transitionCutoff;
    // Years after the cutoff during which earlier members may still qualify the old way.
    std::int64_t transitionYears = 0;

    friend bool operator==(const CpdRules&, const CpdRules&) = default;

    // Throws FormatError naming the key path when the object does not fit.
    static CpdRules fromJson(const Json& json);
    // The first type with the id, else the first type of the list.
    const CpdActivityType& type(std::string_view id) const;
};

} // namespace orvanta
