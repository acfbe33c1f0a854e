#include "core/data/json_write.h"

#include <nlohmann/json.hpp>

namespace orvanta::jsonwrite {
namespace {

template <typename Range> Json textArray(const Range& items) {
    Json array = Json::array();
    for (const std::string& item : items) {
        array.push_back(item);
    }
    return array;
}

} // namespace

Json dateTime(const std::optional<DateTime>& value) {
    return value ? Json(value->toString()) : Json(nullptr);
}

Json text(const std::optional<std::string>& value) {
    return value ? Json(*value) : Json(nullptr);
}

Json texts(const OrderedSet& items) {
    return textArray(items);
}
Json texts(const std::set<std::string>& items) {
    return textArray(items);
}
Json texts(const std::vector<std::string>& items) {
    return textArray(items);
}

} // namespace orvanta::jsonwrite
