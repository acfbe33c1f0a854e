#include "core/data/mock_result.h"

#include "core/data/json_reader.h"
#include "core/data/json_write.h"

#include <nlohmann/json.hpp>

namespace orvanta {

std::string_view name(MockKind kind) {
    return kMockKindNames[static_cast<std::size_t>(kind)];
}

Json MockResult::toJson() const {
    Json json = Json::object();
    json["date"] = date.toString();
    json["realms"] = jsonwrite::texts(realms);
    json["secs"] = seconds;
    json["kind"] = name(kind);
    Json sectionArray = Json::array();
    for (const SectionResult& section : sections) {
        Json item = Json::object();
        item["t"] = section.title;
        item["c"] = section.correct;
        item["n"] = section.total;
        item["pm"] = section.passMark;
        sectionArray.push_back(std::move(item));
    }
    json["sections"] = std::move(sectionArray);
    return json;
}

MockResult MockResult::fromJson(const JsonObjectReader& object) {
    MockResult result;
    result.date = object.dateTime("date");
    result.realms = object.array("realms").texts();
    result.seconds = object.integer("secs");
    result.kind =
        object.optionalEnumeration<MockKind>("kind", kMockKindNames).value_or(MockKind::chartered);
    const JsonArrayReader sections = object.array("sections");
    result.sections.reserve(sections.size());
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const JsonObjectReader section = sections.object(i);
        result.sections.push_back(SectionResult{
            .title = section.text("t"),
            .correct = section.integer("c"),
            .total = section.integer("n"),
            .passMark = section.optionalNumber("pm").value_or(0.7),
        });
    }
    return result;
}

} // namespace orvanta
