#include "app/net/http.h"

#include "app/net/delete_later.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <QCoroNetworkReply>

#include <memory>

namespace orvanta::http {
namespace {

// What the reply's handlers learned while the coroutine waited.
struct Transfer {
    QByteArray body;
    QString failure;
    bool stopped = false;
};

// A timer that, when it runs out, aborts the reply with `text` as the failure.
QTimer* limitTimer(QNetworkReply* reply, std::chrono::milliseconds limit,
                   const std::shared_ptr<Transfer>& transfer, const QString& text) {
    if (limit.count() <= 0) {
        return nullptr;
    }
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    timer->setInterval(limit);
    QObject::connect(timer, &QTimer::timeout, reply, [reply, transfer, text] {
        if (transfer->failure.isEmpty() && !transfer->stopped) {
            transfer->failure = text;
            reply->abort();
        }
    });
    return timer;
}

void start(QTimer* timer) {
    if (timer != nullptr) {
        timer->start();
    }
}

void stop(QTimer* timer) {
    if (timer != nullptr) {
        timer->stop();
    }
}

int statusOf(const QNetworkReply& reply) {
    return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// Failures of the exchange itself, as opposed to an HTTP status the server sent
// (which Qt also reports as an error: 400 as a protocol error, for example).
bool isTransportError(QNetworkReply::NetworkError error) {
    const int code = static_cast<int>(error);
    return (code >= 1 && code < 200) || error == QNetworkReply::ProtocolFailure ||
           error == QNetworkReply::ProtocolUnknownError;
}

int portOf(const QUrl& url) {
    return url.port(url.scheme().compare(QStringLiteral("https"), Qt::CaseInsensitive) == 0 ? 443
                                                                                            : 80);
}

} // namespace

bool isLoopbackHost(const QString& host) {
    return host == QStringLiteral("127.0.0.1") || host == QStringLiteral("::1") ||
           host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0;
}

bool isSecureOrLoopback(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty()) {
        return false;
    }
    const QString scheme = url.scheme().toLower();
    return scheme == QStringLiteral("https") ||
           (scheme == QStringLiteral("http") && isLoopbackHost(url.host()));
}

bool sameOrigin(const QUrl& a, const QUrl& b) {
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && portOf(a) == portOf(b);
}

bool redirectAllowed(const QUrl& from, const QUrl& to, Redirects rule) {
    if (!isSecureOrLoopback(to)) {
        return false;
    }
    const bool downgrade =
        from.scheme().compare(QStringLiteral("https"), Qt::CaseInsensitive) == 0 &&
        to.scheme().compare(QStringLiteral("https"), Qt::CaseInsensitive) != 0;
    if (downgrade) {
        return false;
    }
    return rule == Redirects::secure || sameOrigin(from, to);
}

QString connectTimedOutText() {
    return QStringLiteral("The connection timed out.");
}

QString noAnswerText() {
    return QStringLiteral("The server did not answer in time.");
}

QString stoppedSendingText() {
    return QStringLiteral("The server stopped sending.");
}

QString redirectRefusedText() {
    return QStringLiteral("The server redirected to another address.");
}

QCoro::Task<Response> send(QNetworkAccessManager& client, Request request, Limits limits,
                           ChunkSink sink) {
    QNetworkRequest outgoing(request.url);
    for (const auto& [name, value] : request.headers) {
        outgoing.setRawHeader(name, value);
    }
    // Every redirect is checked here before it is followed.
    outgoing.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                          QNetworkRequest::UserVerifiedRedirectPolicy);
    const DeleteLaterPtr<QNetworkReply> reply(
        request.body ? client.sendCustomRequest(outgoing, request.method, *request.body)
                     : client.sendCustomRequest(outgoing, request.method));
    QNetworkReply* const raw = reply.get();
    auto transfer = std::make_shared<Transfer>();

    QTimer* const connecting = limitTimer(raw, limits.connect, transfer, connectTimedOutText());
    QTimer* const head = limitTimer(raw, limits.head, transfer, noAnswerText());
    QTimer* const body = limitTimer(raw, limits.body, transfer, noAnswerText());
    QTimer* const stall = limitTimer(raw, limits.stall, transfer, stoppedSendingText());
    start(connecting);
    start(head);

    QObject::connect(raw, &QNetworkReply::requestSent, raw, [connecting] { stop(connecting); });
    QObject::connect(raw, &QNetworkReply::metaDataChanged, raw, [connecting, head, body, stall] {
        stop(connecting);
        stop(head);
        start(body);
        start(stall);
    });
    auto at = std::make_shared<QUrl>(request.url);
    QObject::connect(
        raw, &QNetworkReply::redirected, raw,
        [raw, transfer, at, head, body, stall, rule = request.redirects](const QUrl& target) {
            const QUrl next = at->resolved(target);
            if (!redirectAllowed(*at, next, rule)) {
                transfer->failure = redirectRefusedText();
                raw->abort();
                return;
            }
            *at = next;
            // The next hop gets the whole head limit again.
            stop(body);
            stop(stall);
            start(head);
            Q_EMIT raw->redirectAllowed();
        });
    auto take = [raw, transfer, sink](const QByteArray& chunk) {
        if (transfer->stopped || chunk.isEmpty()) {
            return;
        }
        if (!sink || statusOf(*raw) != 200) {
            transfer->body.append(chunk);
        } else if (!sink(chunk)) {
            transfer->stopped = true;
            // Not from inside the handler: aborting finishes the reply at once.
            QMetaObject::invokeMethod(raw, &QNetworkReply::abort, Qt::QueuedConnection);
        }
    };
    QObject::connect(raw, &QNetworkReply::readyRead, raw, [raw, stall, take] {
        start(stall);
        take(raw->readAll());
    });

    co_await qCoro(raw).waitForFinished();
    for (QTimer* timer : {connecting, head, body, stall}) {
        stop(timer);
    }
    if (!transfer->failure.isEmpty()) {
        throw HttpFailure(transfer->failure.toStdString());
    }
    Response response;
    if (transfer->stopped) {
        response.status = 200;
        response.stopped = true;
        co_return response;
    }
    take(raw->readAll());
    response.status = statusOf(*raw);
    if (response.status == 0 || isTransportError(raw->error())) {
        throw HttpFailure(raw->errorString().toStdString());
    }
    response.body = std::move(transfer->body);
    co_return response;
}

QCoro::Task<Response> get(QNetworkAccessManager& client, QUrl url, Limits limits, ChunkSink sink) {
    // Not a coroutine itself: the request is built here and handed over whole.
    Request request;
    request.url = std::move(url);
    request.redirects = Redirects::secure;
    return send(client, std::move(request), limits, std::move(sink));
}

} // namespace orvanta::http
