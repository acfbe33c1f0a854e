#pragma once

#include <QByteArray>
#include <QString>

namespace orvanta::storageio {

// Writes `bytes` to `path` so that the file under `path` is always either the old
// whole document or the new one: write `path`.tmp, flush it to the disk, then
// replace `path` with it (and, on POSIX, flush the folder so the rename lasts).
// Creates missing folders. Gives an empty text on success, else the reason.
QString writeDurably(const QString& path, const QByteArray& bytes);

// Deletes `path` if it exists. Gives an empty text on success, else the reason.
QString removeFile(const QString& path);

} // namespace orvanta::storageio
