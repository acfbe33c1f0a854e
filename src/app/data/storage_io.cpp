#include "app/data/storage_io.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <mutex>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace orvanta::storageio {
namespace {

std::mutex& injectorMutex() {
    static std::mutex mutex;
    return mutex;
}

FaultInjector& injectorSlot() {
    static FaultInjector injector;
    return injector;
}

// The errno a test asks this operation to fail with, or 0.
int injectedFault(FileOperation operation, const QString& path) {
    FaultInjector injector;
    {
        const std::lock_guard lock(injectorMutex());
        injector = injectorSlot();
    }
    return injector ? injector(operation, path) : 0;
}

QString reasonFor(const QString& what, int error) {
    return what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
}

#ifdef Q_OS_WIN
QString lastErrorText(const QString& what) {
    return what + QStringLiteral(" (Windows error %1)").arg(GetLastError());
}

// Another process (a virus scanner, a backup tool) may hold the document open for
// a moment; retry the replacement for about two seconds before giving up.
QString replaceFile(const QString& from, const QString& to) {
    const auto source = reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(from).utf16());
    const auto target = reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(to).utf16());
    for (int attempt = 0; attempt < 40; ++attempt) {
        if (MoveFileExW(source, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            return {};
        }
        const DWORD error = GetLastError();
        if (error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED &&
            error != ERROR_LOCK_VIOLATION) {
            break;
        }
        QThread::msleep(50);
    }
    return lastErrorText(QStringLiteral("Could not replace %1").arg(to));
}

bool flushHandle(QFile& file) {
    return FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()))) != 0;
}

void flushFolder(const QString&) {}

bool lastErrorWasDiskFull() {
    const DWORD error = GetLastError();
    return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL || errno == ENOSPC;
}
#else
QString errnoText(const QString& what) {
    return what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

QString replaceFile(const QString& from, const QString& to) {
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
        return errnoText(QStringLiteral("Could not replace %1").arg(to));
    }
    return {};
}

bool flushHandle(QFile& file) {
    return ::fsync(file.handle()) == 0;
}

// Makes the rename itself durable: the folder's entry must reach the disk too.
void flushFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool lastErrorWasDiskFull() {
    return errno == ENOSPC || errno == EDQUOT;
}
#endif

} // namespace

QString writeDurably(const QString& path, const QByteArray& bytes, WriteFailure* failure) {
    const QString folder = QFileInfo(path).absolutePath();
    const QString temporary = path + QStringLiteral(".tmp");
    bool tempCreated = false;
    const auto fail = [&](QString reason, bool diskFull) {
        if (tempCreated) {
            // A partial temporary file would only hold the space the disk lacks.
            QFile::remove(temporary);
        }
        if (failure != nullptr) {
            *failure = WriteFailure{reason, diskFull};
        }
        return reason;
    };
    if (!QDir().mkpath(folder)) {
        return fail(reasonFor(QStringLiteral("Could not create the folder %1").arg(folder), errno),
                    lastErrorWasDiskFull());
    }
    QFile file(temporary);
    if (const int error = injectedFault(FileOperation::open, temporary); error != 0) {
        return fail(reasonFor(QStringLiteral("Could not open %1").arg(temporary), error),
                    error == ENOSPC);
    }
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        const bool diskFull = lastErrorWasDiskFull();
        return fail(QStringLiteral("Could not open %1: %2").arg(temporary, file.errorString()),
                    diskFull);
    }
    tempCreated = true;
    if (const int error = injectedFault(FileOperation::write, temporary); error != 0) {
        file.close();
        return fail(reasonFor(QStringLiteral("Could not write %1").arg(temporary), error),
                    error == ENOSPC);
    }
    errno = 0;
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const bool diskFull = lastErrorWasDiskFull() || file.error() == QFileDevice::ResourceError;
        const QString reason =
            QStringLiteral("Could not write %1: %2").arg(temporary, file.errorString());
        file.close();
        return fail(reason, diskFull);
    }
    if (const int error = injectedFault(FileOperation::flush, temporary); error != 0) {
        file.close();
        return fail(
            reasonFor(QStringLiteral("Could not flush %1 to the disk").arg(temporary), error),
            error == ENOSPC);
    }
    errno = 0;
    if (!flushHandle(file)) {
        const int error = errno;
        const bool diskFull = lastErrorWasDiskFull();
        file.close();
        return fail(
            reasonFor(QStringLiteral("Could not flush %1 to the disk").arg(temporary), error),
            diskFull);
    }
    file.close();
    if (const int error = injectedFault(FileOperation::rename, path); error != 0) {
        return fail(reasonFor(QStringLiteral("Could not replace %1").arg(path), error),
                    error == ENOSPC);
    }
    errno = 0;
    if (const QString problem = replaceFile(temporary, path); !problem.isEmpty()) {
        return fail(problem, lastErrorWasDiskFull());
    }
    tempCreated = false;
    // The document is whole either way; a folder that cannot be flushed still
    // counts as a failed write, since the rename may not last.
    if (const int error = injectedFault(FileOperation::folderFlush, folder); error != 0) {
        return fail(reasonFor(QStringLiteral("Could not flush the folder %1").arg(folder), error),
                    error == ENOSPC);
    }
    flushFolder(folder);
    return {};
}

QString copyFile(const QString& from, const QString& to) {
    if (const int error = injectedFault(FileOperation::copy, to); error != 0) {
        return reasonFor(QStringLiteral("Could not copy %1").arg(from), error);
    }
    QFile source(from);
    if (!source.copy(to)) {
        return QStringLiteral("Could not copy %1: %2").arg(from, source.errorString());
    }
    return {};
}

void setFaultInjector(FaultInjector injector) {
    const std::lock_guard lock(injectorMutex());
    injectorSlot() = std::move(injector);
}

QString removeFile(const QString& path) {
    QFile file(path);
    if (!file.exists() || file.remove()) {
        return {};
    }
    return file.errorString();
}

} // namespace orvanta::storageio
