#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvanta {

// Writes compact JSON text straight into a string, byte for byte as the JSON
// library's dump() writes the same values (same number forms, same escapes), so
// a large document can be encoded without building a tree first. The caller
// writes a well-formed sequence: a key before each value inside an object.
class JsonTextWriter {
public:
    explicit JsonTextWriter(std::string& out)
        : _out(out) {}

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    void key(std::string_view name);

    // Throws the JSON library's type_error for text that is not UTF-8, as dump() does.
    void text(std::string_view value);
    // Null for none.
    void optionalText(const std::optional<std::string>& value);
    void integer(std::int64_t value);
    // Not finite: null.
    void number(double value);
    void boolean(bool value);
    void null();

private:
    // The comma before a value, unless it opens its container or follows its key.
    void beforeValue();
    void appendText(std::string_view value);

    std::string& _out;
    bool _first = true;
    bool _afterKey = false;
};

} // namespace orvanta
