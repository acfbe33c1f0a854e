#include "app/data/storage_io.h"

#include "platform/file_replace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <mutex>

#ifdef Q_OS_WIN
#include <windows.h>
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

// The replacement, the flush and their retries live in the platform seam.
QString replaceFile(const QString& from, const QString& to) {
    return QString::fromStdString(platform::replaceFile(QFileInfo(from).filesystemFilePath(),
                                                        QFileInfo(to).filesystemFilePath()));
}

bool flushHandle(QFile& file) {
    return platform::flushToDisk(file.handle());
}

void flushFolder(const QString& folder) {
    platform::flushFolder(QFileInfo(folder).filesystemFilePath());
}

#ifdef Q_OS_WIN
bool lastErrorWasDiskFull() {
    const DWORD error = GetLastError();
    return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL || errno == ENOSPC;
}
#else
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
