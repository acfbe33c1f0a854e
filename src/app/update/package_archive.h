#pragma once

#include <QString>

#include <optional>

namespace orvanta::packagearchive {

// The entry's path inside the target folder ("data/assets/x.json"), or none when
// the name is absolute, names a drive or stream (":"), or climbs out of the
// folder with "..". Backslashes count as separators.
std::optional<QString> safeEntryPath(const QString& entryName);

// Unpacks the zip archive at `archive` into `folder`, which must exist. Checks
// every entry name before writing anything. Gives an empty text on success,
// else the reason.
QString extract(const QString& archive, const QString& folder);

} // namespace orvanta::packagearchive
