#include "platform/file_replace.h"
#include "platform/text_encoding.h"

#include "scratch_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#endif

namespace orvanta::platform {
namespace {

using test::readText;
using test::ScratchFolder;
using test::writeText;
using testing::HasSubstr;

struct NameCase {
    const char* name;
    const char* folder; // UTF-8
};

class ReplacingAFile : public testing::TestWithParam<NameCase> {};

// The document is replaced whole and the ".tmp" is gone, whatever the folder's
// name holds.
TEST_P(ReplacingAFile, PutsTheNewDocumentInPlaceOfTheOld) {
    ScratchFolder scratch;
    const auto folder = scratch.path() / pathFromUtf8(GetParam().folder);
    std::filesystem::create_directories(folder);
    const auto document = folder / "state.json";
    const auto temporary = folder / "state.json.tmp";
    writeText(document, "{\"old\":true}");
    writeText(temporary, "{\"new\":true}");

    EXPECT_EQ(replaceFile(temporary, document), "");

    EXPECT_EQ(readText(document), "{\"new\":true}");
    EXPECT_FALSE(std::filesystem::exists(temporary));
}

INSTANTIATE_TEST_SUITE_P(
    Names, ReplacingAFile,
    testing::Values(NameCase{"Plain", "Orvanta"}, NameCase{"Spaces", "My Documents/Orvanta data"},
                    NameCase{"Apostrophe", "O'Brien's files"},
                    NameCase{"CurlyApostrophe", "Siobh\xC3\xA1n\xE2\x80\x99s"},
                    NameCase{"Cyrillic", "\xD0\x9C\xD0\xB0\xD1\x80\xD0\xB8\xD1\x8F"},
                    NameCase{"Japanese", "\xE5\xAD\xA6\xE7\xBF\x92"}),
    [](const testing::TestParamInfo<NameCase>& row) { return std::string(row.param.name); });

TEST(ReplaceFileFirstSave, CreatesTheDocumentWhenNoneExists) {
    ScratchFolder scratch;
    writeText(scratch.path() / "sync.json.tmp", "{}");
    EXPECT_EQ(replaceFile(scratch.path() / "sync.json.tmp", scratch.path() / "sync.json"), "");
    EXPECT_EQ(readText(scratch.path() / "sync.json"), "{}");
}

TEST(ReplaceFileFailure, NamesTheDocumentAndKeepsTheOld) {
    ScratchFolder scratch;
    const auto document = scratch.path() / "state.json";
    writeText(document, "old");
    const std::string problem = replaceFile(scratch.path() / "missing.tmp", document,
                                            ReplaceRetry{2, std::chrono::milliseconds(1)});
    EXPECT_THAT(problem, HasSubstr("Could not replace " + utf8(document) + ": "));
    EXPECT_GT(problem.size(), ("Could not replace " + utf8(document) + ": ").size());
    EXPECT_EQ(readText(document), "old");
}

TEST(FlushToDisk, FlushesAnOpenFileAndRefusesABadDescriptor) {
    ScratchFolder scratch;
    std::FILE* file = std::fopen(utf8(scratch.path() / "flushed.tmp").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("bytes", file);
    std::fflush(file);
#ifdef _WIN32
    EXPECT_TRUE(flushToDisk(_fileno(file)));
#else
    EXPECT_TRUE(flushToDisk(fileno(file)));
#endif
    std::fclose(file);
    EXPECT_FALSE(flushToDisk(-1));
}

#ifdef _WIN32

// Another program holding the document open without delete sharing, as a
// virus scanner or a backup tool does for a moment.
class HeldOpen {
public:
    explicit HeldOpen(const std::filesystem::path& file)
        : _handle(CreateFileW(file.wstring().c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~HeldOpen() { release(); }
    HeldOpen(const HeldOpen&) = delete;
    HeldOpen& operator=(const HeldOpen&) = delete;

    bool holding() const { return _handle != INVALID_HANDLE_VALUE; }
    void release() {
        if (_handle != INVALID_HANDLE_VALUE) {
            CloseHandle(_handle);
            _handle = INVALID_HANDLE_VALUE;
        }
    }

private:
    HANDLE _handle;
};

TEST(ReplaceFileOnWindows, RetriesWhileTheDocumentIsHeldOpenThenSucceeds) {
    ScratchFolder scratch;
    const auto document = scratch.path() / "state.json";
    const auto temporary = scratch.path() / "state.json.tmp";
    writeText(document, "old");
    writeText(temporary, "new");
    HeldOpen holder(document);
    ASSERT_TRUE(holder.holding());
    std::thread releaser([&holder] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        holder.release();
    });

    const std::string problem = replaceFile(temporary, document);
    releaser.join();

    EXPECT_EQ(problem, "");
    EXPECT_EQ(readText(document), "new");
    EXPECT_FALSE(std::filesystem::exists(temporary));
}

TEST(ReplaceFileOnWindows, GivesTheSystemsReasonWhenTheDocumentStaysHeld) {
    ScratchFolder scratch;
    const auto document = scratch.path() / "state.json";
    const auto temporary = scratch.path() / "state.json.tmp";
    writeText(document, "old");
    writeText(temporary, "new");
    HeldOpen holder(document);
    ASSERT_TRUE(holder.holding());

    const std::string problem =
        replaceFile(temporary, document, ReplaceRetry{5, std::chrono::milliseconds(20)});

    EXPECT_THAT(problem, HasSubstr("Could not replace " + utf8(document) + ": "));
    // A sharing violation, or (as Wine reports it) a denied access.
    EXPECT_THAT(problem, testing::AnyOf(testing::EndsWith("(Windows error 32)"),
                                        testing::EndsWith("(Windows error 5)")));
    holder.release();
    EXPECT_EQ(readText(document), "old");
    EXPECT_EQ(readText(temporary), "new");
}

// Names just under the old 260-character limit, whose ".tmp" companion goes
// past it. The test sets its files up through the long form of the names.
TEST(ReplaceFileOnWindows, HandlesNamesAroundTheOldPathLimit) {
    ScratchFolder scratch;
    const std::wstring root = std::filesystem::absolute(scratch.path()).wstring();
    for (const std::size_t length : {std::size_t{MAX_PATH - 12}, std::size_t{MAX_PATH - 1}}) {
        ASSERT_LT(root.size() + 40, length);
        const std::wstring folder = root + L"\\" + std::wstring(length - root.size() - 12, L'd');
        const std::wstring document = folder + L"\\state.json";
        ASSERT_EQ(document.size(), length);
        ASSERT_NE(CreateDirectoryW((L"\\\\?\\" + folder).c_str(), nullptr), 0);
        writeText(L"\\\\?\\" + document, "old");
        writeText(L"\\\\?\\" + document + L".tmp", "new");

        EXPECT_EQ(replaceFile(document + L".tmp", document), "") << length;

        EXPECT_EQ(readText(L"\\\\?\\" + document), "new") << length;
        DeleteFileW((L"\\\\?\\" + document).c_str());
        RemoveDirectoryW((L"\\\\?\\" + folder).c_str());
    }
}

#endif

} // namespace
} // namespace orvanta::platform
