#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace orvanta::platform {

// Sealing a secret (the cloud session) so that only the same user of this
// computer can open it, and only for the same `purpose`. Both sides work on raw
// bytes and give none when the data cannot be sealed or opened here (another
// user's or computer's, damaged, or meant for another purpose).

#ifdef _WIN32
// The system's per-user data protection (DPAPI). No prompt is ever shown.
std::optional<std::string> sealForUser(std::string_view plain, std::string_view purpose);
std::optional<std::string> openForUser(std::string_view sealed, std::string_view purpose);
#else
// AES-256-GCM under a random key kept in `keyFile` with mode 0600, made on first
// use. A key file that is not this user's alone is replaced, which leaves what
// it sealed unopenable.
class KeyFileSeal {
public:
    explicit KeyFileSeal(std::filesystem::path keyFile);

    // Nonce, cipher text and tag.
    std::optional<std::string> seal(std::string_view plain, std::string_view purpose);
    std::optional<std::string> open(std::string_view sealed, std::string_view purpose);

    const std::filesystem::path& keyFile() const { return _keyFile; }

private:
    // The key, made when `create` and none exists; none when it cannot be had.
    std::optional<std::string> key(bool create);

    std::filesystem::path _keyFile;
    std::optional<std::string> _key;
};
#endif

} // namespace orvanta::platform
