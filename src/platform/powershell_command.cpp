/*
 * Builds the texts for an update: the helper script, the command line that runs it and the command
 * that launches that line. Nothing is executed here. Each value placed inside a single-quoted
 * PowerShell string goes through psQuote first, while the helper's command line uses double
 * quotes.
 */
#include "platform/powershell_command.h"

namespace orvanta::platform {

std::string psQuote(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        quoted += c;
        if (c == '\'') {
            // The second copy completes the pair: it's becomes it''s.
            quoted += c;
            continue;
        }
        // U+2018..U+201B are E2 80 98..9B in UTF-8.
        if (c == '\xE2' && i + 2 < text.size() && text[i + 1] == '\x80' && text[i + 2] >= '\x98' &&
            text[i + 2] <= '\x9B') {
            // The first byte is already in the output, so the remaining two are added and then the
            // whole character again. Skipping two more input bytes keeps them from being copied
            // twice.
            const std::string_view quote = text.substr(i, 3);
            quoted += quote.substr(1);
            quoted += quote;
            i += 2;
        }
    }
    return quoted;
}

std::string windowsPowerShell(std::string_view systemRoot) {
    std::string root(systemRoot.empty() ? std::string_view("C:\\Windows") : systemRoot);
    // Trailing separators go, so "D:\Win\" and "D:\Win" give the same path.
    while (!root.empty() && (root.back() == '\\' || root.back() == '/')) {
        root.pop_back();
    }
    return root + "\\System32\\WindowsPowerShell\\v1.0\\powershell.exe";
}

std::string applyUpdateScript(std::string_view installDir, std::int64_t processId,
                              std::string_view staging, std::string_view log) {
    const std::string s = psQuote(staging);
    const std::string i = psQuote(installDir);
    const std::string l = psQuote(log);
    const std::string p = std::to_string(processId);
    // Robocopy exit codes below 8 mean success, so only 8 and above throw. The restart and the
    // removal of staging stand after the try block, so they also run when the copy failed. The
    // half-second sleep follows the wait for the old process, which gives up after 60 seconds.
    return "$ErrorActionPreference = 'Stop'\n"
           "try {\n"
           "  Wait-Process -Id " +
           p +
           " -Timeout 60 -ErrorAction SilentlyContinue\n"
           "  Start-Sleep -Milliseconds 500\n"
           "  robocopy '" +
           s + "' '" + i +
           "' /E /R:10 /W:1 /NFL /NDL /NJH /NJS /NP | Out-Null\n"
           "  if ($LASTEXITCODE -ge 8) { throw \"robocopy failed with code $LASTEXITCODE\" }\n"
           "  \"$(Get-Date -Format s) updated from '" +
           s + "'\" | Out-File -LiteralPath '" + l +
           "' -Append -Encoding utf8\n"
           "} catch {\n"
           "  \"$(Get-Date -Format s) update failed: $_\" | Out-File -LiteralPath '" +
           l +
           "' -Append -Encoding utf8\n"
           "}\n"
           "Start-Process -FilePath '" +
           i + "\\orvanta.exe' -WorkingDirectory '" + i +
           "'\n"
           "Start-Sleep -Seconds 2\n"
           "Remove-Item -LiteralPath '" +
           s + "' -Recurse -Force -ErrorAction SilentlyContinue\n";
}

std::string helperCommandLine(std::string_view powerShell, std::string_view script) {
    return "\"" + std::string(powerShell) +
           "\" -NoProfile -NonInteractive -ExecutionPolicy Bypass -WindowStyle Hidden -File \"" +
           std::string(script) + "\"";
}

std::string launchThroughManagementCommand(std::string_view commandLine) {
    // The exit code carries the Create method's return value, where 0 means the process started.
    return "$r = Invoke-CimMethod -ClassName Win32_Process -MethodName Create -Arguments "
           "@{ CommandLine = '" +
           psQuote(commandLine) + "' }; exit $r.ReturnValue";
}

} // namespace orvanta::platform
