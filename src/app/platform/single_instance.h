#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

namespace orvanta {

// One running copy per user account: two copies would overwrite each other's
// progress. The first copy holds a lock file in the data folder for as long as
// it runs (taking it is atomic, and a crashed copy's lock is recognised as
// stale) and listens on a per-user local socket; a later copy asks it to come
// to the front through that socket and then exits.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    // `name` identifies the app; the user account is added to it. The lock file
    // lives in `lockFolder`. A later copy waits up to `waitMs` for a copy that
    // holds the lock but no longer answers (it is quitting) to end.
    SingleInstance(const QString& name, const QString& lockFolder, int waitMs = 8000,
                   QObject* parent = nullptr);

    enum class Claim {
        // This process is the first copy.
        first,
        // Another copy runs and was asked to come to the front.
        forwarded,
        // Another copy holds the lock but could not be reached.
        unreachable,
    };
    Claim claim();

    // Stops answering later copies (on quit): they then wait for this copy to
    // end and start normally.
    void stopAnswering();

    const QString& serverName() const { return _serverName; }

Q_SIGNALS:
    // A later copy asked this one to show itself.
    void activationRequested();

private:
    bool _askToComeForward();

    QString _serverName;
    QLockFile _lock;
    int _waitMs;
    QLocalServer _server;
};

} // namespace orvanta
