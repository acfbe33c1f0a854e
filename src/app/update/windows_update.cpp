#include "app/update/windows_update.h"

#include "app/update/package_archive.h"
#include "app/update/release_signature.h"
#include "core/data/json_reader.h"
#include "platform/powershell_command.h"

#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QPromise>
#include <QRegularExpression>
#include <QThreadPool>
#include <QUrlQuery>

#include <QCoroFuture>
#include <QCoroProcess>

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

namespace orvanta {
namespace {

const QString kManifestPath =
    QStringLiteral("/storage/v1/object/public/releases/windows/latest.json");
const QString kExecutable = QStringLiteral("orvanta.exe");
const QString kAssets = QStringLiteral("data/assets");
const QString kMissingAppFiles = QStringLiteral("missing app files");

// A JSON number truncated towards zero, saturating at the 64-bit range.
std::int64_t truncatedInteger(const Json& value, const std::string& path) {
    if (value.is_number_unsigned()) {
        const auto unsignedValue = value.get<std::uint64_t>();
        constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
        return unsignedValue > kMax ? std::numeric_limits<std::int64_t>::max()
                                    : static_cast<std::int64_t>(unsignedValue);
    }
    if (value.is_number_integer()) {
        return value.get<std::int64_t>();
    }
    const double number = jsonread::number(value, path);
    constexpr double kLimit = 9223372036854775808.0; // 2^63
    if (number >= kLimit) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (number <= -kLimit) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(std::trunc(number));
}

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

// A package may come from plain http only when both it and the manifest are on
// this machine (a test or development server).
bool packageUrlAllowed(const QUrl& package, const QUrl& manifest) {
    const QString scheme = package.scheme().toLower();
    if (!package.isValid() || package.host().isEmpty()) {
        return false;
    }
    if (scheme == QStringLiteral("https")) {
        return true;
    }
    return scheme == QStringLiteral("http") && http::isLoopbackHost(package.host()) &&
           http::isLoopbackHost(manifest.host());
}

std::int64_t nowMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Runs `work` on a pool thread so hashing and unpacking large files leave the
// event loop free; the result comes back through the event loop.
template <typename Result, typename Work> QFuture<Result> inBackground(Work work) {
    auto promise = std::make_shared<QPromise<Result>>();
    QFuture<Result> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, work = std::move(work)]() mutable {
        promise->addResult(work());
        promise->finish();
    });
    return future;
}

// A hash or a reason it could not be made.
struct HashResult {
    QString hash;
    QString problem;
};

HashResult hashFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {{}, file.errorString()};
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file)) {
        return {{}, file.errorString()};
    }
    return {QString::fromLatin1(hash.result().toHex().toUpper()), {}};
}

bool writeWithBom(const QString& path, const QString& content) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    // Windows PowerShell 5.1 reads a script without a byte-order mark in the
    // legacy code page, which garbles non-ASCII paths.
    const QByteArray bytes = QByteArray("\xEF\xBB\xBF") + content.toUtf8();
    return file.write(bytes) == bytes.size() && file.flush();
}

} // namespace

ProcessRunner systemProcessRunner() {
    return [](const QString& program, const QStringList& arguments) -> QCoro::Task<ProcessResult> {
        QProcess process;
        process.setProgram(program);
        process.setArguments(arguments);
        if (!co_await qCoro(process).start()) {
            throw std::runtime_error("Couldn't start " + program.toStdString());
        }
        co_await qCoro(process).waitForFinished(-1);
        ProcessResult result;
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.output = QString::fromLocal8Bit(process.readAllStandardOutput());
        result.errorOutput = QString::fromLocal8Bit(process.readAllStandardError());
        co_return result;
    };
}

