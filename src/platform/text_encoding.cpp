/*
 * Converts between paths and UTF-8 bytes through char8_t strings, which keeps the platform's
 * narrow encoding out of both directions.
 */
#include "platform/text_encoding.h"

namespace orvanta::platform {

std::string utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

std::filesystem::path pathFromUtf8(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

} // namespace orvanta::platform
