#pragma once

#include <cstdint>
#include <string>

namespace orvanta::platform {

// The system's own sentence for a Win32 error code, then the code itself:
// "The process cannot access the file because it is being used by another
// process. (Windows error 32)".
std::string windowsErrorText(std::uint32_t code);

// The same for GetLastError().
std::string lastWindowsErrorText();

} // namespace orvanta::platform
