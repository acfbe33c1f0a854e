#include "app/platform/single_instance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QThread>

namespace orvanta {
namespace {

constexpr int kConnectMs = 500;
constexpr int kRetryMs = 100;
const QByteArray kActivate = QByteArrayLiteral("activate\n");

QString accountKey() {
    QString user = qEnvironmentVariable("USERNAME");
    if (user.isEmpty()) {
        user = qEnvironmentVariable("USER");
    }
    const QByteArray identity = (user + QLatin1Char('|') + QDir::homePath()).toUtf8();
    return QString::fromLatin1(
        QCryptographicHash::hash(identity, QCryptographicHash::Sha256).toHex().left(16));
}

QString lockPath(const QString& folder, const QString& name) {
    QDir().mkpath(folder);
    return QDir(folder).filePath(name + QStringLiteral(".lock"));
}

} // namespace

SingleInstance::SingleInstance(const QString& name, const QString& lockFolder, int waitMs,
                               QObject* parent)
    : QObject(parent)
    , _serverName(name + QLatin1Char('-') + accountKey())
    , _lock(lockPath(lockFolder, name))
    , _waitMs(waitMs) {
    // The lock of a copy that is not running any more is stale at once.
    _lock.setStaleLockTime(0);
    _server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = _server.nextPendingConnection()) {
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (socket->readAll().startsWith(kActivate.trimmed()) && _server.isListening()) {
                    Q_EMIT activationRequested();
                }
                socket->disconnectFromServer();
            });
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

bool SingleInstance::_askToComeForward() {
    QLocalSocket probe;
    probe.connectToServer(_serverName);
    if (!probe.waitForConnected(kConnectMs)) {
        return false;
    }
    probe.write(kActivate);
    const bool sent = probe.waitForBytesWritten(kConnectMs);
    probe.disconnectFromServer();
    return sent;
}

SingleInstance::Claim SingleInstance::claim() {
    // The lock decides who is first; the socket only brings that copy forward.
    // A copy that holds the lock but does not answer is starting or quitting:
    // wait a little for it to answer or to end.
    const QDeadlineTimer deadline(_waitMs);
    while (true) {
        if (_lock.tryLock(0)) {
            // Only the lock holder listens, so a socket left by a crashed copy is stale.
            QLocalServer::removeServer(_serverName);
            _server.listen(_serverName);
            return Claim::first;
        }
        if (_askToComeForward()) {
            return Claim::forwarded;
        }
        if (deadline.hasExpired()) {
            return Claim::unreachable;
        }
        QThread::msleep(kRetryMs);
    }
}

void SingleInstance::stopAnswering() {
    _server.close();
}

} // namespace orvanta
