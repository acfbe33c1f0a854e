#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace orvanta::storageio {

// Why a write failed: the system's own reason, and whether the disk was full.
struct WriteFailure {
    QString reason;
    bool diskFull = false;
};

// Writes `bytes` to `path` so that the file under `path` is always either the old
// whole document or the new one: write `path`.tmp, flush it to the disk, then
// replace `path` with it (and, on POSIX, flush the folder so the rename lasts).
// Creates missing folders. Gives an empty text on success, else the reason; a
// failed write removes its partial `path`.tmp. `failure`, when given, receives
// the reason and whether the disk was full.
QString writeDurably(const QString& path, const QByteArray& bytes, WriteFailure* failure = nullptr);

// Copies `from` to `to` (which must not exist). Gives an empty text on success,
// else the reason.
QString copyFile(const QString& from, const QString& to);

// The file operations a write or a copy goes through, in their order.
enum class FileOperation { open, write, flush, rename, folderFlush, copy };

// For tests: called on the writing thread before each file operation; a result
// other than 0 is an errno value with which that operation then fails. It may
// also block to stall the write. An empty function (the default) injects nothing.
using FaultInjector = std::function<int(FileOperation operation, const QString& path)>;
void setFaultInjector(FaultInjector injector);

// Deletes `path` if it exists. Gives an empty text on success, else the reason.
QString removeFile(const QString& path);

} // namespace orvanta::storageio
