#include "app/sync/cloud_sync.h"

#include "app/data/thread_handoff.h"

#include "app/data/state_store.h"
#include "app/platform/session_protector.h"
#include "app/sync/sync_work.h"
#include "core/data/format_error.h"
#include "core/data/json_limits.h"
#include "core/data/json_reader.h"
#include "core/data/json_write.h"
#include "core/data/sync_record.h"
#include "core/sync/merge.h"

#include <nlohmann/json.hpp>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QPromise>
#include <QSaveFile>

#include <QCoroFuture>
#include <QCoroSignal>

namespace orvanta {
namespace {

constexpr int kAttempts = 5;

QString noConnectionText() {
    return QStringLiteral(
        "No connection. Your progress is saved on this device and will sync later.");
}
QString generalFailureText() {
    return QStringLiteral("Sync failed. Your progress is safe on this device.");
}
QString signedOutText() {
    return QStringLiteral("You were signed out. Sign in again to keep syncing.");
}
QString keptSavingText() {
    return QStringLiteral("Another device kept saving at the same time. Try again in a moment.");
}
QString badCodeText() {
    return QStringLiteral("That code didn't work. Check it, or send a new one.");
}

// A merged or fetched document the controller could not take. Writing it to the
// cloud anyway would make the next sync undo the other devices' changes.
class NotApplied : public std::runtime_error {
public:
    NotApplied()
        : std::runtime_error("the synced document could not be applied") {}
};

// Keeps this device's document beside state.json before another account's
// takes its place, so that signing in with a mistyped address loses nothing.
// The app never loads the copy. Throws when it cannot be written: the document
// is then not replaced.
void keepBeforeAccountChange(const StateStore& syncStore, const std::string& document) {
    const QString name = QStringLiteral("state.json.before-account-change-%1")
                             .arg(QDateTime::currentMSecsSinceEpoch());
    if (!writeBeside(syncStore, name, document)) {
        throw std::runtime_error("this device's document could not be kept aside");
    }
}

std::optional<int> refusedStatus(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const CloudApiException& refused) {
        return refused.statusCode();
    } catch (...) {
        return std::nullopt;
    }
}

bool isSessionRefusal(const std::optional<int>& status) {
    return status && (*status == 401 || *status == 403);
}

QString friendly(const std::exception_ptr& failure) {
    if (isConnectionError(failure)) {
        return noConnectionText();
    }
    try {
        std::rethrow_exception(failure);
    } catch (const CloudApiException& refused) {
        return QString::fromStdString(refused.message());
    } catch (...) {
        return generalFailureText();
    }
}

} // namespace

CloudSync::CloudSync(SupabaseApi* api, StateStore& store, SessionProtector& protector,
                     LearnerDocument& document, Options options, QObject* parent)
    : QObject(parent)
    , _api(api)
    , _store(store)
    , _protector(protector)
    , _document(document)
    , _options(std::move(options)) {
    _debounceTimer.setSingleShot(true);
    _debounceTimer.setInterval(_options.debounce);
    connect(&_debounceTimer, &QTimer::timeout, this, [this] { syncNow(); });
    _pollTimer.setInterval(_options.poll);
    connect(&_pollTimer, &QTimer::timeout, this, [this] { syncNow(); });
    _worker.setMaxThreadCount(1);
}

CloudSync::CloudSync(SupabaseApi* api, StateStore& store, SessionProtector& protector,
                     LearnerDocument& document)
    : CloudSync(api, store, protector, document, Options{}) {}

CloudSync::~CloudSync() = default;

QString CloudSync::email() const {
    if (_session) {
        return QString::fromStdString(_session->email);
    }
    return _pendingEmail.value_or(QString());
}

void CloudSync::_setStatus(SyncStatus status) {
    _status = status;
    Q_EMIT changed();
}

QCoro::Task<> CloudSync::init() {
    std::optional<Json> meta;
    try {
        meta = co_await _store.load();
    } catch (const StateStoreError&) { // NOLINT(bugprone-empty-catch)
        // Unreadable and not even copied aside: start signed out.
    }
    bool rewrite = false;
    if (meta) {
        _readMeta(*meta, rewrite);
    }
    if (_session) {
        _startPolling();
    }
    if (rewrite) {
        _saveMeta();
    }
    _setStatus(_session ? SyncStatus::synced : SyncStatus::signedOut);
}

