#include "app/data/storage_io.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace orvanta::storageio {
namespace {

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
#endif

} // namespace

QString writeDurably(const QString& path, const QByteArray& bytes) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        return QStringLiteral("Could not create the folder %1").arg(folder);
    }
    const QString temporary = path + QStringLiteral(".tmp");
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return file.errorString();
    }
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.close();
        return reason;
    }
    if (!flushHandle(file)) {
        file.close();
        return QStringLiteral("Could not flush %1 to the disk").arg(temporary);
    }
    file.close();
    if (const QString problem = replaceFile(temporary, path); !problem.isEmpty()) {
        return problem;
    }
    flushFolder(folder);
    return {};
}

QString removeFile(const QString& path) {
    QFile file(path);
    if (!file.exists() || file.remove()) {
        return {};
    }
    return file.errorString();
}

} // namespace orvanta::storageio