WindowsUpdate::Settings WindowsUpdate::buildSettings() {
    Settings settings;
#ifdef Q_OS_WIN
    settings.windows = true;
#endif
    settings.cloudUrl = QStringLiteral(ORVANTA_CLOUD_URL);
    settings.publicKeyXml = QStringLiteral(ORVANTA_RELEASE_PUBLIC_KEY);
    settings.currentBuild = ORVANTA_BUILD_NUMBER;
    settings.currentVersion = QStringLiteral(ORVANTA_VERSION_TEXT);
    settings.installDir = QCoreApplication::applicationDirPath();
    settings.workDir = QDir(QDir::tempPath()).filePath(QStringLiteral("Orvanta-update"));
    settings.powerShell = QString::fromStdString(
        platform::windowsPowerShell(qEnvironmentVariable("SystemRoot").toStdString()));
    settings.processId = QCoreApplication::applicationPid();
    settings.run = systemProcessRunner();
    settings.exit = [](int code) { QCoreApplication::exit(code); };
    return settings;
}

WindowsUpdate::WindowsUpdate(Settings settings)
    : _settings(std::move(settings)) {}

std::optional<QUrl> WindowsUpdate::manifestUri() const {
    QString base = _settings.cloudUrl.trimmed();
    if (base.endsWith(QLatin1Char('/'))) {
        base.chop(1);
    }
    if (base.isEmpty()) {
        return std::nullopt;
    }
    const QUrl url(base + kManifestPath, QUrl::StrictMode);
    if (!http::isSecureOrLoopback(url)) {
        return std::nullopt;
    }
    return url;
}

QCoro::Task<std::optional<Json>> WindowsUpdate::fetchManifest(QNetworkAccessManager& client,
                                                              QUrl url) const {
    // A fresh query on every check gets past any cache in front of the storage.
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("t"), QString::number(QDateTime::currentMSecsSinceEpoch()));
    url.setQuery(query);
    const http::Response response = co_await http::get(client, url, _settings.manifestLimits);
    if (response.status == 400 || response.status == 404) {
        co_return std::nullopt;
    }
    if (response.status != 200) {
        throw HttpFailure("HTTP " + std::to_string(response.status));
    }
    // The parser refuses malformed UTF-8 as well as malformed JSON.
    Json json =
        Json::parse(response.body.constData(), response.body.constData() + response.body.size());
    if (!json.is_object()) {
        throw FormatError("manifest", "expected an object");
    }
    co_return json;
}

std::optional<WindowsRelease> WindowsUpdate::parseManifest(const Json& json,
                                                           const QUrl& url) const {
    const JsonObjectReader manifest(json, "manifest");
    const Json* buildValue = manifest.optional("build");
    const std::int64_t build =
        buildValue ? truncatedInteger(*buildValue, manifest.keyPath("build")) : 0;
    if (build <= _settings.currentBuild) {
        return std::nullopt;
    }

    const std::optional<std::string> file = manifest.optionalText("file");
    const Json* sizeValue = manifest.optional("size");
    const std::optional<std::string> sha = manifest.optionalText("sha256");
    const std::optional<std::string> signature = manifest.optionalText("signature");
    const std::optional<std::string> version = manifest.optionalText("version");
    const std::optional<std::string> notes = manifest.optionalText("notes");
    const std::int64_t size =
        sizeValue ? truncatedInteger(*sizeValue, manifest.keyPath("size")) : 0;

    static const QRegularExpression kHash(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9A-F]{64}")));
    static const QRegularExpression kBase64(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9+/]+={0,2}")));
    const QString hash = sha ? text(*sha).trimmed().toUpper() : QString();
    if (!file || size <= 0 || !kHash.match(hash).hasMatch()) {
        return std::nullopt;
    }

    WindowsRelease release;
    release.build = build;
    release.version = version ? text(*version) : QString::number(build);
    release.notes = notes ? text(*notes) : QString();
    release.file = text(*file);
    release.size = size;
    release.sha256 = hash;
    release.url = url.resolved(QUrl(release.file));
    if (signature) {
        const QString trimmed = text(*signature).trimmed();
        if (kBase64.match(trimmed).hasMatch()) {
            release.signature = trimmed;
        }
    }
    if (!packageUrlAllowed(release.url, url)) {
        return std::nullopt;
    }
    return release;
}

QString WindowsUpdate::signedText(const WindowsRelease& release) {
    return QStringList{QStringLiteral("orvanta-windows"),
                       QString::number(release.build),
                       release.version,
                       release.file,
                       QString::number(release.size),
                       release.sha256}
        .join(QLatin1Char('\n'));
}

