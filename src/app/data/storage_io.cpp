#include "app/data/storage_io.h"

#include "platform/file_replace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace orvanta::storageio {
namespace {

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
