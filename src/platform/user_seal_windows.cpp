/*
 * Passes the secret and its purpose to DPAPI, with the purpose as extra entropy, and copies the
 * result into a string. Opening needs the same purpose that sealing used.
 */
#include "platform/user_seal.h"

#include <windows.h>

#include <dpapi.h>

namespace orvanta::platform {
namespace {

// The blob borrows the bytes, so the viewed text must outlive the call that uses it.
DATA_BLOB blobOf(std::string_view bytes) {
    // The system only reads the input and entropy blobs.
    return DATA_BLOB{static_cast<DWORD>(bytes.size()),
                     reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data()))};
}

} // namespace

std::optional<std::string> sealForUser(std::string_view plain, std::string_view purpose) {
    DATA_BLOB input = blobOf(plain);
    DATA_BLOB entropy = blobOf(purpose);
    DATA_BLOB output{};
    if (CryptProtectData(&input, L"Orvanta cloud session", &entropy, nullptr, nullptr,
                         CRYPTPROTECT_UI_FORBIDDEN, &output) == 0) {
        return std::nullopt;
    }
    // DPAPI allocates the output itself; it is copied first, then released with LocalFree.
    std::string sealed(reinterpret_cast<const char*>(output.pbData), output.cbData);
    LocalFree(output.pbData);
    return sealed;
}

std::optional<std::string> openForUser(std::string_view sealed, std::string_view purpose) {
    DATA_BLOB input = blobOf(sealed);
    DATA_BLOB entropy = blobOf(purpose);
    DATA_BLOB output{};
    if (CryptUnprotectData(&input, nullptr, &entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                           &output) == 0) {
        return std::nullopt;
    }
    std::string plain(reinterpret_cast<const char*>(output.pbData), output.cbData);
    // The system's buffer holds the opened secret, so it is wiped before its memory is given back.
    SecureZeroMemory(output.pbData, output.cbData);
    LocalFree(output.pbData);
    return plain;
}

} // namespace orvanta::platform
