#include "app/sync/cloud_api.h"

#include "core/data/format_error.h"
#include "support/app/fake_clock.h"
#include "support/app/local_cloud.h"
#include "support/app/qt_wait.h"

#include <gtest/gtest.h>

#include <QTcpServer>

namespace orvanta {
namespace {

using test::at;
using test::LocalCloud;
using namespace std::chrono_literals;

// The failure a task ends in.
template <typename T> std::exception_ptr failureOf(QCoro::Task<T> task) {
    try {
        test::run(std::move(task));
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

template <typename Error> bool failsWith(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const Error&) {
        return true;
    } catch (...) {
        return false;
    }
}

CloudApiException refusal(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const CloudApiException& refused) {
        return refused;
    } catch (...) {
        return CloudApiException("not a refusal");
    }
}

class CloudApiTest : public testing::Test {
protected:
    LocalCloud _cloud;
    test::FakeClock _clock{at(2025, 3, 12, 9, 30)};
    std::unique_ptr<SupabaseApi> _api = makeApi(_cloud.baseUrl());

    std::unique_ptr<SupabaseApi> makeApi(const std::string& base, ApiTimeouts timeouts = {}) {
        return SupabaseApi::fromSettings(QString::fromStdString(base),
                                         QString::fromStdString(_cloud.apiKey()), _clock.clock(),
                                         timeouts);
    }
    Session signIn(const std::string& email = "priya@example.com") {
        test::run(_api->sendCode(email));
        return test::run(_api->verifyCode(email, _cloud.lastCode(email).value()));
    }
    LocalCloud::Request lastRequest() const { return _cloud.requests().back(); }
};

TEST_F(CloudApiTest, SignsInWithTheEmailedCode) {
    test::run(_api->sendCode("priya@example.com"));
    const LocalCloud::Request otp = lastRequest();
    EXPECT_EQ(otp.path, "/auth/v1/otp");
    EXPECT_EQ(Json::parse(otp.body),
              Json::parse(R"({"email": "priya@example.com", "create_user": true})"));
    EXPECT_EQ(otp.header("apikey"), _cloud.apiKey());
    EXPECT_EQ(otp.header("Accept"), "application/json");
    EXPECT_EQ(otp.header("Content-Type"), "application/json");
    EXPECT_EQ(otp.header("Authorization"), "");

    const std::string code = _cloud.lastCode("priya@example.com").value();
    const Session session = test::run(_api->verifyCode("priya@example.com", code));
    EXPECT_EQ(Json::parse(lastRequest().body),
              (Json{{"type", "email"}, {"email", "priya@example.com"}, {"token", code}}));
    EXPECT_EQ(session.userId, _cloud.userId("priya@example.com").value());
    EXPECT_EQ(session.email, "priya@example.com");
    EXPECT_EQ(session.expires, at(2025, 3, 12, 10, 30));
    EXPECT_FALSE(session.accessToken.empty());

    const Session renewed = test::run(_api->refresh(session));
    EXPECT_EQ(lastRequest().path, "/auth/v1/token");
    EXPECT_EQ(lastRequest().query, "grant_type=refresh_token");
    EXPECT_NE(renewed.accessToken, session.accessToken);

    test::run(_api->signOut(renewed));
    EXPECT_EQ(lastRequest().path, "/auth/v1/logout");
    EXPECT_EQ(lastRequest().header("Authorization"), "Bearer " + renewed.accessToken);
    EXPECT_EQ(lastRequest().body, "");
}

TEST_F(CloudApiTest, CreatesFetchesAndUpdatesTheRowOnlyAtTheRevisionRead) {
    const Session session = signIn();
    EXPECT_EQ(test::run(_api->fetch(session)), std::nullopt);
    EXPECT_EQ(lastRequest().query, "select=data,rev&user_id=eq." + session.userId);
    EXPECT_EQ(lastRequest().header("Authorization"), "Bearer " + session.accessToken);

    EXPECT_TRUE(test::run(_api->create(session, Json{{"xp", 10}})));
    EXPECT_EQ(lastRequest().header("Prefer"), "return=minimal");
    EXPECT_EQ(Json::parse(lastRequest().body),
              (Json{{"user_id", session.userId}, {"data", {{"xp", 10}}}, {"rev", 1}}));
    EXPECT_FALSE(test::run(_api->create(session, Json{{"xp", 99}})));

    const auto row = test::run(_api->fetch(session));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->data, (Json{{"xp", 10}}));
    EXPECT_EQ(row->rev, 1);

