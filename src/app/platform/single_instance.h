#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

namespace orvanta {

// One running copy per user account: two copies would overwrite each other's
// progress. The first copy listens on a per-user local socket; a later one
// asks it to come to the front and then exits.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    // `name` identifies the app; the user account is added to it.
    explicit SingleInstance(const QString& name, QObject* parent = nullptr);

    enum class Claim {
        // This process is the first copy.
        first,
        // Another copy runs and was asked to come to the front.
        forwarded,
        // Another copy seems to run but could not be reached.
        unreachable,
    };
    Claim claim();

    const QString& serverName() const { return _serverName; }

Q_SIGNALS:
    // A later copy asked this one to show itself.
    void activationRequested();

private:
    QString _serverName;
    QLocalServer _server;
};

} // namespace orvanta