// What came before a key that does not fit stands, but without a trustworthy
// session and base the device starts signed out.
void CloudSync::_readMeta(const Json& meta, bool& rewrite) {
    bool complete = false;
    SyncRecord record = SyncRecord::read(meta, complete);
    std::optional<Session> session;
    bool plainSession = false;
    try {
        if (record.session.is_string()) {
            const auto opened = _protector.unprotect(record.session.get<std::string>());
            if (!opened) {
                return;
            }
            session = Session::fromJson(parseBoundedJson(*opened));
        } else if (record.session.is_object()) {
            session = Session::fromJson(record.session);
            plainSession = true;
        }
    } catch (const FormatError&) {
        return;
    } catch (const Json::exception&) {
        return;
    }
    _rev = record.rev;
    _synced = record.synced;
    if (!complete) {
        return;
    }
    _session = std::move(session);
    if (record.base) {
        _base = std::make_shared<const Json>(std::move(*record.base));
    }
    _owner = record.owner;
    // A session stored in the clear is sealed at once.
    rewrite = plainSession;
}

void CloudSync::_saveMeta() {
    SyncRecord record;
    // null: signed out, or nothing can be sealed right now
    if (_session) {
        if (auto sealed = _protector.protect(_session->toJson().dump())) {
            record.session = std::move(*sealed);
        }
    }
    record.rev = _rev;
    record.synced = _synced;
    record.owner = _owner;
    // Encoded by the store's writer in this save's turn: the base is a whole
    // document, and the event loop only hands over a reference to it.
    _store.saveSnapshot(
        [record = std::move(record), base = _base] { return record.toJsonText(base.get()); });
}

void CloudSync::_startPolling() {
    _pollTimer.start();
}

void CloudSync::localChanged() {
    ++_localChanges;
    if (_api == nullptr || !_session) {
        return;
    }
    _debounceTimer.start();
}

QCoro::Task<> CloudSync::syncNow() {
    if (_api == nullptr || !_session) {
        co_return;
    }
    if (_running) {
        _again = true;
        const QFuture<void> running = *_running;
        co_await running;
        co_return;
    }
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    const QFuture<void> done = promise->future();
    _running = done;
    _loop(promise);
    co_await done;
}

QCoro::Task<> CloudSync::_loop(std::shared_ptr<QPromise<void>> done) {
    try {
        do {
            _again = false;
            co_await _syncOnce();
        } while (_again && _session);
    } catch (...) { // NOLINT(bugprone-empty-catch)
        // _syncOnce ends every failure in the status; nothing may stop the
        // waiters from being released.
    }
    _running.reset();
    done->finish();
}

QCoro::Task<> CloudSync::_syncOnce() {
    _setStatus(SyncStatus::syncing);
    std::exception_ptr failure;
    try {
        bool agreed = false;
        for (int attempt = 0; attempt < kAttempts && !agreed; ++attempt) {
            const Attempt outcome = co_await _tryOnce();
            if (outcome == Attempt::superseded) {
                // The loop runs the pass again from the new state; the status
                // stays `syncing` until then.
                _again = true;
                co_return;
            }
            agreed = outcome == Attempt::agreed;
        }
        if (!agreed) {
            throw CloudApiException(keptSavingText().toStdString());
        }
        if (_session) {
            _owner = _session->userId;
        }
        _synced = _options.clock();
        _lastError.reset();
        _saveMeta();
        _setStatus(SyncStatus::synced);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        co_return;
    }
    if (isSessionRefusal(refusedStatus(failure))) {
        // Refused even after a refresh: the session is over.
        co_await _clear(true);
        _lastError = signedOutText();
        Q_EMIT changed();
        co_return;
    }
    _fail(failure);
}

