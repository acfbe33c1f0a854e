#include "platform/powershell_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace orvanta::platform {
namespace {

using testing::HasSubstr;

TEST(PsQuote, DoublesEveryCharacterPowerShellReadsAsASingleQuote) {
    EXPECT_EQ(psQuote("C:\\Users\\Ann\\Orvanta"), "C:\\Users\\Ann\\Orvanta");
    EXPECT_EQ(psQuote("C:\\Users\\O'Brien"), "C:\\Users\\O''Brien");
    // U+2018, U+2019, U+201A and U+201B; U+201C (a double quote) stays single.
    EXPECT_EQ(psQuote("a\xE2\x80\x98"
                      "b\xE2\x80\x99"
                      "c\xE2\x80\x9A"
                      "d\xE2\x80\x9B"
                      "e\xE2\x80\x9C"),
              "a\xE2\x80\x98\xE2\x80\x98"
              "b\xE2\x80\x99\xE2\x80\x99"
              "c\xE2\x80\x9A\xE2\x80\x9A"
              "d\xE2\x80\x9B\xE2\x80\x9B"
              "e\xE2\x80\x9C");
    EXPECT_EQ(psQuote("\xD0\x9C\xD0\xB0\xD1\x80'"), "\xD0\x9C\xD0\xB0\xD1\x80''");
    EXPECT_EQ(psQuote("''"), "''''");
    EXPECT_EQ(psQuote("end\xE2\x80"), "end\xE2\x80");
}

TEST(WindowsPowerShell, IsFoundUnderTheSystemRootOnly) {
    EXPECT_EQ(windowsPowerShell("D:\\Win\\"),
              "D:\\Win\\System32\\WindowsPowerShell\\v1.0\\powershell.exe");
    EXPECT_EQ(windowsPowerShell(""),
              "C:\\Windows\\System32\\WindowsPowerShell\\v1.0\\powershell.exe");
}

TEST(ApplyUpdateScript, QuotesEveryPathInThirteenLines) {
    const std::string script = applyUpdateScript("C:\\Users\\O'Brien\\Programs\\Orvanta", 4242,
                                                 "C:\\Temp\\Orvanta-update\\build-11",
                                                 "C:\\Temp\\Orvanta-update\\update.log");
    EXPECT_EQ(std::count(script.begin(), script.end(), '\n'), 13);
    EXPECT_EQ(script.back(), '\n');
    EXPECT_THAT(script, HasSubstr("  Wait-Process -Id 4242 -Timeout 60"));
    EXPECT_THAT(script, HasSubstr("robocopy 'C:\\Temp\\Orvanta-update\\build-11' "
                                  "'C:\\Users\\O''Brien\\Programs\\Orvanta' /E"));
    EXPECT_THAT(script, HasSubstr("Start-Process -FilePath 'C:\\Users\\O''Brien\\Programs\\Orvanta"
                                  "\\orvanta.exe' -WorkingDirectory "
                                  "'C:\\Users\\O''Brien\\Programs\\Orvanta'\n"));
    EXPECT_EQ(script.find("O'B"), std::string::npos);
}

TEST(HelperLaunch, QuotesTheCommandLineOnceMore) {
    const std::string line =
        helperCommandLine("C:\\Windows\\System32\\WindowsPowerShell\\v1.0\\powershell.exe",
                          "C:\\Temp\\O'Neill\\apply-update.ps1");
    EXPECT_EQ(line, "\"C:\\Windows\\System32\\WindowsPowerShell\\v1.0\\powershell.exe\" -NoProfile "
                    "-NonInteractive -ExecutionPolicy Bypass -WindowStyle Hidden -File "
                    "\"C:\\Temp\\O'Neill\\apply-update.ps1\"");
    EXPECT_THAT(launchThroughManagementCommand(line),
                HasSubstr("@{ CommandLine = '\"C:\\Windows\\System32\\WindowsPowerShell\\v1.0\\"
                          "powershell.exe\" -NoProfile -NonInteractive -ExecutionPolicy Bypass "
                          "-WindowStyle Hidden -File \"C:\\Temp\\O''Neill\\apply-update.ps1\"' }; "
                          "exit $r.ReturnValue"));
}

} // namespace
} // namespace orvanta::platform
