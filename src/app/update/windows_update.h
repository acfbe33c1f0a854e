#pragma once

#include "app/net/http.h"
#include "core/data/json.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <QCoroTask>

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>

class QNetworkAccessManager;

namespace orvanta {

// A release as the manifest describes it, after its defaults.
struct WindowsRelease {
    std::int64_t build = 0;
    QString version;
    QString notes;
    // Where the package is: "file" resolved against the manifest's URL.
    QUrl url;
    std::int64_t size = 0;
    // 64 upper-case hexadecimal digits.
    QString sha256;
    // The manifest's "file" exactly as written; it is what the signature covers.
    QString file;
    // Base64; none when the manifest has none or it is malformed.
    std::optional<QString> signature;

    friend bool operator==(const WindowsRelease&, const WindowsRelease&) = default;
};

// A problem the update steps found themselves, as opposed to a network failure.
// Its message is shown inside a longer sentence.
class PreparationError : public std::runtime_error {
public:
    explicit PreparationError(const QString& message)
        : std::runtime_error(message.toStdString())
        , _message(message) {}

    const QString& message() const { return _message; }

private:
    QString _message;
};

struct ProcessResult {
    int exitCode = 0;
    QString output;
    QString errorOutput;
};

// Runs a program with arguments to its end. Throws when it cannot be started.
using ProcessRunner =
    std::function<QCoro::Task<ProcessResult>(const QString& program, const QStringList& arguments)>;

// Runs programs as child processes.
ProcessRunner systemProcessRunner();

// The steps of finding, fetching and installing a Windows release: the signed
// manifest, the package download, its checks, unpacking and the hand-over to a
// helper script that copies the new app over this one once it has exited.
class WindowsUpdate {
public:
    struct Settings {
        // Self-update exists only on Windows.
        bool windows = false;
        // The cloud project's base URL; the manifest lives in its public storage.
        QString cloudUrl;
        // The release signing key in the RSAKeyValue XML form.
        QString publicKeyXml;
        std::int64_t currentBuild = 10;
        QString currentVersion = QStringLiteral("0.1.9");
        // The folder of the running executable.
        QString installDir;
        // "Orvanta-update" in the temporary folder.
        QString workDir;
        // Windows PowerShell by its absolute path, never found through PATH.
        QString powerShell;
        std::int64_t processId = 0;
        http::Limits manifestLimits{.connect = std::chrono::seconds(15),
                                    .head = std::chrono::seconds(20),
                                    .stall = std::chrono::seconds(0)};
        http::Limits downloadLimits{.connect = std::chrono::seconds(15),
                                    .head = std::chrono::seconds(30),
                                    .stall = std::chrono::seconds(30)};
        ProcessRunner run;
        // Ends the process once the helper runs.
        std::function<void(int exitCode)> exit;
    };

    // This build's settings and the running process's folders.
    static Settings buildSettings();

    explicit WindowsUpdate(Settings settings);

    const Settings& settings() const { return _settings; }
    const QString& installDir() const { return _settings.installDir; }
    const QString& workDir() const { return _settings.workDir; }

    // The manifest's URL under the project's base URL; none when the base URL is
    // missing, not https, or plain http to another machine.
    std::optional<QUrl> manifestUri() const;

    // The manifest, or none when there is none (400 or 404). Throws HttpFailure
    // for any other status or a network failure, and on a body that is not a
    // UTF-8 JSON object.
    QCoro::Task<std::optional<Json>> fetchManifest(QNetworkAccessManager& client, QUrl url) const;

    // The release the manifest offers, or none when it is not newer than this
    // build or is incomplete. Throws FormatError for a key of the wrong type.
    std::optional<WindowsRelease> parseManifest(const Json& json, const QUrl& url) const;

    // The six lines the release signature covers.
    static QString signedText(const WindowsRelease& release);
    // RSA PKCS #1 v1.5 with SHA-256 over signedText, with the built-in key.
    bool verifySignature(const WindowsRelease& release) const;

    // The text for use inside a PowerShell single-quoted string: every quote
    // character PowerShell reads as a single quote is doubled.
    static QString _ps(const QString& text);

    // Why this copy cannot update itself, or none.
    std::optional<QString> installProblem() const;
    // "missing app files" unless `folder` holds the executable and data/assets.
    static std::optional<QString> installProblemForStaging(const QString& folder);

    // The package "orvanta-<build>.zip" in `folder`, downloaded unless a correct
    // copy is there. Throws PreparationError for a short or damaged download and
    // HttpFailure for a network failure, a time-out or a status other than 200.
    // Coroutines here take their values by copy: a reference could outlive what
    // it refers to while the coroutine waits.
    QCoro::Task<QString> download(QNetworkAccessManager& client, WindowsRelease release,
                                  QString folder, std::function<void(double)> onProgress) const;

    // Upper-case hexadecimal SHA-256 of the file. Throws PreparationError.
    static QCoro::Task<QString> sha256Of(QString file);

    // Unpacks the package into "build-<build>" beside it and checks that it holds
    // an app. Throws PreparationError.
    QCoro::Task<QString> unpack(QString package, std::int64_t build) const;

    // The PowerShell script that waits for this process to end, copies the
    // staging folder over the install folder, logs, restarts the app and removes
    // the staging folder.
    static QString applyScript(const QString& installDir, std::int64_t processId,
                               const QString& staging);

    // Starts the script as a process of its own, outside this one's lifetime.
    // Throws PreparationError when it could not be started.
    QCoro::Task<> launchHelper(QString script) const;

    // Writes the script, runs `beforeExit` (false or a throw stops here), starts
    // the script and exits the app. Throws when any step fails.
    QCoro::Task<> applyAndRestart(QString staging,
                                  std::function<QCoro::Task<bool>()> beforeExit) const;

private:
    QStringList powerShellArguments(const QString& command) const;

    Settings _settings;
};

} // namespace orvanta
