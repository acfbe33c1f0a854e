#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvanta::platform {

// Texts handed to Windows PowerShell. All are UTF-8; paths come with Windows
// separators.

// `text` for use inside a single-quoted PowerShell string: every character
// PowerShell reads as a single quote (U+0027 and U+2018 to U+201B) is doubled.
std::string psQuote(std::string_view text);

// Windows PowerShell by its absolute path under `systemRoot` (C:\Windows when
// empty), never found through PATH.
std::string windowsPowerShell(std::string_view systemRoot);

// The update helper script: waits for process `processId` to end, copies
// `staging` over `installDir`, appends the outcome to `log`, starts the app
// again and removes `staging`.
std::string applyUpdateScript(std::string_view installDir, std::int64_t processId,
                              std::string_view staging, std::string_view log);

// The command line that runs `script` in a hidden PowerShell of its own.
std::string helperCommandLine(std::string_view powerShell, std::string_view script);

// The PowerShell command that starts `commandLine` through the management
// interface, so the new process is no child of the caller and outlives it.
std::string launchThroughManagementCommand(std::string_view commandLine);

} // namespace orvanta::platform
