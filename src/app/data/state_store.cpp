#include "app/data/state_store.h"

#include "app/data/storage_io.h"
#include "app/data/thread_handoff.h"
#include "core/data/format_error.h"
#include "core/data/json_limits.h"
#include "platform/data_folder.h"

#include <nlohmann/json.hpp>

#include <QCoroFuture>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPromise>
#include <QSaveFile>
#include <QThread>

namespace orvanta {
namespace {

constexpr int kReadAttempts = 3;
constexpr unsigned long kReadRetryMs = 100;
constexpr int kShutdownWaitMs = 5000;

QFuture<void> finishedFuture() {
    QPromise<void> promise;
    promise.start();
    promise.finish();
    return promise.future();
}

} // namespace

StateStore::StateStore(QObject* parent)
    : QObject(parent) {}

StateStore::~StateStore() = default;

void StateStore::setSaveProblem(bool problem, bool diskFull) {
    diskFull = problem && diskFull;
    if (_saveProblem == problem && _diskFull == diskFull) {
        return;
    }
    _saveProblem = problem;
    _diskFull = diskFull;
    Q_EMIT saveProblemChanged(problem);
}

std::unique_ptr<StateStore> StateStore::standard() {
    return platformStore(QStringLiteral("state"));
}

std::unique_ptr<StateStore> StateStore::syncMeta() {
    return platformStore(QStringLiteral("sync"));
}

std::unique_ptr<StateStore> platformStore(const QString& name) {
    return std::make_unique<FileStateStore>(FileStateStore::defaultDirectory(), name);
}

FileStateStore::FileStateStore(const QString& folder, const QString& name, QObject* parent)
    : StateStore(parent)
    , _file(QDir(folder).filePath(name + QStringLiteral(".json")))
    , _shutdownWaitMs(kShutdownWaitMs)
    , _writer(new QThreadPool)
    , _inbox(new QObject)
    , _self(std::make_shared<FileStateStore*>(this))
    , _pending(finishedFuture()) {
    // One writer thread: writes run in the order they were queued.
    _writer->setMaxThreadCount(1);
    _writer->setObjectName(QStringLiteral("StateStoreWriter"));
}

FileStateStore::~FileStateStore() {
    *_self = nullptr;
    if (_writer->waitForDone(_shutdownWaitMs)) {
        delete _writer;
        delete _inbox;
    }
    // Otherwise a write is stalled (a hung network drive, say): quitting must not
    // wait for it without end, so the pool and its inbox are left to the process's end.
}

bool FileStateStore::waitForAll(std::initializer_list<StateStore*> stores, int msecs) {
    const QDeadlineTimer deadline(msecs);
    bool finished = true;
    for (StateStore* store : stores) {
        if (auto* file = dynamic_cast<FileStateStore*>(store)) {
            const auto remaining = static_cast<int>(std::max<qint64>(deadline.remainingTime(), 0));
            if (!file->_writer->waitForDone(remaining)) {
                finished = false;
                file->_shutdownWaitMs = 0;
            }
        }
    }
    return finished;
}

QString FileStateStore::defaultDirectory() {
    return QString::fromStdU16String(platform::dataFolder().u16string());
}

bool FileStateStore::waitForWrites(int msecs) {
    return _writer->waitForDone(msecs);
}

QFuture<void> FileStateStore::save(const Json& document) {
    // Encode now: later changes to the caller's data must not reach this write.
    return _queueWrite([text = document.dump()]() mutable { return std::move(text); });
}

QFuture<void> FileStateStore::saveSnapshot(std::function<std::string()> encode) {
    return _queueWrite(std::move(encode));
}

QFuture<void> FileStateStore::_queueWrite(std::function<std::string()> encode) {
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> done = promise->future();
    QRunnable* task = QRunnable::create(
        [inbox = _inbox, self = _self, path = _file, encode = std::move(encode), promise] {
            thread::takeOver(promise.get());
            storageio::WriteFailure failure;
            try {
                const std::string text = encode();
                storageio::writeDurably(
                    path, QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size())),
                    &failure);
            } catch (const std::exception& error) {
                failure.reason = QStringLiteral("Could not encode the document: ") +
                                 QString::fromStdString(error.what());
            }
            thread::handOver(promise.get());
            QMetaObject::invokeMethod(
                inbox,
                [self, failure = std::move(failure), promise] {
                    thread::takeOver(promise.get());
                    if (FileStateStore* store = *self) {
                        store->_lastProblem = failure.reason;
                        store->setSaveProblem(!failure.reason.isEmpty(), failure.diskFull);
                    }
                    promise->finish();
                },
                Qt::QueuedConnection);
        });
    thread::handOver(promise.get());
    _writer->start(task);
    _pending = done;
    return done;
}

