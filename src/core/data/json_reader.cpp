#include "core/data/json_reader.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace orvanta {

namespace jsonread {

std::string text(const Json& value, const std::string& path) {
    if (!value.is_string()) {
        throw FormatError(path, "expected text");
    }
    return value.get_ref<const std::string&>();
}

std::int64_t integer(const Json& value, const std::string& path) {
    if (value.is_number_integer()) {
        if (value.is_number_unsigned()) {
            const auto unsignedValue = value.get<std::uint64_t>();
            if (unsignedValue >
                static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                throw FormatError(path, "expected an integer within the 64-bit range");
            }
            return static_cast<std::int64_t>(unsignedValue);
        }
        return value.get<std::int64_t>();
    }
    throw FormatError(path, "expected an integer");
}

double number(const Json& value, const std::string& path) {
    if (!value.is_number()) {
        throw FormatError(path, "expected a number");
    }
    return value.get<double>();
}

bool boolean(const Json& value, const std::string& path) {
    if (!value.is_boolean()) {
        throw FormatError(path, "expected true or false");
    }
    return value.get<bool>();
}

DateTime dateTime(const Json& value, const std::string& path) {
    if (value.is_string()) {
        if (auto parsed = DateTime::parse(value.get_ref<const std::string&>())) {
            return *parsed;
        }
    }
    throw FormatError(path, "expected an ISO 8601 date-time");
}

std::size_t oneOf(const Json& value, const std::string& path, const std::string_view* names,
                  std::size_t count) {
    if (value.is_string()) {
        const auto& given = value.get_ref<const std::string&>();
        for (std::size_t i = 0; i < count; ++i) {
            if (given == names[i]) {
                return i;
            }
        }
    }
    std::string expected = "expected one of ";
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) {
            expected += ", ";
        }
        expected += names[i];
    }
    throw FormatError(path, expected);
}

} // namespace jsonread

JsonObjectReader::JsonObjectReader(const Json& value, std::string path)
    : _value(&value)
    , _path(std::move(path)) {
    if (!value.is_object()) {
        throw FormatError(_path, "expected an object");
    }
}

std::string JsonObjectReader::keyPath(std::string_view key) const {
    if (_path.empty()) {
        return std::string(key);
    }
    std::string result = _path;
    result += '.';
    result += key;
    return result;
}

const Json* JsonObjectReader::optional(std::string_view key) const {
    const auto found = _value->find(key);
    if (found == _value->end() || found->is_null()) {
        return nullptr;
    }
    return &*found;
}

const Json& JsonObjectReader::required(std::string_view key) const {
    const auto found = _value->find(key);
    if (found == _value->end()) {
        throw FormatError(keyPath(key), "required key is missing");
    }
    if (found->is_null()) {
        throw FormatError(keyPath(key), "must not be null");
    }
    return *found;
}

std::string JsonObjectReader::text(std::string_view key) const {
    return jsonread::text(required(key), keyPath(key));
}

std::int64_t JsonObjectReader::integer(std::string_view key) const {
    const Json& value = required(key);
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        return value.get<std::int64_t>();
    }
    return jsonread::integer(value, keyPath(key));
}

double JsonObjectReader::number(std::string_view key) const {
    const Json& value = required(key);
    if (value.is_number()) {
        return value.get<double>();
    }
    return jsonread::number(value, keyPath(key));
}

bool JsonObjectReader::boolean(std::string_view key) const {
    return jsonread::boolean(required(key), keyPath(key));
}

DateTime JsonObjectReader::dateTime(std::string_view key) const {
    return jsonread::dateTime(required(key), keyPath(key));
}

JsonObjectReader JsonObjectReader::object(std::string_view key) const {
    return JsonObjectReader(required(key), keyPath(key));
}

JsonArrayReader JsonObjectReader::array(std::string_view key) const {
    return JsonArrayReader(required(key), keyPath(key));
}

std::optional<std::string> JsonObjectReader::optionalText(std::string_view key) const {
    const Json* found = optional(key);
    return found ? std::optional(jsonread::text(*found, keyPath(key))) : std::nullopt;
}

std::optional<std::int64_t> JsonObjectReader::optionalInteger(std::string_view key) const {
    const Json* found = optional(key);
    return found ? std::optional(jsonread::integer(*found, keyPath(key))) : std::nullopt;
}

std::optional<double> JsonObjectReader::optionalNumber(std::string_view key) const {
    const Json* found = optional(key);
    return found ? std::optional(jsonread::number(*found, keyPath(key))) : std::nullopt;
}

std::optional<bool> JsonObjectReader::optionalBoolean(std::string_view key) const {
    const Json* found = optional(key);
    return found ? std::optional(jsonread::boolean(*found, keyPath(key))) : std::nullopt;
}

std::optional<DateTime> JsonObjectReader::optionalDateTime(std::string_view key) const {
    const Json* found = optional(key);
    return found ? std::optional(jsonread::dateTime(*found, keyPath(key))) : std::nullopt;
}

std::optional<JsonObjectReader> JsonObjectReader::optionalObject(std::string_view key) const {
    const Json* found = optional(key);
    return found ? std::optional(JsonObjectReader(*found, keyPath(key))) : std::nullopt;
}

std::optional<JsonArrayReader> JsonObjectReader::optionalArray(std::string_view key) const {
    const Json* found = optional(key);
    return found ? std::optional(JsonArrayReader(*found, keyPath(key))) : std::nullopt;
}

JsonArrayReader::JsonArrayReader(const Json& value, std::string path)
    : _value(&value)
    , _path(std::move(path)) {
    if (!value.is_array()) {
        throw FormatError(_path, "expected an array");
    }
}

std::size_t JsonArrayReader::size() const {
    return _value->size();
}

const Json& JsonArrayReader::at(std::size_t index) const {
    return (*_value)[index];
}

std::string JsonArrayReader::elementPath(std::size_t index) const {
    return _path + "[" + std::to_string(index) + "]";
}

std::string JsonArrayReader::text(std::size_t index) const {
    const Json& value = at(index);
    if (value.is_string()) {
        return value.get_ref<const std::string&>();
    }
    return jsonread::text(value, elementPath(index));
}

std::int64_t JsonArrayReader::integer(std::size_t index) const {
    return jsonread::integer(at(index), elementPath(index));
}

JsonObjectReader JsonArrayReader::object(std::size_t index) const {
    return JsonObjectReader(at(index), elementPath(index));
}

std::vector<std::string> JsonArrayReader::texts() const {
    std::vector<std::string> result;
    result.reserve(size());
    for (std::size_t i = 0; i < size(); ++i) {
        result.push_back(text(i));
    }
    return result;
}

} // namespace orvanta
