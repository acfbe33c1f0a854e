#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

class QNetworkAccessManager;

namespace orvanta {

// A request that got no usable answer: a network failure, a time-out or a
// refused redirect; or, raised by a caller, a status it does not accept ("HTTP 500").
class HttpFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Every request the app sends goes through here: the rules on where it may go,
// how long it may take and which redirects it follows live in this one place.
namespace http {

// 127.0.0.1, ::1 or localhost (in any case): this machine.
bool isLoopbackHost(const QString& host);
// https anywhere; plain http only to this machine, so nothing the app fetches or
// sends travels in the clear over a network. A URL with user information is
// never accepted.
bool isSecureOrLoopback(const QUrl& url);
// Same scheme, host and port (the scheme's default when none is given).
bool sameOrigin(const QUrl& a, const QUrl& b);

enum class Redirects {
    // Requests that carry a key or a token: only within the origin.
    sameOrigin,
    // Anywhere `isSecureOrLoopback` allows, but never from https to http.
    secure,
};
// Whether a request at `from` may follow a redirect to `to`.
bool redirectAllowed(const QUrl& from, const QUrl& to, Redirects rule);

// Time limits; zero for none.
struct Limits {
    // Until the request has been sent (connecting and any TLS handshake).
    std::chrono::milliseconds connect{0};
    // Until the response head has arrived.
    std::chrono::milliseconds head{20'000};
    // Between two chunks of the body once it has started.
    std::chrono::milliseconds stall{0};
    // For the whole body once the head has arrived.
    std::chrono::milliseconds body{0};
};

// The texts of the failures raised here.
QString connectTimedOutText();
QString noAnswerText();
QString stoppedSendingText();
QString redirectRefusedText();

struct Request {
    QByteArray method = "GET";
    QUrl url;
    std::vector<std::pair<QByteArray, QByteArray>> headers;
    // Sent with a Content-Length, even when empty; none for a bodiless GET.
    std::optional<QByteArray> body;
    Redirects redirects = Redirects::secure;
};

// Takes each chunk of a 200 response's body; gives false to stop the transfer.
using ChunkSink = std::function<bool(const QByteArray&)>;

struct Response {
    int status = 0;
    // The whole body, unless a sink took a 200 response's.
    QByteArray body;
    // The sink stopped the transfer.
    bool stopped = false;
};

// Sends the request and waits for the whole response. Any status is returned
// for the caller to judge. Throws HttpFailure on a network failure, when a
// limit runs out or when a redirect is refused.
QCoro::Task<Response> send(QNetworkAccessManager& client, Request request, Limits limits,
                           ChunkSink sink = {});

// A GET without extra headers, following redirects by the `secure` rule.
QCoro::Task<Response> get(QNetworkAccessManager& client, QUrl url, Limits limits,
                          ChunkSink sink = {});

} // namespace http
} // namespace orvanta