QCoro::Task<std::optional<Json>> FileStateStore::load() {
    QFile file(_file);
    if (!file.exists()) {
        co_return std::nullopt;
    }
    if (QFileInfo(_file).size() > static_cast<qint64>(kMaxJsonBytes)) {
        // Far beyond any real document: not worth reading.
        if (!_copyAside()) {
            throw StateStoreError(QStringLiteral("%1 is unreadable and could not be copied aside.")
                                      .arg(QDir::toNativeSeparators(_file))
                                      .toStdString());
        }
        co_return std::nullopt;
    }
    // A scanner or backup tool may hold the file for a moment.
    std::optional<QByteArray> bytes;
    for (int attempt = 0; attempt < kReadAttempts && !bytes; ++attempt) {
        if (attempt > 0) {
            QThread::msleep(kReadRetryMs);
        }
        if (file.open(QIODevice::ReadOnly)) {
            QByteArray content = file.readAll();
            if (file.error() == QFileDevice::NoError) {
                bytes = std::move(content);
            }
            file.close();
        }
    }
    if (!bytes) {
        // Starting fresh would overwrite the learner's only copy at the first save.
        if (!_copyAside()) {
            throw StateStoreError(QStringLiteral("%1 exists but could not be read or copied aside.")
                                      .arg(QDir::toNativeSeparators(_file))
                                      .toStdString());
        }
        co_return std::nullopt;
    }
    try {
        Json document = parseBoundedJson(
            std::string_view(bytes->constData(), static_cast<std::size_t>(bytes->size())));
        if (document.is_object()) {
            co_return document;
        }
    } catch (const Json::exception&) { // NOLINT(bugprone-empty-catch)
        // Not JSON (or not UTF-8): set aside below.
    } catch (const FormatError&) { // NOLINT(bugprone-empty-catch)
        // Too large or nested too deeply: set aside below.
    }
    if (!_copyAside()) {
        throw StateStoreError(QStringLiteral("%1 is unreadable and could not be copied aside.")
                                  .arg(QDir::toNativeSeparators(_file))
                                  .toStdString());
    }
    co_return std::nullopt;
}

QCoro::Task<> FileStateStore::clear() {
    co_await _pending;
    const QString problem = storageio::removeFile(_file);
    if (!problem.isEmpty()) {
        throw StateStoreError(problem.toStdString());
    }
}

QCoro::Task<> FileStateStore::keepUnreadableCopy() {
    if (!_copyAside()) {
        throw StateStoreError(QStringLiteral("%1 is unreadable and could not be copied aside.")
                                  .arg(QDir::toNativeSeparators(_file))
                                  .toStdString());
    }
    co_return;
}

bool FileStateStore::_copyAside() {
    if (!QFile::exists(_file)) {
        return true;
    }
    const QString copy =
        _file + QStringLiteral(".corrupt-") + QString::number(QDateTime::currentMSecsSinceEpoch());
    if (!storageio::copyFile(_file, copy).isEmpty()) {
        return false;
    }
    setSetAsideCopy(copy);
    return true;
}

bool writeBeside(const StateStore& store, const QString& name, const std::string& text) {
    const auto* files = dynamic_cast<const FileStateStore*>(&store);
    if (files == nullptr) {
        return true;
    }
    QSaveFile copy(QFileInfo(files->file()).absoluteDir().filePath(name));
    const auto size = static_cast<qint64>(text.size());
    return copy.open(QIODevice::WriteOnly) && copy.write(text.data(), size) == size &&
           copy.commit();
}

} // namespace orvanta
