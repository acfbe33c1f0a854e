#include "app/sync/cloud_api.h"

#include "app/net/http.h"
#include "app/net/http_thread.h"

#include "core/data/format_error.h"
#include "core/data/json_limits.h"
#include "core/data/json_reader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvanta {
namespace {

constexpr std::int64_t kDefaultExpiresIn = 3600;
constexpr std::int64_t kExpiryMarginSeconds = 60;

std::int64_t wholeSeconds(const Json& number) {
    if (number.is_number_integer() && !number.is_number_unsigned()) {
        return number.get<std::int64_t>();
    }
    const double value = std::trunc(number.get<double>());
    constexpr double kLimit = 9.2e18;
    return static_cast<std::int64_t>(std::clamp(value, -kLimit, kLimit));
}

// `seconds` after `now`, held to the years a date-time can be written in: an
// expiry too far off to represent is the latest representable time, never a
// wrapped-around one in the past.
DateTime secondsAfter(const DateTime& now, std::int64_t seconds) {
    const DateTime latest = DateTime::fromParts(Date{9999, 12, 31}, 23, 59, 59, 999999);
    const DateTime earliest = DateTime::fromParts(Date{0, 1, 1});
    constexpr std::int64_t kMicrosPerSecond = 1'000'000;
    if (seconds >= DateTime::microsBetween(now, latest) / kMicrosPerSecond) {
        return latest;
    }
    if (seconds <= DateTime::microsBetween(now, earliest) / kMicrosPerSecond) {
        return earliest;
    }
    return now.addSeconds(seconds);
}

// The server's explanation of a refusal, or "Server error (<status>)".
std::string errorMessage(const QString& text, int status) {
    try {
        const Json body = parseBoundedJson(text.toStdString());
        if (body.is_object()) {
            for (const char* key : {"msg", "message", "error_description", "error"}) {
                const auto found = body.find(key);
                if (found != body.end() && !found->is_null()) {
                    return found->is_string() ? found->get<std::string>() : found->dump();
                }
            }
        }
    } catch (const Json::exception&) { // NOLINT(bugprone-empty-catch)
        // Not JSON: the generic text below.
    } catch (const FormatError&) { // NOLINT(bugprone-empty-catch)
        // Too large or too deep to read: the generic text below.
    }
    return "Server error (" + std::to_string(status) + ")";
}

QByteArray utf8(const std::string& text) {
    return QByteArray::fromStdString(text);
}

// Request bodies are built outside the coroutines: braced lists of literals
// inside a coroutine trip up GCC 12.
Json otpBody(const std::string& email) {
    return Json{{"email", email}, {"create_user", true}};
}
Json verifyBody(const std::string& email, const std::string& code) {
    return Json{{"type", "email"}, {"email", email}, {"token", code}};
}
Json refreshBody(const std::string& refreshToken) {
    return Json{{"refresh_token", refreshToken}};
}
QList<std::pair<QByteArray, QByteArray>> prefer(const QByteArray& value) {
    return {{QByteArrayLiteral("Prefer"), value}};
}

QByteArray userFilter(const Session& session) {
    // Percent-encoded so that no id can add conditions to the filter.
    return "user_id=eq." + QUrl::toPercentEncoding(QString::fromStdString(session.userId));
}

} // namespace

Json Session::toJson() const {
    return Json{{"access", accessToken},
                {"refresh", refreshToken},
                {"expires", expires.toString()},
                {"user", userId},
                {"email", email}};
}

Session Session::fromJson(const Json& json) {
    const JsonObjectReader reader(json, "session");
    Session session;
    session.accessToken = reader.text("access");
    session.refreshToken = reader.text("refresh");
    session.expires = reader.dateTime("expires");
    session.userId = reader.text("user");
    session.email = reader.text("email");
    return session;
}

bool Session::expiresSoon(const DateTime& now) const {
    return now > expires.addSeconds(-kExpiryMarginSeconds);
}

bool isConnectionError(const std::exception& failure) {
    return dynamic_cast<const CloudConnectionError*>(&failure) != nullptr;
}

bool isConnectionError(const std::exception_ptr& failure) {
    if (!failure) {
        return false;
    }
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return isConnectionError(error);
    } catch (...) {
        return false;
    }
}

bool SupabaseApi::acceptsBaseUrl(const QString& baseUrl) {
    const QUrl url(baseUrl, QUrl::StrictMode);
    return http::isSecureOrLoopback(url) && !url.hasQuery() && !url.hasFragment();
}

std::unique_ptr<SupabaseApi> SupabaseApi::fromSettings(const QString& baseUrl,
                                                       const QString& apiKey, Clock clock,
                                                       ApiTimeouts timeouts) {
    if (apiKey.isEmpty() || !acceptsBaseUrl(baseUrl)) {
        return nullptr;
    }
    QString base = baseUrl;
    if (base.endsWith(QLatin1Char('/'))) {
        base.chop(1);
    }
    return std::unique_ptr<SupabaseApi>(
        new SupabaseApi(std::move(base), apiKey, std::move(clock), timeouts));
}

