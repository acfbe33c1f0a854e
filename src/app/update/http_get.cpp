#include "app/update/http_get.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <QCoroNetworkReply>

#include <memory>

namespace orvanta::http {
namespace {

struct DeleteLater {
    void operator()(QObject* object) const { object->deleteLater(); }
};

// What the reply's handlers learned while the coroutine waited.
struct Transfer {
    QByteArray body;
    QString limitHit;
    bool stopped = false;
};

QTimer* limitTimer(QNetworkReply* reply, std::chrono::milliseconds limit,
                   const std::shared_ptr<Transfer>& transfer, const QString& what) {
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    timer->setInterval(limit);
    QObject::connect(timer, &QTimer::timeout, reply, [reply, transfer, what] {
        if (transfer->limitHit.isEmpty() && !transfer->stopped) {
            transfer->limitHit = what;
            reply->abort();
        }
    });
    return timer;
}

int statusOf(const QNetworkReply& reply) {
    return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

} // namespace

bool isLoopbackHost(const QString& host) {
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    const QHostAddress address(host);
    return address == QHostAddress(QHostAddress::LocalHost) ||
           address == QHostAddress(QHostAddress::LocalHostIPv6);
}

bool isSecureOrLoopback(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty()) {
        return false;
    }
    const QString scheme = url.scheme().toLower();
    return scheme == QStringLiteral("https") ||
           (scheme == QStringLiteral("http") && isLoopbackHost(url.host()));
}

QCoro::Task<Response> get(QNetworkAccessManager& client, QUrl url, Limits limits, ChunkSink sink) {
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    const std::unique_ptr<QNetworkReply, DeleteLater> reply(client.get(request));
    QNetworkReply* const raw = reply.get();
    auto transfer = std::make_shared<Transfer>();

    QTimer* const connecting =
        limitTimer(raw, limits.connect, transfer, QStringLiteral("The connection timed out"));
    QTimer* const head =
        limitTimer(raw, limits.head, transfer, QStringLiteral("The server didn't answer in time"));
    QTimer* const stall =
        limits.stall.count() > 0
            ? limitTimer(raw, limits.stall, transfer, QStringLiteral("The server stopped sending"))
            : nullptr;
    connecting->start();
    head->start();

    QObject::connect(raw, &QNetworkReply::requestSent, connecting, &QTimer::stop);
    QObject::connect(raw, &QNetworkReply::metaDataChanged, raw, [connecting, head, stall] {
        connecting->stop();
        head->stop();
        if (stall != nullptr) {
            stall->start();
        }
    });
    auto take = [raw, transfer, sink](const QByteArray& chunk) {
        if (transfer->stopped || chunk.isEmpty() || statusOf(*raw) != 200) {
            return;
        }
        if (!sink) {
            transfer->body.append(chunk);
        } else if (!sink(chunk)) {
            transfer->stopped = true;
            // Not from inside the handler: aborting finishes the reply at once.
            QMetaObject::invokeMethod(raw, &QNetworkReply::abort, Qt::QueuedConnection);
        }
    };
    QObject::connect(raw, &QNetworkReply::readyRead, raw, [raw, stall, take] {
        if (stall != nullptr) {
            stall->start();
        }
        take(raw->readAll());
    });

    co_await qCoro(raw).waitForFinished();
    connecting->stop();
    head->stop();
    if (stall != nullptr) {
        stall->stop();
    }
    if (!transfer->limitHit.isEmpty()) {
        throw HttpFailure(transfer->limitHit.toStdString());
    }
    Response response;
    if (transfer->stopped) {
        response.status = 200;
        response.stopped = true;
        co_return response;
    }
    take(raw->readAll());
    response.status = statusOf(*raw);
    if (response.status == 0 ||
        (response.status == 200 && raw->error() != QNetworkReply::NoError)) {
        throw HttpFailure(raw->errorString().toStdString());
    }
    response.body = std::move(transfer->body);
    co_return response;
}

} // namespace orvanta::http
