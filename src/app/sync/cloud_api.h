#pragma once

#include "app/state/clock.h"
#include "core/data/date_time.h"
#include "core/data/json.h"

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <chrono>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace orvanta {
namespace http {
class Thread;
}

// One signed-in session with the cloud backend.
struct Session {
    std::string accessToken;
    std::string refreshToken;
    // When the access token stops working, in local time.
    DateTime expires;
    std::string userId;
    // "" when the backend gave none.
    std::string email;

    friend bool operator==(const Session&, const Session&) = default;

    // {"access", "refresh", "expires", "user", "email"}, in that order.
    Json toJson() const;
    // Throws FormatError unless all five keys hold texts and "expires" is a date-time.
    static Session fromJson(const Json& json);

    // Less than a minute of the access token is left.
    bool expiresSoon(const DateTime& now) const;
};

// The account's row as read: the learner's whole state document and its revision.
struct RemoteDoc {
    Json data;
    std::int64_t rev = 0;
};

// The backend refused a request (`statusCode` set), or the sync engine gave up on
// its own (none). The message is fit to show the learner.
class CloudApiException : public std::exception {
public:
    explicit CloudApiException(std::string message, std::optional<int> statusCode = std::nullopt)
        : _message(std::move(message))
        , _statusCode(statusCode) {}

    const std::string& message() const { return _message; }
    std::optional<int> statusCode() const { return _statusCode; }
    const char* what() const noexcept override { return _message.c_str(); }

private:
    std::string _message;
    std::optional<int> _statusCode;
};

// The backend could not be reached: no network, a refused or dropped
// connection, a time-out, a TLS or HTTP protocol failure, or a redirect to
// another origin.
class CloudConnectionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Whether a failure means the backend could not be reached (as opposed to a
// refusal or an answer the app cannot use).
bool isConnectionError(const std::exception& failure);
bool isConnectionError(const std::exception_ptr& failure);

// The one client of the cloud backend: its auth interface (one-time codes by
// e-mail, token refresh, sign-out) and its REST interface over the `user_state`
// table. Requests are never retried here; the sync engine decides that.
// How long a request may wait for the response head, then for the rest of the body.
struct ApiTimeouts {
    std::chrono::milliseconds head{20'000};
    std::chrono::milliseconds body{20'000};
};

class SupabaseApi {
public:
    // None unless the base URL is https (plain http only on the loopback host,
    // for development) and the key is set: the key and tokens must never travel
    // in the clear.
    static std::unique_ptr<SupabaseApi> fromSettings(const QString& baseUrl, const QString& apiKey,
                                                     Clock clock = systemClock(),
                                                     ApiTimeouts timeouts = {});
    // From the settings compiled into this build; none when they are not set.
    static std::unique_ptr<SupabaseApi> fromEnvironment();
    static bool acceptsBaseUrl(const QString& baseUrl);

    ~SupabaseApi();
    SupabaseApi(const SupabaseApi&) = delete;
    SupabaseApi& operator=(const SupabaseApi&) = delete;

    // Without a trailing "/".
    const QString& baseUrl() const { return _baseUrl; }

    QCoro::Task<> sendCode(std::string email);
    QCoro::Task<Session> verifyCode(std::string email, std::string code);
    // A refused refresh arrives as status 401, like any other rejected session.
    QCoro::Task<Session> refresh(Session session);
    QCoro::Task<> signOut(Session session);
    // The account's row, or none when it has none yet.
    QCoro::Task<std::optional<RemoteDoc>> fetch(Session session);
    // The same answer as it came, to be read by `readFetched`, possibly on
    // another thread: a large row is not decoded on the event loop.
    QCoro::Task<QByteArray> fetchText(Session session);
    // Reads a fetch answer: the row, or none when the account has none. Throws
    // FormatError for an answer of the wrong shape.
    static std::optional<RemoteDoc> readFetched(const QByteArray& answer);
    // Creates the row at revision 1; false when the account already has one.
    QCoro::Task<bool> create(Session session, Json data);
    // Replaces the row only while its revision is still `rev`, moving it to
    // `rev` + 1; false when another device wrote first.
    QCoro::Task<bool> update(Session session, Json data, std::int64_t rev);

    // The same two with the request body encoded ahead by `createBody` or
    // `updateBody`, which may run on another thread.
    static QByteArray createBody(const std::string& userId, const Json& data);
    static QByteArray updateBody(const Json& data, std::int64_t rev);
    QCoro::Task<bool> createEncoded(Session session, QByteArray body);
    QCoro::Task<bool> updateEncoded(Session session, QByteArray body, std::int64_t rev);

private:
    using Headers = QList<std::pair<QByteArray, QByteArray>>;

    // One exchange: the answer's body as it came. Throws CloudApiException for
    // a status of 400 or above and CloudConnectionError when the exchange did
    // not complete.
    QCoro::Task<QByteArray> _exchange(QByteArray method, QByteArray path,
                                      std::optional<QByteArray> body, Headers headers,
                                      std::optional<std::string> token);

    SupabaseApi(QString baseUrl, QString apiKey, Clock clock, ApiTimeouts timeouts);

    // One exchange: none for an empty success body, else the decoded JSON.
    // Throws CloudApiException for a status of 400 or above, CloudConnectionError
    // when the exchange did not complete, FormatError for a body that is not JSON.
    QCoro::Task<std::optional<Json>> _send(QByteArray method, QByteArray path,
                                           std::optional<Json> body, Headers headers,
                                           std::optional<std::string> token);
    Session _session(const std::optional<Json>& answer) const;

    QString _baseUrl;
    QString _apiKey;
    Clock _clock;
    ApiTimeouts _timeouts;
    // Requests go out and answers come in off the event loop.
    std::unique_ptr<http::Thread> _network;
};

} // namespace orvanta
