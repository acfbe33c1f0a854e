#include "app/data/state_store.h"

#include "app/data/storage_io.h"
#include "platform/data_folder.h"

#include <nlohmann/json.hpp>

#include <QCoroFuture>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPromise>
#include <QThread>

namespace orvanta {
namespace {

constexpr int kReadAttempts = 3;
constexpr unsigned long kReadRetryMs = 100;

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

void StateStore::setSaveProblem(bool problem) {
    if (_saveProblem == problem) {
        return;
    }
    _saveProblem = problem;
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
    , _pending(finishedFuture()) {
    // One writer thread: writes run in the order they were queued.
    _writer.setMaxThreadCount(1);
    _writer.setObjectName(QStringLiteral("StateStoreWriter"));
}

FileStateStore::~FileStateStore() {
    _writer.waitForDone();
}

QString FileStateStore::defaultDirectory() {
    return QString::fromStdU16String(platform::dataFolder().u16string());
}

bool FileStateStore::waitForWrites(int msecs) {
    return _writer.waitForDone(msecs);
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
    _writer.start([this, path = _file, encode = std::move(encode), promise] {
        QString problem;
        try {
            const std::string text = encode();
            problem = storageio::writeDurably(
                path, QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size())));
        } catch (const std::exception& error) {
            problem = QStringLiteral("Could not encode the document: ") +
                      QString::fromStdString(error.what());
        }
        QMetaObject::invokeMethod(
            this,
            [this, problem = std::move(problem), promise] {
                _lastProblem = problem;
                setSaveProblem(!problem.isEmpty());
                promise->finish();
            },
            Qt::QueuedConnection);
    });
    _pending = done;
    return done;
}

QCoro::Task<std::optional<Json>> FileStateStore::load() {
    QFile file(_file);
    if (!file.exists()) {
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
        Json document = Json::parse(bytes->cbegin(), bytes->cend());
        if (document.is_object()) {
            co_return document;
        }
    } catch (const Json::exception&) {
        // Not JSON (or not UTF-8): set aside below.
    }
    _copyAside();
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
    _copyAside();
    co_return;
}

bool FileStateStore::_copyAside() {
    if (!QFile::exists(_file)) {
        return true;
    }
    const QString copy =
        _file + QStringLiteral(".corrupt-") + QString::number(QDateTime::currentMSecsSinceEpoch());
    return QFile::copy(_file, copy);
}

} // namespace orvanta
