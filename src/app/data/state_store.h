#pragma once

#include "core/data/json.h"

#include <QFuture>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <initializer_list>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace orvanta {

// A stored document exists but could be neither read nor set aside, or could not
// be deleted. Carrying on would risk the learner's only copy.
class StateStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Keeps one JSON document: loads it, saves it after every change, sets aside a
// copy it cannot read, and deletes it on request. Saves are fire-and-forget for
// the caller but land strictly in order; a failed write raises `saveProblem`
// until a later write succeeds.
class StateStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool saveProblem READ saveProblem NOTIFY saveProblemChanged)

public:
    ~StateStore() override;

    // The store of the learner's document ("state") and of the sync engine's ("sync").
    static std::unique_ptr<StateStore> standard();
    static std::unique_ptr<StateStore> syncMeta();

    // The document, or none when there is none or it could not be read or decoded
    // (a copy has then been set aside). Throws StateStoreError when the file
    // exists but could neither be read nor copied aside.
    virtual QCoro::Task<std::optional<Json>> load() = 0;
    // Encodes the document at once and queues its write behind earlier ones. The
    // result finishes when this write and every earlier one are done, whether
    // they succeeded or not.
    virtual QFuture<void> save(const Json& document) = 0;
    // The same, with the encoding done by the writer in this save's turn:
    // `encode` must own everything it reads (a snapshot taken before the call),
    // so later changes to the caller's data still do not reach this write. For
    // documents whose encoding would hold up the event loop. An `encode` that
    // throws counts as a failed write.
    virtual QFuture<void> saveSnapshot(std::function<std::string()> encode) = 0;
    // Waits for queued writes, then deletes the document. Throws StateStoreError
    // when the file cannot be deleted.
    virtual QCoro::Task<> clear() = 0;
    // Copies the document aside as "<file>.corrupt-<epoch milliseconds>". Throws
    // StateStoreError when the file exists but cannot be copied: starting fresh
    // would then overwrite the only copy at the first save.
    virtual QCoro::Task<> keepUnreadableCopy() = 0;
    // The path of the copy the last load or keepUnreadableCopy set aside, or empty.
    const QString& setAsideCopy() const { return _setAsideCopy; }

    // Blocks until queued writes are done or `msecs` pass; true when all finished.
    // For the last moments of the process only: it holds up the event loop.
    virtual bool waitForWrites(int msecs) = 0;

    bool saveProblem() const { return _saveProblem; }
    // Whether the write that raised `saveProblem` failed for lack of disk space.
    bool saveProblemIsDiskFull() const { return _diskFull; }

Q_SIGNALS:
    void saveProblemChanged(bool problem);

protected:
    explicit StateStore(QObject* parent = nullptr);
    void setSaveProblem(bool problem, bool diskFull = false);
    void setSetAsideCopy(QString path) { _setAsideCopy = std::move(path); }

private:
    bool _saveProblem = false;
    bool _diskFull = false;
    QString _setAsideCopy;
};

// The platform's store for the named document.
std::unique_ptr<StateStore> platformStore(const QString& name);

// The desktop store: one file in the data folder, written by one serial
// background writer; results come back on the event loop.
class FileStateStore final : public StateStore {
    Q_OBJECT

public:
    FileStateStore(const QString& folder, const QString& name, QObject* parent = nullptr);
    ~FileStateStore() override;

    // APPDATA + "/Orvanta" when APPDATA is set (on every platform); otherwise an
    // Orvanta folder in the current folder on Windows and in the per-user data
    // folder elsewhere.
    static QString defaultDirectory();

    const QString& file() const { return _file; }
    // The reason the last write failed, or empty.
    const QString& lastProblem() const { return _lastProblem; }
    bool waitForWrites(int msecs) override;
    // On quit: waits for the queued writes of all the stores, at most `msecs` in
    // all; true when all finished. A store whose writes did not finish is then
    // destroyed without waiting again: its stalled write is left to the end of
    // the process (the document on disk is whole either way).
    static bool waitForAll(std::initializer_list<StateStore*> stores, int msecs);
    // Finishes once every write queued so far is done and reported.
    QFuture<void> pending() const { return _pending; }

    QCoro::Task<std::optional<Json>> load() override;
    QFuture<void> save(const Json& document) override;
    QFuture<void> saveSnapshot(std::function<std::string()> encode) override;
    QCoro::Task<> clear() override;
    QCoro::Task<> keepUnreadableCopy() override;

private:
    bool _copyAside();
    QFuture<void> _queueWrite(std::function<std::string()> encode);

    QString _file;
    QString _lastProblem;
    // How long the destructor waits for queued writes.
    int _shutdownWaitMs;
    // Owned, but left running (not deleted) when a write outlives the shutdown
    // wait; the writer reports through `_inbox`, which then stays too.
    QThreadPool* _writer;
    QObject* _inbox;
    // This store, or null once it is gone: reports that arrive later are dropped.
    std::shared_ptr<FileStateStore*> _self;
    QFuture<void> _pending;
};

// Writes `text` as the file `name` in the folder of a file store, whole or not
// at all; false when it cannot. A store without a folder keeps nothing and
// gives true.
bool writeBeside(const StateStore& store, const QString& name, const std::string& text);

} // namespace orvanta