bool WindowsUpdate::verifySignature(const WindowsRelease& release) const {
    if (!release.signature) {
        return false;
    }
    const auto signature = QByteArray::fromBase64Encoding(release.signature->toLatin1(),
                                                          QByteArray::AbortOnBase64DecodingErrors);
    if (!signature) {
        return false;
    }
    return releasesignature::verify(_settings.publicKeyXml, signedText(release).toUtf8(),
                                    signature.decoded);
}

QString WindowsUpdate::_ps(const QString& text) {
    return QString::fromStdString(platform::psQuote(text.toStdString()));
}

std::optional<QString> WindowsUpdate::installProblem() const {
    if (installProblemForStaging(_settings.installDir)) {
        return QStringLiteral(
            "This copy of Orvanta isn't in a normal install folder, so it can't update itself.");
    }
    const QString probe =
        QDir(_settings.installDir)
            .filePath(QStringLiteral(".update-check-") + QString::number(nowMicros()));
    QFile file(probe);
    const bool created = file.open(QIODevice::WriteOnly | QIODevice::NewOnly);
    file.close();
    if (!created || !QFile::remove(probe)) {
        return QStringLiteral("Orvanta can't write to its install folder (") +
               QDir::toNativeSeparators(_settings.installDir) +
               QStringLiteral(
                   "). Reinstall it with tool\\install_windows.ps1 so updates can be applied.");
    }
    return std::nullopt;
}

std::optional<QString> WindowsUpdate::installProblemForStaging(const QString& folder) {
    const QDir dir(folder);
    if (QFileInfo(dir.filePath(kExecutable)).isFile() && QFileInfo(dir.filePath(kAssets)).isDir()) {
        return std::nullopt;
    }
    return kMissingAppFiles;
}

QCoro::Task<QString> WindowsUpdate::download(QNetworkAccessManager& client, WindowsRelease release,
                                             QString folder,
                                             std::function<void(double)> onProgress) const {
    // A local disk problem is said as such, never passed off as a connection problem.
    if (!QDir().mkpath(folder)) {
        throw PreparationError(QStringLiteral("couldn't create the folder ") +
                               QDir::toNativeSeparators(folder));
    }
    const QString path = QDir(folder).filePath(QStringLiteral("orvanta-%1.zip").arg(release.build));
    if (QFileInfo(path).size() == release.size) {
        // A correct copy from an earlier attempt makes "Try again" fast.
        if (co_await sha256Of(path) == release.sha256) {
            co_return path;
        }
    }

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        throw PreparationError(QStringLiteral("couldn't open ") + QDir::toNativeSeparators(path) +
                               QStringLiteral(": ") + file.errorString());
    }
    qint64 received = 0;
    double reported = 0;
    QString writeProblem;
    // A failed write stops the transfer and is reported below.
    const http::ChunkSink sink = [&](const QByteArray& chunk) {
        if (file.write(chunk) != chunk.size()) {
            writeProblem = file.errorString();
            return false;
        }
        received += chunk.size();
        // The size is signed: anything beyond it cannot be the package.
        if (received > release.size) {
            return false;
        }
        const double fraction =
            std::clamp(static_cast<double>(received) / static_cast<double>(release.size), 0.0, 1.0);
        if (fraction >= reported + 0.01) {
            reported = fraction;
            if (onProgress) {
                onProgress(fraction);
            }
        }
        return true;
    };
    http::Response response;
    try {
        response = co_await http::get(client, release.url, _settings.downloadLimits, sink);
    } catch (...) {
        file.close();
        throw;
    }
    if (writeProblem.isEmpty() && !file.flush()) {
        writeProblem = file.errorString();
    }
    file.close();
    if (!writeProblem.isEmpty()) {
        QFile::remove(path);
        throw PreparationError(QStringLiteral("couldn't write ") + QDir::toNativeSeparators(path) +
                               QStringLiteral(": ") + writeProblem);
    }
    if (response.status != 200) {
        throw HttpFailure("HTTP " + std::to_string(response.status));
    }
    const qint64 length = QFileInfo(path).size();
    if (length != release.size) {
        throw PreparationError(
            QStringLiteral("Downloaded %1 of %2 bytes").arg(length).arg(release.size));
    }
    if (co_await sha256Of(path) != release.sha256) {
        QFile::remove(path);
        throw PreparationError(QStringLiteral("The download was damaged (checksum mismatch)"));
    }
    co_return path;
}