QCoro::Task<CloudSync::Attempt> CloudSync::_tryOnce() {
    co_await _freshSession();
    QByteArray fetched = co_await _withAuthRetry<QByteArray>(
        [this](Session session) { return _api->fetchText(std::move(session)); });
    const std::string userId = _session->userId;

    // This device holds another account's data (one signed in here before): it
    // is replaced, never merged into this account's.
    const bool otherAccount = _owner && *_owner != userId;
    // The event loop's part: a snapshot of the live state and its change count.
    SyncWork work{.local = _document.snapshot(),
                  .fetched = std::move(fetched),
                  .takeRow = otherAccount,
                  .userId = userId,
                  .base = _base,
                  .unconfirmed = _unconfirmed};
    const std::uint64_t changes = _changeMark();
    std::shared_ptr<const UserStateSnapshot> local = work.local;
    std::shared_ptr<SyncWorkDone> done = co_await _work(std::move(work));
    // Freeing whole documents takes time too: what this attempt leaves behind
    // is freed on the worker.
    const Disposal disposal{[this, &done, &local] {
        _dispose(std::move(done));
        _dispose(std::move(local));
    }};
    if (done->failure) {
        std::rethrow_exception(done->failure);
    }
    // Replacing the live state is only right while it is the one the work
    // began from; an answer given meanwhile must not be lost.
    const bool current = _changeMark() == changes;

    if (otherAccount) {
        if (!current) {
            co_return Attempt::superseded;
        }
        keepBeforeAccountChange(_store, local->toJsonText());
        if (done->row) {
            if (!done->state) {
                throw NotApplied();
            }
            _swapIn(*done);
            _setBase(done->row);
            _rev = done->rev;
            _owner = userId;
            co_return Attempt::agreed;
        }
        _document.replace(UserState{});
        _setBase(nullptr);
        _rev = 0;
        _owner = userId;
        // The fresh state goes up as this account's first row (small: encoded
        // here).
        const auto fresh =
            std::make_shared<const Json>(Json::parse(_document.snapshot()->toJsonText()));
        const QByteArray body = SupabaseApi::createBody(userId, *fresh);
        const bool created = co_await _withAuthRetry<bool>([this, &body](Session session) {
            return _api->createEncoded(std::move(session), body);
        });
        if (!created) {
            co_return Attempt::lostRace;
        }
        _setBase(fresh);
        _rev = 1;
        co_return Attempt::agreed;
    }

    if (!done->row) {
        const QByteArray body = std::move(done->body);
        const bool created = co_await _withAuthRetry<bool>([this, &body](Session session) {
            return _api->createEncoded(std::move(session), body);
        });
        if (!created) {
            co_return Attempt::lostRace; // another device made the row meanwhile
        }
        _setBase(done->local);
        _rev = 1;
        co_return Attempt::agreed;
    }

    // An update whose answer was lost may have landed: if the row holds exactly
    // that document, both sides share it, and merging against the older base
    // would count this device's changes twice.
    if (done->rowIsUnconfirmed) {
        _setBase(done->row);
    }
    if (done->rowEqualsLocal) {
        _setBase(done->row);
        _rev = done->rev;
        _saveMeta();
        co_return Attempt::agreed;
    }
    if (done->replaceLocal) {
        if (!current) {
            co_return Attempt::superseded;
        }
        if (!done->state) {
            throw NotApplied();
        }
        _swapIn(*done);
    } else if (!current) {
        // The merge leaves this device's document as it was, so it can go up
        // as it is; the changes made meanwhile follow in one more pass.
        _again = true;
    }
    // The base moves to what this device saw before the conditional write: if
    // another device wins the race, the retry merges against this row, and that
    // device's changes are not mistaken for this one's.
    _setBase(done->row);
    _rev = done->rev;
    _saveMeta();
    if (done->sendUpdate) {
        const std::int64_t rev = done->rev;
        const QByteArray body = std::move(done->body);
        bool updated = false;
        try {
            updated = co_await _withAuthRetry<bool>([this, &body, rev](Session session) {
                return _api->updateEncoded(std::move(session), body, rev);
            });
        } catch (const CloudConnectionError&) {
            _unconfirmed = done->merged;
            throw;
        }
        _dispose(std::exchange(_unconfirmed, nullptr));
        if (!updated) {
            co_return Attempt::lostRace; // the row's revision moved on
        }
        _setBase(done->merged);
        _rev = rev + 1;
    }
    co_return Attempt::agreed;
}

void CloudSync::_swapIn(SyncWorkDone& done) {
    UserState replaced = _document.swapIn(std::move(*done.state), std::move(done.stateSnapshot));
    done.state.reset();
    _dispose(std::make_shared<const UserState>(std::move(replaced)));
}

void CloudSync::_setBase(std::shared_ptr<const Json> base) {
    _dispose(std::exchange(_base, std::move(base)));
}

void CloudSync::_dispose(std::shared_ptr<const void> garbage) {
    if (garbage) {
        const void* token = garbage.get();
        QRunnable* task = QRunnable::create([garbage = std::move(garbage), token]() mutable {
            thread::takeOver(token);
            garbage.reset();
        });
        thread::handOver(token);
        _worker.start(task);
    }
}

std::uint64_t CloudSync::_changeMark() const {
    // Both only go up, so the sum stays the same only while neither moves.
    return _document.changeCount() + _localChanges;
}

QCoro::Task<std::shared_ptr<SyncWorkDone>> CloudSync::_work(SyncWork work) {
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    // The result travels beside the future, not in it: the future's last
    // holder may be on the event loop, and freeing the documents is work too.
    auto result = std::make_shared<std::shared_ptr<SyncWorkDone>>();
    // Only plain values cross to the worker; the result comes back through the
    // future.
    QRunnable* task =
        QRunnable::create([promise, result, work = std::move(work), gate = _options.beforeWork] {
            thread::takeOver(result.get());
            if (gate) {
                gate();
            }
            *result = std::make_shared<SyncWorkDone>(doSyncWork(work));
            thread::handOver(result.get());
            promise->finish();
        });
    thread::handOver(result.get());
    _worker.start(task);
    // The watcher belongs to the engine: were the engine destroyed meanwhile,
    // the result would never resume this coroutine.
    auto* watcher = new QFutureWatcher<void>(this);
    watcher->setFuture(promise->future());
    co_await qCoro(watcher, &QFutureWatcherBase::finished);
    watcher->deleteLater();
    thread::takeOver(result.get());
    co_return std::move(*result);
}

