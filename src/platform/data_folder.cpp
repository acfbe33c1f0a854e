/*
 * Picks the first usable base folder from the environment, falls back to the current folder, and
 * appends the app's own folder name. It only builds the path: nothing here creates the folder.
 */
#include "platform/data_folder.h"

#include <cstdlib>
#include <system_error>

#ifdef _WIN32
#include <windows.h>

#include <string>
#endif

namespace orvanta::platform {
namespace {

#ifdef _WIN32
// The variable as the system holds it, in UTF-16: the C runtime's narrow copy
// would lose letters outside the legacy code page.
std::filesystem::path environmentFolder(const wchar_t* name) {
    const DWORD length = GetEnvironmentVariableW(name, nullptr, 0);
    // The size counts the terminator, so an unset variable gives 0 and an empty one gives 1; both
    // count as unset.
    if (length <= 1) {
        return {};
    }
    std::wstring value(length, L'\0');
    const DWORD written = GetEnvironmentVariableW(name, value.data(), length);
    // On success the second call leaves the terminator out of its count: "C:\A" asks for 5 and
    // writes 4.
    value.resize(written);
    return value;
}
#else
std::filesystem::path environmentFolder(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::filesystem::path(value) : std::filesystem::path();
}
#endif

std::filesystem::path currentFolder() {
    std::error_code ignored;
    return std::filesystem::current_path(ignored);
}

} // namespace

std::filesystem::path dataFolder() {
#ifdef _WIN32
    const std::filesystem::path appData = environmentFolder(L"APPDATA");
    if (!appData.empty()) {
        return appData / L"Orvanta";
    }
    return currentFolder() / L"Orvanta";
#else
    const std::filesystem::path appData = environmentFolder("APPDATA");
    if (!appData.empty()) {
        return appData / "Orvanta";
    }
    const std::filesystem::path dataHome = environmentFolder("XDG_DATA_HOME");
    // A relative or empty value is passed over, so the result doesn't depend on the current folder
    // here.
    if (dataHome.is_absolute()) {
        return dataHome / "Orvanta";
    }
    const std::filesystem::path home = environmentFolder("HOME");
    if (!home.empty()) {
        return home / ".local" / "share" / "Orvanta";
    }
    return currentFolder() / "Orvanta";
#endif
}

} // namespace orvanta::platform