QCoro::Task<QString> WindowsUpdate::sha256Of(QString file) {
    // The work is made outside the co_await expression: GCC 12 destroys lambda
    // captures inside one twice.
    QFuture<HashResult> hashing = inBackground<HashResult>([file] { return hashFile(file); });
    const HashResult result = co_await hashing;
    if (!result.problem.isEmpty()) {
        throw PreparationError(QStringLiteral("Couldn't check the download: ") + result.problem);
    }
    co_return result.hash;
}

QCoro::Task<QString> WindowsUpdate::unpack(QString package, std::int64_t build) const {
    const QString staging =
        QFileInfo(package).dir().filePath(QStringLiteral("build-") + QString::number(build));
    QFuture<QString> unpacking = inBackground<QString>([package, staging]() -> QString {
        if (QFileInfo::exists(staging) && !QDir(staging).removeRecursively()) {
            return QStringLiteral("couldn't remove the earlier ") +
                   QDir::toNativeSeparators(staging);
        }
        if (!QDir().mkpath(staging)) {
            return QStringLiteral("couldn't create ") + QDir::toNativeSeparators(staging);
        }
        QString reason = packagearchive::extract(package, staging);
        if (!reason.isEmpty()) {
            QDir(staging).removeRecursively();
        }
        return reason;
    });
    const QString problem = co_await unpacking;
    if (!problem.isEmpty()) {
        throw PreparationError(QStringLiteral("Couldn't unpack the update: ") + problem);
    }
    if (installProblemForStaging(staging)) {
        throw PreparationError(QStringLiteral("The update package is incomplete"));
    }
    co_return staging;
}

QString WindowsUpdate::applyScript(const QString& installDir, std::int64_t processId,
                                   const QString& staging) {
    const QString log = QFileInfo(staging).dir().filePath(QStringLiteral("update.log"));
    return QString::fromStdString(
        platform::applyUpdateScript(QDir::toNativeSeparators(installDir).toStdString(), processId,
                                    QDir::toNativeSeparators(staging).toStdString(),
                                    QDir::toNativeSeparators(log).toStdString()));
}

QStringList WindowsUpdate::powerShellArguments(const QString& command) const {
    return {QStringLiteral("-NoProfile"), QStringLiteral("-NonInteractive"),
            QStringLiteral("-Command"), command};
}

QCoro::Task<> WindowsUpdate::launchHelper(QString script) const {
    // Started through the management interface, the helper is no child of this
    // process and outlives it.
    const QString command =
        QString::fromStdString(platform::launchThroughManagementCommand(platform::helperCommandLine(
            _settings.powerShell.toStdString(), QDir::toNativeSeparators(script).toStdString())));
    const ProcessResult result =
        co_await _settings.run(_settings.powerShell, powerShellArguments(command));
    if (result.exitCode != 0) {
        const QString message =
            QStringLiteral("Couldn't start the update helper (code %1). ").arg(result.exitCode) +
            result.errorOutput;
        throw PreparationError(message.trimmed());
    }
}

QCoro::Task<> WindowsUpdate::applyAndRestart(QString staging,
                                             std::function<QCoro::Task<bool>()> beforeExit) const {
    const QString script = QFileInfo(staging).dir().filePath(QStringLiteral("apply-update.ps1"));
    if (!writeWithBom(script, applyScript(_settings.installDir, _settings.processId, staging))) {
        throw std::runtime_error("Couldn't write the update script");
    }
    // Everything is saved before the helper starts: once it runs, the app may be
    // replaced at any moment.
    if (beforeExit && !co_await beforeExit()) {
        throw std::runtime_error("The learner's data couldn't be saved");
    }
    co_await launchHelper(script);
    _settings.exit(0);
}

} // namespace orvanta
