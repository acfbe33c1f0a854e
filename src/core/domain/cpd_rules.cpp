#include "core/domain/cpd_rules.h"

#include "core/data/format_error.h"
#include "core/data/json_reader.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace orvanta {

CpdActivityType CpdActivityType::fromJson(const JsonObjectReader& object) {
    CpdActivityType type;
    type.id = object.text("id");
    type.label = object.text("label");
    // The percentage documents the cap; the hours applied are "maxHours". It must
    // still be an integer so that a mistyped file is caught.
    object.integer("capPct");
    type.maxHours = object.number("maxHours");
    type.evidenceRequired = object.boolean("evidenceRequired");
    type.examples = object.text("examples");
    return type;
}

CpdRules CpdRules::fromJson(const Json& json) {
    const JsonObjectReader object(json, "");
    object.text("id");
    object.text("label");

    CpdRules rules;
    rules.annualHours = object.number("annualHours");
    rules.reflectionMinChars = object.integer("reflectionMinChars");
    rules.consecutiveYearsForChartered = object.integer("consecutiveYearsForChartered");
    const JsonArrayReader types = object.array("types");
    // The first type is the fallback for entries of unknown types, so there must be one.
    if (types.size() == 0) {
        throw FormatError(object.keyPath("types"), "expected at least one activity type");
    }
    for (std::size_t i = 0; i < types.size(); ++i) {
        rules.types.push_back(CpdActivityType::fromJson(types.object(i)));
    }
    rules.lastVerified = object.text("lastVerified");
    rules.sourceUrl = object.text("sourceUrl");
    rules.transitionCutoff = object.dateTime("transitionCutoff");
    rules.transitionYears = object.integer("transitionYears");
    return rules;
}

const CpdActivityType& CpdRules::type(std::string_view id) const {
    for (const CpdActivityType& candidate : types) {
        if (candidate.id == id) {
            return candidate;
        }
    }
    if (types.empty()) {
        throw std::out_of_range("the CPD rules hold no activity types");
    }
    return types.front();
}

} // namespace orvanta
