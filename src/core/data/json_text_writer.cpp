#include "core/data/json_text_writer.h"

#include "core/data/json.h"

#include <nlohmann/json.hpp>

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

namespace orvanta {

void JsonTextWriter::beforeValue() {
    if (_afterKey) {
        _afterKey = false;
    } else if (!_first) {
        _out += ',';
    }
    _first = false;
}

void JsonTextWriter::beginObject() {
    beforeValue();
    _out += '{';
    _first = true;
}

void JsonTextWriter::endObject() {
    _out += '}';
    _first = false;
}

void JsonTextWriter::beginArray() {
    beforeValue();
    _out += '[';
    _first = true;
}

void JsonTextWriter::endArray() {
    _out += ']';
    _first = false;
}

void JsonTextWriter::key(std::string_view name) {
    if (!_first) {
        _out += ',';
    }
    _first = false;
    appendText(name);
    _out += ':';
    _afterKey = true;
}

void JsonTextWriter::text(std::string_view value) {
    beforeValue();
    appendText(value);
}

void JsonTextWriter::optionalText(const std::optional<std::string>& value) {
    if (value) {
        text(*value);
    } else {
        null();
    }
}

void JsonTextWriter::integer(std::int64_t value) {
    beforeValue();
    std::array<char, 24> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
    _out.append(buffer.data(), end);
}

void JsonTextWriter::number(double value) {
    beforeValue();
    if (!std::isfinite(value)) {
        _out += "null";
        return;
    }
    // The library's own shortest round-trip form ("1.0", "0.1", "1e+20").
    std::array<char, 64> buffer{};
    char* const end =
        nlohmann::detail::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    _out.append(buffer.data(), end);
}

void JsonTextWriter::boolean(bool value) {
    beforeValue();
    _out += value ? "true" : "false";
}

void JsonTextWriter::null() {
    beforeValue();
    _out += "null";
}

void JsonTextWriter::appendText(std::string_view value) {
    // Plain printable ASCII goes out as it is. Anything else (escapes, UTF-8
    // sequences to check) is rare in stored text and goes through the library.
    static constexpr auto kPlain = [] {
        std::array<bool, 256> plain{};
        for (int c = 0x20; c < 0x80; ++c) {
            plain[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
        }
        return plain;
    }();
    for (const char c : value) {
        if (!kPlain[static_cast<unsigned char>(c)]) {
            _out += Json(std::string(value)).dump();
            return;
        }
    }
    const std::size_t at = _out.size();
    _out.resize(at + value.size() + 2);
    char* const to = _out.data() + at;
    to[0] = '"';
    std::memcpy(to + 1, value.data(), value.size());
    to[value.size() + 1] = '"';
}

} // namespace orvanta
