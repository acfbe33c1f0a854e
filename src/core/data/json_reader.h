#pragma once

#include "core/data/date_time.h"
#include "core/data/format_error.h"
#include "core/data/json.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta {

class JsonArrayReader;

// Strict readers of single JSON values. `path` names the value in errors.
namespace jsonread {
std::string text(const Json& value, const std::string& path);
// A JSON integer within the signed 64-bit range; "3.0" and "3e0" are not integers.
std::int64_t integer(const Json& value, const std::string& path);
// Any JSON number, held as a real.
double number(const Json& value, const std::string& path);
bool boolean(const Json& value, const std::string& path);
DateTime dateTime(const Json& value, const std::string& path);
// The index of `value` among `names`, compared exactly.
std::size_t oneOf(const Json& value, const std::string& path, const std::string_view* names,
                  std::size_t count);
} // namespace jsonread

// A read-only view of one JSON object that reads its keys strictly: a required key
// that is missing, null or of another JSON type throws FormatError naming the key
// path; optional readers give none for a missing or null key. Keys that are not
// asked for are ignored.
class JsonObjectReader {
public:
    // Throws FormatError when `value` is not an object.
    JsonObjectReader(const Json& value, std::string path);

    const Json& value() const { return *_value; }
    const std::string& path() const { return _path; }
    std::string keyPath(std::string_view key) const;

    // Present and not null.
    bool has(std::string_view key) const { return optional(key) != nullptr; }
    const Json& required(std::string_view key) const;
    // Null when missing or null.
    const Json* optional(std::string_view key) const;

    std::string text(std::string_view key) const;
    std::int64_t integer(std::string_view key) const;
    double number(std::string_view key) const;
    bool boolean(std::string_view key) const;
    DateTime dateTime(std::string_view key) const;
    JsonObjectReader object(std::string_view key) const;
    JsonArrayReader array(std::string_view key) const;

    std::optional<std::string> optionalText(std::string_view key) const;
    std::optional<std::int64_t> optionalInteger(std::string_view key) const;
    std::optional<double> optionalNumber(std::string_view key) const;
    std::optional<bool> optionalBoolean(std::string_view key) const;
    std::optional<DateTime> optionalDateTime(std::string_view key) const;
    std::optional<JsonObjectReader> optionalObject(std::string_view key) const;
    std::optional<JsonArrayReader> optionalArray(std::string_view key) const;

    // An enumeration stored by its value name; `names` lists the names in value order.
    template <typename Enum, std::size_t N>
    Enum enumeration(std::string_view key, const std::array<std::string_view, N>& names) const {
        return static_cast<Enum>(jsonread::oneOf(required(key), keyPath(key), names.data(), N));
    }
    template <typename Enum, std::size_t N>
    std::optional<Enum> optionalEnumeration(std::string_view key,
                                            const std::array<std::string_view, N>& names) const {
        const Json* found = optional(key);
        if (found == nullptr) {
            return std::nullopt;
        }
        return static_cast<Enum>(jsonread::oneOf(*found, keyPath(key), names.data(), N));
    }

private:
    const Json* _value;
    std::string _path;
};

// A read-only view of one JSON array with the same strictness, element by element.
class JsonArrayReader {
public:
    // Throws FormatError when `value` is not an array.
    JsonArrayReader(const Json& value, std::string path);

    std::size_t size() const;
    const Json& at(std::size_t index) const;
    std::string elementPath(std::size_t index) const;

    std::string text(std::size_t index) const;
    std::int64_t integer(std::size_t index) const;
    JsonObjectReader object(std::size_t index) const;

    // Every element as text.
    std::vector<std::string> texts() const;

private:
    const Json* _value;
    std::string _path;
};

} // namespace orvanta