std::unique_ptr<SupabaseApi> SupabaseApi::fromEnvironment() {
    return fromSettings(QString::fromUtf8(ORVANTA_CLOUD_URL), QString::fromUtf8(ORVANTA_CLOUD_KEY));
}

SupabaseApi::SupabaseApi(QString baseUrl, QString apiKey, Clock clock, ApiTimeouts timeouts)
    : _baseUrl(std::move(baseUrl))
    , _apiKey(std::move(apiKey))
    , _clock(std::move(clock))
    , _timeouts(timeouts)
    , _network(std::make_unique<http::Thread>()) {}

SupabaseApi::~SupabaseApi() = default;

QCoro::Task<std::optional<Json>> SupabaseApi::_send(QByteArray method, QByteArray path,
                                                    std::optional<Json> body, Headers headers,
                                                    std::optional<std::string> token) {
    std::optional<QByteArray> encoded;
    if (body) {
        encoded = utf8(body->dump());
    }
    const QByteArray answer =
        co_await _exchange(std::move(method), std::move(path), std::move(encoded),
                           std::move(headers), std::move(token));
    // Malformed UTF-8 is replaced rather than refused.
    const QString text = QString::fromUtf8(answer);
    if (text.isEmpty()) {
        co_return std::nullopt;
    }
    // An answer too large or nested too deeply (a damaged row, say) is refused
    // before a tree is built: FormatError, which ends the sync as a failure.
    try {
        co_return parseBoundedJson(text.toStdString(), "response");
    } catch (const Json::exception&) {
        throw FormatError("response", "expected JSON");
    }
}

QCoro::Task<QByteArray> SupabaseApi::_exchange(QByteArray method, QByteArray path,
                                               std::optional<QByteArray> body, Headers headers,
                                               std::optional<std::string> token) {
    http::Request request{.method = method,
                          .url = QUrl::fromEncoded(_baseUrl.toUtf8() + path, QUrl::StrictMode),
                          .headers = {{"apikey", _apiKey.toUtf8()}, {"Accept", "application/json"}},
                          .body = std::nullopt,
                          // The key and the token must not reach another host.
                          .redirects = http::Redirects::sameOrigin};
    if (token) {
        request.headers.emplace_back("Authorization", "Bearer " + utf8(*token));
    }
    for (auto& [name, value] : headers) {
        request.headers.emplace_back(std::move(name), std::move(value));
    }
    if (body) {
        request.headers.emplace_back("Content-Type", "application/json");
    }
    // A bodiless POST still says its length is 0: servers may refuse it otherwise.
    if (method != "GET") {
        request.body = body ? std::move(*body) : QByteArray();
    }

    const http::Limits limits{
        .connect = {}, .head = _timeouts.head, .stall = {}, .body = _timeouts.body};
    http::Response response;
    std::optional<std::string> failure;
    try {
        response = co_await _network->send(std::move(request), limits);
    } catch (const HttpFailure& error) {
        failure = error.what();
    }
    if (failure) {
        throw CloudConnectionError(*failure);
    }
    if (response.status >= 400) {
        throw CloudApiException(errorMessage(QString::fromUtf8(response.body), response.status),
                                response.status);
    }
    co_return std::move(response.body);
}

Session SupabaseApi::_session(const std::optional<Json>& answer) const {
    if (!answer) {
        throw FormatError("response", "expected an object");
    }
    const JsonObjectReader reader(*answer, "response");
    const JsonObjectReader user = reader.object("user");
    Session session;
    session.accessToken = reader.text("access_token");
    session.refreshToken = reader.text("refresh_token");
    std::int64_t expiresIn = kDefaultExpiresIn;
    if (const Json* value = reader.optional("expires_in")) {
        if (!value->is_number()) {
            throw FormatError("response.expires_in", "expected a number");
        }
        expiresIn = wholeSeconds(*value);
    }
    session.expires = secondsAfter(_clock(), expiresIn);
    session.userId = user.text("id");
    session.email = user.optionalText("email").value_or("");
    return session;
}

QCoro::Task<> SupabaseApi::sendCode(std::string email) {
    co_await _send(QByteArrayLiteral("POST"), QByteArrayLiteral("/auth/v1/otp"), otpBody(email), {},
                   std::nullopt);
}

QCoro::Task<Session> SupabaseApi::verifyCode(std::string email, std::string code) {
    const auto answer =
        co_await _send("POST", "/auth/v1/verify", verifyBody(email, code), {}, std::nullopt);
    co_return _session(answer);
}

