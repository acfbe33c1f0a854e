#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvanta::platform {

// The system's per-user data protection (DPAPI): what `sealForUser` makes only
// the same Windows user on the same computer can open, and only for the same
// `purpose`. No prompt is ever shown. Both work on raw bytes and give none when
// the system refuses (another user's or computer's data, damage, another
// purpose). Elsewhere the session is sealed under a key file of the user's own
// (the application layer's KeyFileProtector).
std::optional<std::string> sealForUser(std::string_view plain, std::string_view purpose);
std::optional<std::string> openForUser(std::string_view sealed, std::string_view purpose);

} // namespace orvanta::platform
