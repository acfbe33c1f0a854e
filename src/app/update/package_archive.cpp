#include "app/update/package_archive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <zip.h>

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace orvanta::packagearchive {
namespace {

struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryCloser {
    void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;
using Entry = std::unique_ptr<zip_file_t, EntryCloser>;

QByteArray nativePath(const QString& path) {
#ifdef Q_OS_WIN
    // libzip reads file names as UTF-8 on Windows.
    return QDir::toNativeSeparators(path).toUtf8();
#else
    return QFile::encodeName(path);
#endif
}

QString openError(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

struct Item {
    zip_uint64_t index = 0;
    QString path;
    bool folder = false;
};

QString writeEntry(zip_t* archive, const Item& item, const QString& target) {
    Entry entry(zip_fopen_index(archive, item.index, 0));
    if (!entry) {
        return QString::fromUtf8(zip_strerror(archive));
    }
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return out.errorString();
    }
    std::array<char, std::size_t{64} * 1024> buffer{};
    while (true) {
        const zip_int64_t read = zip_fread(entry.get(), buffer.data(), buffer.size());
        if (read < 0) {
            return QString::fromUtf8(zip_file_strerror(entry.get()));
        }
        if (read == 0) {
            break;
        }
        if (out.write(buffer.data(), read) != read) {
            return out.errorString();
        }
    }
    if (!out.flush()) {
        return out.errorString();
    }
    return {};
}

} // namespace

std::optional<QString> safeEntryPath(const QString& entryName) {
    QString name = entryName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char(':'))) {
        return std::nullopt;
    }
    QStringList parts;
    for (const QString& part : name.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QStringLiteral(".")) {
            continue;
        }
        if (part == QStringLiteral("..")) {
            if (parts.isEmpty()) {
                return std::nullopt;
            }
            parts.removeLast();
            continue;
        }
        parts.append(part);
    }
    return parts.join(QLatin1Char('/'));
}

QString extract(const QString& archivePath, const QString& folder) {
    int code = 0;
    const Archive archive(zip_open(nativePath(archivePath).constData(), ZIP_RDONLY, &code));
    if (!archive) {
        return openError(code);
    }
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    std::vector<Item> items;
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const char* rawName = zip_get_name(archive.get(), index, ZIP_FL_ENC_GUESS);
        if (rawName == nullptr) {
            return QString::fromUtf8(zip_strerror(archive.get()));
        }
        const QString name = QString::fromUtf8(rawName);
        const std::optional<QString> path = safeEntryPath(name);
        if (!path) {
            return QStringLiteral("the entry \"") + name +
                   QStringLiteral("\" would be written outside the update folder");
        }
        const bool isFolder = name.endsWith(QLatin1Char('/')) || name.endsWith(QLatin1Char('\\'));
        if (path->isEmpty() && !isFolder) {
            return QStringLiteral("the entry \"") + name + QStringLiteral("\" has no file name");
        }
        items.push_back(Item{index, *path, isFolder});
    }
    const QDir root(folder);
    for (const Item& item : items) {
        const QString target = root.filePath(item.path);
        const QString parent = item.folder ? target : QFileInfo(target).path();
        if (!QDir().mkpath(parent)) {
            return QStringLiteral("couldn't create the folder ") + QDir::toNativeSeparators(parent);
        }
        if (item.folder) {
            continue;
        }
        if (QString problem = writeEntry(archive.get(), item, target); !problem.isEmpty()) {
            return problem;
        }
    }
    return {};
}

} // namespace orvanta::packagearchive
