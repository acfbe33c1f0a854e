#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace orvanta::platform {

// How long a replacement keeps trying while another program (a virus scanner,
// a backup or indexing tool) holds the target open for a moment.
struct ReplaceRetry {
    int attempts = 40;
    std::chrono::milliseconds pause{50};
};

// Puts `source` in the place of `target` in one step: a reader sees the old
// target or the new one, never a mix, and `source` is gone afterwards. On
// Windows a sharing violation or a denied access is retried per `retry`; a
// later reader then finds the new file even after a power cut (the move is
// written through). Gives an empty text on success, else why it failed, with
// the system's own reason.
std::string replaceFile(const std::filesystem::path& source, const std::filesystem::path& target,
                        ReplaceRetry retry = {});

// Forces what was written through the C runtime descriptor `descriptor` onto
// the disk (FlushFileBuffers on Windows, fsync elsewhere). True on success.
bool flushToDisk(int descriptor);

// Makes a completed replacement inside `folder` last: on POSIX the folder's
// entry is flushed too; on Windows the move itself was written through.
void flushFolder(const std::filesystem::path& folder);

} // namespace orvanta::platform
