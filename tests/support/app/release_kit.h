#pragma once

#include "core/data/json.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <string>
#include <utility>
#include <vector>

namespace orvanta::test {

// Runs the release command; gives its standard output. Throws when it fails.
std::string runReleaseTool(const QStringList& arguments);

struct ReleaseKey {
    QString privateKeyFile;
    QString publicKeyXml;
};

// Key pairs made by the release command once per test process: the maker's key,
// and another one whose signatures the app must refuse. Smaller than a real
// release key so that every test process can afford to make its own; the
// fixture under tests/data/update covers a full-size key.
const ReleaseKey& makersKey();
const ReleaseKey& strangersKey();

struct ManifestInput {
    int build = 11;
    QString version = QStringLiteral("0.2.0");
    QString notes = QStringLiteral("Faster reviews.");
    // The "file" value; empty for the package's own file name.
    QString file;
};

// The manifest the release command writes for the package file.
Json signedManifest(const ReleaseKey& key, const QString& package, const ManifestInput& input);

using ZipEntries = std::vector<std::pair<std::string, std::string>>;

// A zip archive of the entries (name, content), in order; names are stored as
// given, so a test can make hostile ones.
QByteArray zipOf(const ZipEntries& entries);
// The files of a complete app folder, under `prefix`, with a media file of
// `mediaBytes` incompressible bytes so the package is as large as a test needs.
ZipEntries appFiles(std::size_t mediaBytes = 0, const std::string& prefix = {});

} // namespace orvanta::test
