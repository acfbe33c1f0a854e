#pragma once

#include "app/state/clock.h"
#include "app/update/windows_update.h"
#include "core/data/date_time.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace orvanta {

enum class UpdateStatus {
    // Nothing to show: the start, and after a quiet check that failed.
    idle,
    checking,
    upToDate,
    // `release` is on offer.
    available,
    downloading,
    installing,
    // The platform must allow installing first; the desktop flow never enters it.
    needsPermission,
    // A loud check or an install failed; `msg` says why.
    failed,
};

// What the screens show of a release on offer.
struct AppRelease {
    std::int64_t build = 0;
    QString version;
    QString notes;
    // Bytes.
    std::int64_t size = 0;

    friend bool operator==(const AppRelease&, const AppRelease&) = default;
};

// Finds out whether a newer signed release exists, offers it, and downloads and
// installs it on request. Checks run quietly at start-up and when the app becomes
// active more than 6 hours after the last one, and loudly from "Check for
// updates"; only a loud check shows a failure. Made once at start-up and passed
// by reference to the views, which rebuild on `changed`.
class AppUpdater : public QObject {
    Q_OBJECT

public:
    // Saves everything before the app exits to install; false when the learner's
    // data could not be saved.
    using Flush = std::function<QCoro::Task<bool>()>;

    static constexpr std::int64_t kRecheckAfterSeconds = std::int64_t{6} * 60 * 60;

    explicit AppUpdater(WindowsUpdate::Settings settings = WindowsUpdate::buildSettings(),
                        Clock clock = systemClock(), QObject* parent = nullptr);
    ~AppUpdater() override;

    UpdateStatus status() const { return _status; }
    const std::optional<QString>& msg() const { return _msg; }
    const std::optional<AppRelease>& release() const { return _release; }
    const std::optional<WindowsRelease>& pendingRelease() const { return _pendingRelease; }
    double progress() const { return _progress; }
    // Unset until the first check runs.
    const std::optional<QString>& currentVersion() const { return _currentVersion; }
    std::optional<std::int64_t> currentBuild() const { return _currentBuild; }
    // The build the learner put off with "Later"; kept in memory only.
    std::optional<std::int64_t> dismissedBuild() const { return _dismissedBuild; }
    const std::optional<DateTime>& lastCheck() const { return _lastCheck; }

    // checking, downloading or installing: no check or install starts meanwhile.
    bool isBusy() const;

    void setFlush(Flush flush) { _flush = std::move(flush); }

    std::optional<QUrl> manifestUri() const { return _windows.manifestUri(); }
    const WindowsUpdate& windows() const { return _windows; }

    // Starts a check unless one of the busy statuses holds. Does nothing off
    // Windows or in a build without a secure cloud URL or release key.
    QCoro::Task<> check(bool quiet = false);
    // Hides the banner for the offered build.
    void dismiss();
    // Downloads, checks and unpacks the offered release, then hands over to the
    // helper script and exits. Never throws: every outcome ends in `status`.
    QCoro::Task<> install();
    // Installing needs no permission on the desktop.
    void openPermissionSettings() {}

public Q_SLOTS:
    // Becoming active re-checks quietly when the last check is more than 6 hours old.
    void didChangeAppLifecycleState(Qt::ApplicationState state);

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> _checkWindows(bool quiet);
    QCoro::Task<bool> _flushBeforeExit();
    void _set(UpdateStatus status, std::optional<QString> msg = std::nullopt);
    QNetworkAccessManager& _http();
    void _watchApplicationState();

    WindowsUpdate _windows;
    Clock _clock;
    UpdateStatus _status = UpdateStatus::idle;
    std::optional<QString> _msg;
    std::optional<AppRelease> _release;
    std::optional<WindowsRelease> _pendingRelease;
    double _progress = 0;
    std::optional<QString> _currentVersion;
    std::optional<std::int64_t> _currentBuild;
    std::optional<std::int64_t> _dismissedBuild;
    std::optional<DateTime> _lastCheck;
    Flush _flush;
    QNetworkAccessManager* _client = nullptr;
};

} // namespace orvanta
