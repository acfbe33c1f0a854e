/*
 * Replaces a file with a single system move, repeated while the error suggests that someone else
 * holds the file, and flushes C runtime descriptors through their Windows handles. Both paths are
 * first turned into extended-length names.
 */
#include "platform/file_replace.h"

#include "platform/text_encoding.h"
#include "platform/windows_error.h"

#include <io.h>
#include <windows.h>

#include <algorithm>
#include <thread>

namespace orvanta::platform {
namespace {

// The full name in the form that lifts the 260-character limit: a document's
// ".tmp" companion is four characters longer than the document itself.
std::wstring extendedName(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::path full = std::filesystem::absolute(path, ignored);
    if (full.empty()) {
        full = path;
    }
    std::wstring name = full.lexically_normal().make_preferred().wstring();
    if (name.rfind(L"\\\\?\\", 0) == 0) {
        return name;
    }
    if (name.rfind(L"\\\\", 0) == 0) {
        // A network name loses its two leading backslashes: \\server\share\a becomes
        // \\?\UNC\server\share\a.
        return L"\\\\?\\UNC\\" + name.substr(2);
    }
    if (name.size() >= 2 && name[1] == L':') {
        return L"\\\\?\\" + name;
    }
    return name;
}

} // namespace

std::string replaceFile(const std::filesystem::path& source, const std::filesystem::path& target,
                        ReplaceRetry retry) {
    // Both names stay alive in these locals for every call below.
    const std::wstring from = extendedName(source);
    const std::wstring to = extendedName(target);
    DWORD error = ERROR_SUCCESS;
    // At least one try is made even for zero or negative attempts. The defaults of 40 tries and 50
    // ms give 39 pauses, about two seconds.
    for (int attempt = 0; attempt < std::max(retry.attempts, 1); ++attempt) {
        if (attempt > 0) {
            std::this_thread::sleep_for(retry.pause);
        }
        if (MoveFileExW(from.c_str(), to.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0) {
            return {};
        }
        error = GetLastError();
        // Other errors won't pass by waiting, so they end the loop at once.
        if (error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED &&
            error != ERROR_LOCK_VIOLATION) {
            break;
        }
    }
    return "Could not replace " + utf8(target) + ": " + windowsErrorText(error);
}

bool flushToDisk(int descriptor) {
    const intptr_t handle = _get_osfhandle(descriptor);
    if (handle == -1) {
        return false;
    }
    return FlushFileBuffers(reinterpret_cast<HANDLE>(handle)) != 0;
}

void flushFolder(const std::filesystem::path&) {}

} // namespace orvanta::platform
