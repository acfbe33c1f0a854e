/*
 * Fetches the system's message for a code, converts it from UTF-16 to UTF-8, trims its end and
 * appends the number.
 */
#include "platform/windows_error.h"

#include <windows.h>

#include <string_view>

namespace orvanta::platform {

std::string windowsErrorText(std::uint32_t code) {
    wchar_t* buffer = nullptr;
    // With ALLOCATE_BUFFER the system expects the address of the pointer, hence the cast. Inserts
    // such as %1 stay as written, since no arguments are supplied.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::string text;
    if (length > 0 && buffer != nullptr) {
        // The first call only measures the UTF-8 size.
        const int bytes = WideCharToMultiByte(CP_UTF8, 0, buffer, static_cast<int>(length), nullptr,
                                              0, nullptr, nullptr);
        text.resize(static_cast<std::size_t>(bytes));
        WideCharToMultiByte(CP_UTF8, 0, buffer, static_cast<int>(length), text.data(), bytes,
                            nullptr, nullptr);
    }
    if (buffer != nullptr) {
        LocalFree(buffer);
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
        text.pop_back();
    }
    if (!text.empty()) {
        text += ' ';
    }
    // Without a system message the result is just "(Windows error 12345)".
    return text + "(Windows error " + std::to_string(code) + ")";
}

std::string lastWindowsErrorText() {
    return windowsErrorText(GetLastError());
}

} // namespace orvanta::platform
