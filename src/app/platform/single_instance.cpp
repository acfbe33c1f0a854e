#include "app/platform/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>

namespace orvanta {
namespace {

constexpr int kConnectMs = 500;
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

} // namespace

SingleInstance::SingleInstance(const QString& name, QObject* parent)
    : QObject(parent)
    , _serverName(name + QLatin1Char('-') + accountKey()) {
    _server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = _server.nextPendingConnection()) {
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (socket->readAll().startsWith(kActivate.trimmed())) {
                    Q_EMIT activationRequested();
                }
                socket->disconnectFromServer();
            });
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

SingleInstance::Claim SingleInstance::claim() {
    QLocalSocket probe;
    probe.connectToServer(_serverName);
    if (probe.waitForConnected(kConnectMs)) {
        probe.write(kActivate);
        const bool sent = probe.waitForBytesWritten(kConnectMs);
        probe.disconnectFromServer();
        return sent ? Claim::forwarded : Claim::unreachable;
    }
    // Nobody answers: a socket left by a crashed copy is stale.
    QLocalServer::removeServer(_serverName);
    if (_server.listen(_serverName)) {
        return Claim::first;
    }
    return Claim::unreachable;
}

} // namespace orvanta
