#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace orvanta::platform {

// A path as UTF-8 text, for messages.
std::string utf8(const std::filesystem::path& path);

// A path from UTF-8 text.
std::filesystem::path pathFromUtf8(std::string_view text);

} // namespace orvanta::platform
