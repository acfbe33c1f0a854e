#include "support/app/release_kit.h"

#include <nlohmann/json.hpp>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <zip.h>

#include <memory>
#include <random>
#include <stdexcept>

namespace orvanta::test {
namespace {

QTemporaryDir& keyFolder() {
    static QTemporaryDir folder;
    return folder;
}

ReleaseKey makeKey(const QString& name, int bits) {
    const QString file = QDir(keyFolder().path()).filePath(name + QStringLiteral(".pem"));
    runReleaseTool({QStringLiteral("keygen"), file, QString::number(bits)});
    const std::string xml = runReleaseTool({QStringLiteral("public-key"), file});
    return {file, QString::fromStdString(xml).trimmed()};
}

} // namespace

std::string runReleaseTool(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(ORVANTA_RELEASE_TOOL), arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        throw std::runtime_error("orvanta-release failed: " +
                                 process.readAllStandardError().toStdString());
    }
    return process.readAllStandardOutput().toStdString();
}

const ReleaseKey& makersKey() {
    static const ReleaseKey key = makeKey(QStringLiteral("maker"), 2048);
    return key;
}

const ReleaseKey& strangersKey() {
    static const ReleaseKey key = makeKey(QStringLiteral("stranger"), 1024);
    return key;
}

Json signedManifest(const ReleaseKey& key, const QString& package, const ManifestInput& input) {
    QStringList arguments{QStringLiteral("manifest"),
                          QStringLiteral("--package"),
                          package,
                          QStringLiteral("--build"),
                          QString::number(input.build),
                          QStringLiteral("--version"),
                          input.version,
                          QStringLiteral("--notes"),
                          input.notes,
                          QStringLiteral("--key"),
                          key.privateKeyFile};
    if (!input.file.isEmpty()) {
        arguments << QStringLiteral("--file") << input.file;
    }
    return Json::parse(runReleaseTool(arguments));
}

QByteArray zipOf(const ZipEntries& entries) {
    QTemporaryDir folder;
    const QByteArray path =
        QFile::encodeName(QDir(folder.path()).filePath(QStringLiteral("p.zip")));
    int code = 0;
    zip_t* archive = zip_open(path.constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (archive == nullptr) {
        throw std::runtime_error("couldn't create a zip");
    }
    for (const auto& [name, content] : entries) {
        if (!name.empty() && name.back() == '/') {
            zip_dir_add(archive, name.c_str(), ZIP_FL_ENC_UTF_8);
            continue;
        }
        // The entries outlive the archive until zip_close writes it.
        zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
        if (source == nullptr ||
            zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(source);
            zip_discard(archive);
            throw std::runtime_error("couldn't add " + name);
        }
    }
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        throw std::runtime_error("couldn't write a zip");
    }
    QFile file(QFile::decodeName(path));
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("couldn't read a zip");
    }
    return file.readAll();
}

ZipEntries appFiles(std::size_t mediaBytes, const std::string& prefix) {
    ZipEntries entries{{prefix + "orvanta.exe", "the new app"},
                       {prefix + "data/assets/content/manifest.json", "{\"realms\":[]}"},
                       {prefix + "tool/install_windows.ps1", "# reinstall"}};
    if (mediaBytes > 0) {
        std::mt19937 noise(11);
        std::string media(mediaBytes, '\0');
        for (char& c : media) {
            c = static_cast<char>(noise());
        }
        entries.emplace_back(prefix + "data/assets/media.bin", std::move(media));
    }
    return entries;
}

} // namespace orvanta::test
