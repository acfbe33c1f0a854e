#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <stdexcept>

class QNetworkAccessManager;

namespace orvanta {

// A request that got no usable answer: a network failure or a time-out, or a
// status its caller does not accept ("HTTP 500").
class HttpFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace http {

// 127.0.0.1, ::1 or localhost.
bool isLoopbackHost(const QString& host);
// https anywhere; plain http only to this machine, so nothing the app fetches or
// sends travels in the clear over a network.
bool isSecureOrLoopback(const QUrl& url);

struct Limits {
    // Until the request has been sent (connecting and any TLS handshake).
    std::chrono::milliseconds connect{15'000};
    // Until the response head has arrived.
    std::chrono::milliseconds head{20'000};
    // Between two chunks of the body once it has started; zero for no limit.
    std::chrono::milliseconds stall{0};
};

// Takes each chunk of a 200 response's body; gives false to stop the transfer.
using ChunkSink = std::function<bool(const QByteArray&)>;

struct Response {
    int status = 0;
    // The whole body of a 200 response when no sink was given; otherwise empty.
    QByteArray body;
    // The sink stopped the transfer.
    bool stopped = false;
};

// GETs `url` without extra headers, following redirects only when they do not
// leave https. The body of a 200 response goes to `sink` chunk by chunk when one
// is given, else into `body`; any other body is read and discarded. Throws
// HttpFailure on a network failure or when a limit runs out.
QCoro::Task<Response> get(QNetworkAccessManager& client, QUrl url, Limits limits,
                          ChunkSink sink = {});

} // namespace http
} // namespace orvanta