    EXPECT_TRUE(test::run(_api->update(session, Json{{"xp", 20}}, 1)));
    EXPECT_EQ(lastRequest().query, "select=rev&user_id=eq." + session.userId + "&rev=eq.1");
    EXPECT_EQ(lastRequest().header("Prefer"), "return=representation");
    EXPECT_EQ(Json::parse(lastRequest().body), (Json{{"data", {{"xp", 20}}}, {"rev", 2}}));
    // Another device read revision 1 too: its write must not land.
    EXPECT_FALSE(test::run(_api->update(session, Json{{"xp", 15}}, 1)));
    EXPECT_EQ(_cloud.row(session.userId)->data, (Json{{"xp", 20}}));
    EXPECT_EQ(_cloud.row(session.userId)->rev, 2);
}

struct RefusalCase {
    std::string name;
    int status;
    std::string body;
    std::string message;
    friend void PrintTo(const RefusalCase& row, std::ostream* out) { *out << row.name; }
};

class CloudApiRefusals : public CloudApiTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(CloudApiRefusals, CarryTheServersMessageAndStatus) {
    const Session session = signIn();
    _cloud.failNext("GET", "/rest/v1/user_state",
                    LocalCloud::Fault{.status = GetParam().status, .body = GetParam().body});
    const auto failure = failureOf(_api->fetch(session));
    ASSERT_TRUE(failsWith<CloudApiException>(failure));
    EXPECT_FALSE(isConnectionError(failure));
    EXPECT_EQ(refusal(failure).message(), GetParam().message);
    EXPECT_EQ(refusal(failure).statusCode(), GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CloudApiRefusals,
    testing::Values(RefusalCase{"Msg", 403, R"({"msg": "Not yours"})", "Not yours"},
                    RefusalCase{"NullMsgFallsToMessage", 403,
                                R"({"msg": null, "message": "Use this", "error": "not this"})",
                                "Use this"},
                    RefusalCase{"ErrorDescription", 400,
                                R"({"error": "x", "error_description": "Described"})", "Described"},
                    RefusalCase{"NumberError", 400, R"({"error": 42})", "42"},
                    RefusalCase{"EmptyBody", 502, "", "Server error (502)"},
                    RefusalCase{"NotJson", 503, "<html>down</html>", "Server error (503)"},
                    RefusalCase{"NoKnownKey", 500, R"({"detail": "x"})", "Server error (500)"}),
    [](const testing::TestParamInfo<RefusalCase>& row) { return row.param.name; });

TEST_F(CloudApiTest, RefusedRefreshArrivesAsARejectedSession) {
    Session session = signIn();
    session.refreshToken = "rt-unknown";
    const auto failure = failureOf(_api->refresh(session));
    ASSERT_TRUE(failsWith<CloudApiException>(failure));
    EXPECT_EQ(refusal(failure).statusCode(), 401);
    EXPECT_EQ(refusal(failure).message(), "Invalid Refresh Token: Refresh Token Not Found");
}

TEST_F(CloudApiTest, AuthAnswerWithoutExpiryOrEmailLastsAnHourAndHasNoEmail) {
    _cloud.failNext(
        "POST", "/auth/v1/verify",
        {.status = 200,
         .body = R"({"access_token": "a", "refresh_token": "r", "user": {"id": "u1"}})"});
    const Session session = test::run(_api->verifyCode("x@example.com", "123456"));
    EXPECT_EQ(session, (Session{"a", "r", at(2025, 3, 12, 10, 30), "u1", ""}));

    _cloud.failNext(
        "POST", "/auth/v1/verify",
        {.status = 200, .body = R"({"access_token": "a", "refresh_token": "r", "expires_in": 90.9,
                                 "user": {"id": "u1", "email": null}})"});
    EXPECT_EQ(test::run(_api->verifyCode("x@example.com", "1")).expires,
              at(2025, 3, 12, 9, 31, 30));

    // So large the arithmetic would overflow: the latest time there is, never a
    // wrapped-around one in the past; and it survives being stored.
    const DateTime latest = DateTime::fromParts(Date{9999, 12, 31}, 23, 59, 59, 999999);
    for (const char* huge : {"9223372036854775807", "1e300", "9223372036854"}) {
        _cloud.failNext("POST", "/auth/v1/verify",
                        {.status = 200,
                         .body = std::string(R"({"access_token": "a", "refresh_token": "r",
                                 "expires_in": )") +
                                 huge + R"(, "user": {"id": "u1"}})"});
        const Session far = test::run(_api->verifyCode("x@example.com", "1"));
        EXPECT_EQ(far.expires, latest) << huge;
        EXPECT_EQ(Session::fromJson(far.toJson()), far) << huge;
    }
}

TEST_F(CloudApiTest, AnswersOfTheWrongShapeAreNeitherRefusalsNorConnectionFailures) {
    const Session session = signIn();
    const std::string deepRow = R"([{"data": {"a": )" + std::string(20000, '[') +
                                std::string(20000, ']') + R"(}, "rev": 1}])";
    for (const std::string& body : {std::string("not json"), std::string(R"({"rows": []})"),
                                    std::string(R"([{"data": [], "rev": 1}])"), deepRow}) {
        _cloud.failNext("GET", "/rest/v1/user_state", {.status = 200, .body = body});
        const auto failure = failureOf(_api->fetch(session));
        EXPECT_TRUE(failsWith<FormatError>(failure)) << body;
        EXPECT_FALSE(isConnectionError(failure));
    }
    _cloud.failNext("POST", "/auth/v1/verify", {.status = 200, .body = R"({"user": {"id": 5}})"});
    EXPECT_TRUE(failsWith<FormatError>(failureOf(_api->verifyCode("x@example.com", "1"))));
}

TEST_F(CloudApiTest, ABaseUrlWithATrailingSlashGivesTheSameRequests) {
    const Session session = signIn();
    const auto slashed = makeApi(_cloud.baseUrl() + "/");
    test::run(slashed->fetch(session));
    EXPECT_EQ(lastRequest().path, "/rest/v1/user_state");
    EXPECT_EQ(slashed->baseUrl(), _api->baseUrl());
}

TEST_F(CloudApiTest, UserIdCannotAddConditionsToAFilter) {
    Session session = signIn();
    session.userId = "a b&rev=eq.1";
    test::run(_api->fetch(session));
    EXPECT_EQ(lastRequest().query, "select=data,rev&user_id=eq.a%20b%26rev%3Deq.1");
}

TEST_F(CloudApiTest, SlowHeadOrBodyFailsAsALostConnection) {
    const Session session = signIn();
    const auto impatient = makeApi(_cloud.baseUrl(), {.head = 200ms, .body = 200ms});

    _cloud.failNext("GET", "/rest/v1/user_state", {.delay = 700ms});
    auto failure = failureOf(impatient->fetch(session));
    EXPECT_TRUE(failsWith<CloudConnectionError>(failure));
    EXPECT_TRUE(isConnectionError(failure));

    _cloud.failNext("GET", "/rest/v1/user_state",
                    {.status = 200, .body = std::string(4000, ' ') + "[]", .stallBody = 700ms});
    failure = failureOf(impatient->fetch(session));
    EXPECT_TRUE(isConnectionError(failure));

    // Within both limits all is well.
    _cloud.failNext(
        "GET", "/rest/v1/user_state",
        {.delay = 50ms, .status = 200, .body = std::string(4000, ' ') + "[]", .stallBody = 50ms});
    EXPECT_EQ(test::run(impatient->fetch(session)), std::nullopt);
}

TEST_F(CloudApiTest, DroppedOrRefusedConnectionsAreConnectionFailures) {
    const Session session = signIn();
    _cloud.failNext("GET", "/rest/v1/user_state",
                    {.status = 200, .body = "[]", .dropAfterHead = true});
    EXPECT_TRUE(isConnectionError(failureOf(_api->fetch(session))));

    int freePort = 0;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        freePort = probe.serverPort();
    }
    const auto nowhere = makeApi("http://127.0.0.1:" + std::to_string(freePort));
    EXPECT_TRUE(isConnectionError(failureOf(nowhere->fetch(session))));
}

TEST_F(CloudApiTest, RedirectsAreFollowedOnlyWithinTheSameOrigin) {
    const Session session = signIn();
    LocalCloud elsewhere;
    _cloud.failNext(
        "GET", "/rest/v1/user_state",
        {.status = 307, .headers = {{"Location", elsewhere.baseUrl() + "/rest/v1/user_state"}}});
    EXPECT_TRUE(isConnectionError(failureOf(_api->fetch(session))));
    EXPECT_EQ(elsewhere.requests().size(), 0u);

    _cloud.failNext(
        "GET", "/rest/v1/user_state",
        {.status = 307,
         .headers = {{"Location", _cloud.baseUrl() +
                                      "/rest/v1/user_state?select=data,rev&user_id=eq." +
                                      session.userId}}});
    EXPECT_EQ(test::run(_api->fetch(session)), std::nullopt);
    // The refused request, the redirected one and the one that followed it. The
    // network stack sends a GET again by itself when the server closed the
    // connection under it, so there may be one more.
    EXPECT_GE(_cloud.count("GET", "/rest/v1/user_state"), 3);
    EXPECT_EQ(lastRequest().header("apikey"), _cloud.apiKey());
    EXPECT_EQ(elsewhere.requests().size(), 0u);
}

TEST(CloudApiSettings, KeyAndTokensTravelOnlyOverHttpsOrOnTheLoopbackHost) {
    const QString key = QStringLiteral("key");
    EXPECT_TRUE(SupabaseApi::fromSettings(QStringLiteral("https://project.supabase.co"), key));
    EXPECT_TRUE(SupabaseApi::fromSettings(QStringLiteral("http://127.0.0.1:54321"), key));
    EXPECT_TRUE(SupabaseApi::fromSettings(QStringLiteral("http://localhost:54321/"), key));
    EXPECT_TRUE(SupabaseApi::fromSettings(QStringLiteral("http://[::1]:54321"), key));
    EXPECT_FALSE(SupabaseApi::fromSettings(QStringLiteral("http://project.supabase.co"), key));
    EXPECT_FALSE(SupabaseApi::fromSettings(QStringLiteral("http://127.0.0.1.example.com"), key));
    EXPECT_FALSE(SupabaseApi::fromSettings(QStringLiteral("ftp://project.supabase.co"), key));
    EXPECT_FALSE(SupabaseApi::fromSettings(QStringLiteral(""), key));
    EXPECT_FALSE(
        SupabaseApi::fromSettings(QStringLiteral("https://project.supabase.co"), QString()));
    // This build has no cloud settings.
    EXPECT_FALSE(SupabaseApi::fromEnvironment());
}

TEST(SessionRecord, StoredFormHasFiveTextsAndReadsBackStrictly) {
    const Session session{"a", "r", at(2025, 3, 12, 10, 30), "u1", ""};
    EXPECT_EQ(
        session.toJson().dump(),
        R"({"access":"a","refresh":"r","expires":"2025-03-12T10:30:00.000","user":"u1","email":""})");
    EXPECT_EQ(Session::fromJson(session.toJson()), session);
    Json missing = session.toJson();
    missing.erase("email");
    EXPECT_THROW(Session::fromJson(missing), FormatError);
    Json wrong = session.toJson();
    wrong["user"] = 5;
    EXPECT_THROW(Session::fromJson(wrong), FormatError);

    EXPECT_FALSE(session.expiresSoon(at(2025, 3, 12, 10, 29)));
    EXPECT_TRUE(session.expiresSoon(at(2025, 3, 12, 10, 29, 1)));
}

} // namespace
} // namespace orvanta