template <typename T>
QCoro::Task<T> CloudSync::_withAuthRetry(std::function<QCoro::Task<T>(Session)> call) {
    bool refused = false;
    try {
        co_return co_await call(*_session);
    } catch (const CloudApiException& failure) {
        if (!isSessionRefusal(failure.statusCode())) {
            throw;
        }
        refused = true;
    }
    Q_ASSERT(refused);
    _session = co_await _api->refresh(*_session);
    _saveMeta();
    co_return co_await call(*_session);
}

QCoro::Task<> CloudSync::_freshSession() {
    if (_session->expiresSoon(_options.clock())) {
        _session = co_await _api->refresh(*_session);
        _saveMeta();
    }
}

void CloudSync::_fail(const std::exception_ptr& failure) {
    _lastError = friendly(failure);
    _setStatus(isConnectionError(failure) ? SyncStatus::offline : SyncStatus::error);
}

QCoro::Task<> CloudSync::_clear(bool keepOwner) {
    _debounceTimer.stop();
    _pollTimer.stop();
    _session.reset();
    _base.reset();
    _rev = 0;
    _synced.reset();
    _lastError.reset();
    _unconfirmed.reset();
    if (!keepOwner) {
        _owner.reset();
    }
    if (_owner) {
        _store.save(SyncRecord::ownerOnly(*_owner));
    } else {
        bool deleted = true;
        try {
            co_await _store.clear();
        } catch (const StateStoreError&) {
            deleted = false;
        }
        if (!deleted) {
            // At least leave nothing to sign in with.
            _store.save(Json::object());
        }
    }
    _setStatus(SyncStatus::signedOut);
}

QCoro::Task<bool> CloudSync::sendCode(QString email) {
    if (_api == nullptr) {
        co_return false;
    }
    const QString address = email.trimmed().toLower();
    std::exception_ptr failure;
    try {
        co_await _api->sendCode(address.toStdString());
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        _pendingEmail = address;
        _lastError.reset();
        _setStatus(SyncStatus::awaitingCode);
        co_return true;
    }
    _lastError = friendly(failure);
    _setStatus(_session ? _status : SyncStatus::signedOut);
    co_return false;
}

QCoro::Task<bool> CloudSync::verifyCode(QString code) {
    if (_api == nullptr || !_pendingEmail) {
        co_return false;
    }
    std::optional<Session> signedIn;
    std::exception_ptr failure;
    try {
        signedIn =
            co_await _api->verifyCode(_pendingEmail->toStdString(), code.trimmed().toStdString());
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        const std::optional<int> status = refusedStatus(failure);
        bool refused = false;
        try {
            std::rethrow_exception(failure);
        } catch (const CloudApiException&) {
            refused = true;
        } catch (...) { // NOLINT(bugprone-empty-catch)
        }
        if (refused && status && *status >= 500) {
            _lastError = friendly(failure);
        } else if (refused) {
            _lastError = badCodeText();
        } else {
            _lastError = friendly(failure);
        }
        _setStatus(SyncStatus::awaitingCode);
        co_return false;
    }
    if (_session && _session->userId != signedIn->userId) {
        _base.reset();
        _rev = 0;
    }
    _session = std::move(signedIn);
    _pendingEmail.reset();
    _lastError.reset();
    _saveMeta();
    _startPolling();
    Q_EMIT changed();
    co_await syncNow();
    co_return true;
}

void CloudSync::cancelSignIn() {
    _pendingEmail.reset();
    _lastError.reset();
    _setStatus(SyncStatus::signedOut);
}

QCoro::Task<> CloudSync::signOut() {
    if (!_session) {
        co_return;
    }
    co_await syncNow();
    co_await _waitUntilIdle();
    const std::optional<Session> ended = _session;
    co_await _clear(true);
    if (ended && _api != nullptr) {
        try {
            co_await _api->signOut(*ended);
        } catch (...) { // NOLINT(bugprone-empty-catch)
            // The session ends here either way; the server forgets it in time.
        }
    }
}

QCoro::Task<> CloudSync::forgetDevice() {
    co_await _waitUntilIdle();
    co_await _clear(false);
}

QCoro::Task<> CloudSync::_waitUntilIdle() {
    // Resuming after a sync is queued on the event loop, and a timer or a
    // request may start the next sync first; wait until none runs, so the
    // caller goes on (and clears the session before it next suspends) with no
    // sync half-way through.
    while (_running) {
        const QFuture<void> running = *_running;
        co_await running;
    }
}

} // namespace orvanta
