#include "app/update/app_updater.h"

#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QMetaMethod>
#include <QNetworkAccessManager>

namespace orvanta {
namespace {

const QString kNotSigned =
    QStringLiteral("An update was found, but it isn't signed by Orvanta, so it wasn't installed.");
const QString kCheckFailed =
    QStringLiteral("Couldn't check for updates. Check your connection and try again.");
const QString kDownloadFailed =
    QStringLiteral("The update didn't finish downloading. Check your connection and try again.");
const QString kRestartFailed =
    QStringLiteral("Orvanta couldn't restart to finish updating. Try again.");

QString preparationFailed(const QString& message) {
    return QStringLiteral("The update couldn't be prepared (") + message +
           QStringLiteral("). Try again.");
}

} // namespace

AppUpdater::AppUpdater(WindowsUpdate::Settings settings, Clock clock, QObject* parent)
    : QObject(parent)
    , _windows(std::move(settings))
    , _clock(std::move(clock)) {
    _watchApplicationState();
}

AppUpdater::~AppUpdater() = default;

void AppUpdater::_watchApplicationState() {
    // The application object of a windowed app announces when it becomes active;
    // this layer knows it only by its meta-object, so it has no link to the GUI.
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr) {
        return;
    }
    const QMetaObject* meta = application->metaObject();
    const int signal = meta->indexOfSignal("applicationStateChanged(Qt::ApplicationState)");
    const int slot = metaObject()->indexOfSlot("didChangeAppLifecycleState(Qt::ApplicationState)");
    if (signal >= 0 && slot >= 0) {
        connect(application, meta->method(signal), this, metaObject()->method(slot));
    }
}

bool AppUpdater::isBusy() const {
    return _status == UpdateStatus::checking || _status == UpdateStatus::downloading ||
           _status == UpdateStatus::installing;
}

void AppUpdater::_set(UpdateStatus status, std::optional<QString> msg) {
    _status = status;
    _msg = std::move(msg);
    Q_EMIT changed();
}

QNetworkAccessManager& AppUpdater::_http() {
    if (_client == nullptr) {
        _client = new QNetworkAccessManager(this);
    }
    return *_client;
}

QCoro::Task<> AppUpdater::check(bool quiet) {
    const WindowsUpdate::Settings& settings = _windows.settings();
    if (!settings.windows || isBusy() || !manifestUri() ||
        settings.publicKeyXml.trimmed().isEmpty()) {
        co_return;
    }
    _lastCheck = _clock();
    _set(UpdateStatus::checking);
    co_await _checkWindows(quiet);
}

QCoro::Task<> AppUpdater::_checkWindows(bool quiet) {
    _currentBuild = _windows.settings().currentBuild;
    _currentVersion = _windows.settings().currentVersion;
    const QUrl url = manifestUri().value_or(QUrl());
    bool failed = false;
    try {
        const std::optional<Json> json = co_await _windows.fetchManifest(_http(), url);
        const std::optional<WindowsRelease> candidate =
            json ? _windows.parseManifest(*json, url) : std::nullopt;
        // Nothing unsigned is ever offered: the signature is checked before
        // anything is downloaded.
        if (candidate && !_windows.verifySignature(*candidate)) {
            _release.reset();
            _pendingRelease.reset();
            if (quiet) {
                _set(UpdateStatus::idle);
            } else {
                _set(UpdateStatus::failed, kNotSigned);
            }
            co_return;
        }
        _pendingRelease = candidate;
        if (!candidate) {
            _release.reset();
            _set(UpdateStatus::upToDate);
            co_return;
        }
        _release =
            AppRelease{candidate->build, candidate->version, candidate->notes, candidate->size};
        _set(UpdateStatus::available);
    } catch (const std::exception&) {
        failed = true;
    }
    if (failed) {
        _release.reset();
        _pendingRelease.reset();
        if (quiet) {
            _set(UpdateStatus::idle);
        } else {
            _set(UpdateStatus::failed, kCheckFailed);
        }
    }
}

void AppUpdater::dismiss() {
    _dismissedBuild = _release ? std::optional(_release->build) : std::nullopt;
    Q_EMIT changed();
}

QCoro::Task<> AppUpdater::install() {
    if (!_release || !_pendingRelease || isBusy()) {
        co_return;
    }
    const WindowsRelease release = *_pendingRelease;
    if (const std::optional<QString> problem = _windows.installProblem()) {
        _set(UpdateStatus::failed, *problem);
        co_return;
    }
    _progress = 0;
    _set(UpdateStatus::downloading);
    // The callbacks are named rather than written inside the co_await
    // expressions: GCC 12 destroys such temporaries twice.
    const std::function<void(double)> onProgress = [this](double fraction) {
        _progress = fraction;
        Q_EMIT changed();
    };
    const std::function<QCoro::Task<bool>()> beforeExit = [this] { return _flushBeforeExit(); };
    QString staging;
    std::optional<QString> failure;
    try {
        const QString package =
            co_await _windows.download(_http(), release, _windows.workDir(), onProgress);
        _set(UpdateStatus::installing);
        staging = co_await _windows.unpack(package, release.build);
    } catch (const PreparationError& error) {
        failure = preparationFailed(error.message());
    } catch (const std::exception&) {
        failure = kDownloadFailed;
    }
    if (failure) {
        _set(UpdateStatus::failed, *failure);
        co_return;
    }
    bool restarted = true;
    try {
        co_await _windows.applyAndRestart(staging, beforeExit);
    } catch (const std::exception&) {
        restarted = false;
    }
    if (!restarted) {
        _set(UpdateStatus::failed, kRestartFailed);
    }
}

QCoro::Task<bool> AppUpdater::_flushBeforeExit() {
    if (!_flush) {
        co_return true;
    }
    co_return co_await _flush();
}

void AppUpdater::didChangeAppLifecycleState(Qt::ApplicationState state) {
    if (state != Qt::ApplicationActive || _status == UpdateStatus::needsPermission || isBusy()) {
        return;
    }
    if (_lastCheck) {
        const double elapsed = DateTime::secondsBetween(*_lastCheck, _clock());
        // A clock set back behind the last check does not hold checks off.
        if (elapsed >= 0 && elapsed <= kRecheckAfterSeconds) {
            return;
        }
    }
    check(true);
}

} // namespace orvanta
