#include "platform/file_replace.h"

#include "platform/text_encoding.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace orvanta::platform {

// A rename within one file system is atomic and never blocked by readers, so
// nothing is retried here.
std::string replaceFile(const std::filesystem::path& source, const std::filesystem::path& target,
                        ReplaceRetry) {
    if (std::rename(source.c_str(), target.c_str()) != 0) {
        return "Could not replace " + utf8(target) + ": " + std::strerror(errno);
    }
    return {};
}

bool flushToDisk(int descriptor) {
    return ::fsync(descriptor) == 0;
}

void flushFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace orvanta::platform