QCoro::Task<Session> SupabaseApi::refresh(Session session) {
    std::optional<Json> answer;
    try {
        answer = co_await _send(QByteArrayLiteral("POST"),
                                QByteArrayLiteral("/auth/v1/token?grant_type=refresh_token"),
                                refreshBody(session.refreshToken), {}, std::nullopt);
    } catch (const CloudApiException& refused) {
        if (refused.statusCode() == 400) {
            throw CloudApiException(refused.message(), 401);
        }
        throw;
    }
    co_return _session(answer);
}

QCoro::Task<> SupabaseApi::signOut(Session session) {
    co_await _send(QByteArrayLiteral("POST"), QByteArrayLiteral("/auth/v1/logout"), std::nullopt,
                   {}, session.accessToken);
}

QCoro::Task<std::optional<RemoteDoc>> SupabaseApi::fetch(Session session) {
    co_return readFetched(co_await fetchText(std::move(session)));
}

QCoro::Task<QByteArray> SupabaseApi::fetchText(Session session) {
    co_return co_await _exchange(QByteArrayLiteral("GET"),
                                 QByteArrayLiteral("/rest/v1/user_state?select=data,rev&") +
                                     userFilter(session),
                                 std::nullopt, {}, session.accessToken);
}

std::optional<RemoteDoc> SupabaseApi::readFetched(const QByteArray& answer) {
    // Malformed UTF-8 is replaced rather than refused.
    const std::string text = QString::fromUtf8(answer).toStdString();
    std::optional<Json> rows;
    if (!text.empty()) {
        // An answer too large or nested too deeply (a damaged row, say) is
        // refused before a tree is built.
        try {
            rows = parseBoundedJson(text, "response");
        } catch (const Json::exception&) {
            throw FormatError("response", "expected JSON");
        }
    }
    if (!rows || !rows->is_array()) {
        throw FormatError("response", "expected a list of rows");
    }
    if (rows->empty()) {
        return std::nullopt;
    }
    Json& first = (*rows)[0];
    const JsonObjectReader row(first, "response[0]");
    if (!row.required("data").is_object()) {
        throw FormatError("response[0].data", "expected an object");
    }
    const Json& rev = row.required("rev");
    if (!rev.is_number()) {
        throw FormatError("response[0].rev", "expected a number");
    }
    const std::int64_t revision = wholeSeconds(rev);
    return RemoteDoc{std::move(first["data"]), revision};
}

QByteArray SupabaseApi::createBody(const std::string& userId, const Json& data) {
    // Written piece by piece: the document is not copied into a new tree.
    return utf8("{\"user_id\":" + Json(userId).dump() + ",\"data\":" + data.dump() + ",\"rev\":1}");
}

QByteArray SupabaseApi::updateBody(const Json& data, std::int64_t rev) {
    return utf8("{\"data\":" + data.dump() + ",\"rev\":" + std::to_string(rev + 1) + "}");
}

QCoro::Task<bool> SupabaseApi::create(Session session, Json data) {
    co_return co_await createEncoded(session, createBody(session.userId, data));
}

QCoro::Task<bool> SupabaseApi::update(Session session, Json data, std::int64_t rev) {
    co_return co_await updateEncoded(std::move(session), updateBody(data, rev), rev);
}

QCoro::Task<bool> SupabaseApi::createEncoded(Session session, QByteArray body) {
    Headers headers = prefer(QByteArrayLiteral("return=minimal"));
    try {
        co_await _exchange(QByteArrayLiteral("POST"), QByteArrayLiteral("/rest/v1/user_state"),
                           std::move(body), std::move(headers), session.accessToken);
    } catch (const CloudApiException& refused) {
        if (refused.statusCode() == 409) {
            co_return false;
        }
        throw;
    }
    co_return true;
}

QCoro::Task<bool> SupabaseApi::updateEncoded(Session session, QByteArray body, std::int64_t rev) {
    // The revision is part of the filter: the row changes only if no other
    // device wrote since this one read it. The answer lists the changed rows
    // by their revision alone, so the document does not come back.
    const QByteArray path = "/rest/v1/user_state?select=rev&" + userFilter(session) + "&rev=eq." +
                            QByteArray::number(static_cast<qlonglong>(rev));
    Headers headers = prefer(QByteArrayLiteral("return=representation"));
    const QByteArray answer = co_await _exchange(QByteArrayLiteral("PATCH"), path, std::move(body),
                                                 std::move(headers), session.accessToken);
    std::optional<Json> rows;
    try {
        rows = parseBoundedJson(QString::fromUtf8(answer).toStdString(), "response");
    } catch (const Json::exception&) {
        throw FormatError("response", "expected JSON");
    }
    if (!rows || !rows->is_array()) {
        throw FormatError("response", "expected a list of rows");
    }
    co_return !rows->empty();
}

} // namespace orvanta
