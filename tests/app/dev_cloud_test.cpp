// The loopback cloud must answer as the real service does wherever the app could
// tell the difference; otherwise a test against it could pass while the app fails
// against the real one.
#include "support/app/local_cloud.h"

#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

namespace orvanta {
namespace {

using test::LocalCloud;
using namespace std::chrono_literals;

struct Answer {
    int status = 0;
    Json body;
};

Answer send(const LocalCloud& cloud, const std::string& method, const std::string& target,
            const std::string& token, const Json& body = nullptr, const std::string& prefer = {}) {
    httplib::Client client("127.0.0.1", cloud.port());
    httplib::Headers headers{{"apikey", cloud.apiKey()}, {"Authorization", "Bearer " + token}};
    if (!prefer.empty()) {
        headers.emplace("Prefer", prefer);
    }
    const std::string text = body.is_null() ? std::string() : body.dump();
    httplib::Result result = method == "GET" ? client.Get(target, headers)
                             : method == "POST"
                                 ? client.Post(target, headers, text, "application/json")
                                 : client.Patch(target, headers, text, "application/json");
    if (!result) {
        return {};
    }
    return Answer{result->status,
                  result->body.empty() ? Json() : Json::parse(result->body, nullptr, false)};
}

// Signs in with the code the cloud would have e-mailed and gives the access token.
std::string signIn(const LocalCloud& cloud, const std::string& email) {
    httplib::Client client("127.0.0.1", cloud.port());
    const httplib::Headers headers{{"apikey", cloud.apiKey()}};
    client.Post("/auth/v1/otp", headers, Json{{"email", email}}.dump(), "application/json");
    const auto verified = client.Post(
        "/auth/v1/verify", headers,
        Json{{"type", "email"}, {"email", email}, {"token", cloud.lastCode(email).value_or("")}}
            .dump(),
        "application/json");
    return verified ? Json::parse(verified->body).value("access_token", "") : std::string();
}

const std::string kTable = "/rest/v1/user_state";

class DevCloud : public testing::Test {
protected:
    Answer send(const std::string& method, const std::string& target, const std::string& token,
                const Json& body = nullptr, const std::string& prefer = {}) {
        return orvanta::send(_cloud, method, target, token, body, prefer);
    }
    std::string signIn(const std::string& email) { return orvanta::signIn(_cloud, email); }

    LocalCloud _cloud;
};

TEST_F(DevCloud, SpeaksTheRestRulesTheAppReliesOn) {
    const std::string token = signIn("priya@example.com");
    const std::string id = *_cloud.userId("priya@example.com");
    const Json row{{"user_id", id}, {"data", {{"xp", 1}}}, {"rev", 1}};

    // Inserts: nothing back unless asked for; a second one is a conflict.
    Answer created = send("POST", kTable, token, row, "return=minimal");
    EXPECT_EQ(created.status, 201);
    EXPECT_TRUE(created.body.is_null());
    EXPECT_EQ(send("POST", kTable, token, row, "return=representation").status, 409);

    // `select` picks the columns; `eq.` filters the rows.
    EXPECT_EQ(send("GET", kTable + "?select=rev&user_id=eq." + id, token).body,
              (Json{{{"rev", 1}}}));
    EXPECT_EQ(send("GET", kTable + "?select=data,rev&rev=eq.2", token).body, Json::array());

    // A filtered update that matches nothing changes nothing and says so.
    const Json change{{"data", {{"xp", 5}}}, {"rev", 2}};
    const std::string stale = kTable + "?user_id=eq." + id + "&rev=eq.7";
    Answer missed = send("PATCH", stale, token, change, "return=representation");
    EXPECT_EQ(missed.status, 200);
    EXPECT_EQ(missed.body, Json::array());
    EXPECT_EQ(send("PATCH", stale, token, change, "return=minimal").status, 204);
    EXPECT_EQ(_cloud.row(id)->rev, 1);
    const Answer updated = send("PATCH", kTable + "?user_id=eq." + id + "&rev=eq.1", token, change,
                                "return=representation");
    EXPECT_EQ(updated.body, (Json{{{"user_id", id}, {"data", {{"xp", 5}}}, {"rev", 2}}}));

    // What the real service refuses is refused, never quietly ignored.
    EXPECT_EQ(send("GET", kTable + "?rev=gt.1", token).status, 400);
    EXPECT_EQ(send("GET", kTable + "?select=secret", token).status, 400);
    EXPECT_EQ(send("PATCH", kTable, token, Json{{"data", Json::array()}}).status, 400);
    EXPECT_EQ(send("PATCH", kTable, token, Json{{"owner", "x"}}).status, 400);
    EXPECT_EQ(_cloud.row(id)->rev, 2);
}

TEST_F(DevCloud, AccountsSeeOnlyTheirOwnRowAndBadOrExpiredTokensAreRefused) {
    const std::string priya = signIn("priya@example.com");
    const std::string sam = signIn("sam@example.com");
    const std::string priyaId = *_cloud.userId("priya@example.com");
    _cloud.setRow(priyaId, Json{{"xp", 1}}, 1);

    EXPECT_EQ(send("GET", kTable, sam).body, Json::array());
    EXPECT_EQ(send("PATCH", kTable + "?user_id=eq." + priyaId, sam, Json{{"rev", 9}},
                   "return=representation")
                  .body,
              Json::array());
    EXPECT_EQ(
        send("POST", kTable, sam, Json{{"user_id", priyaId}, {"data", Json::object()}, {"rev", 1}})
            .status,
        403);
    EXPECT_EQ(_cloud.row(priyaId)->rev, 1);

    EXPECT_EQ(send("GET", kTable, "made-up").status, 401);
    EXPECT_EQ(send("GET", kTable, priya).status, 200);

    LocalCloud shortLived(LocalCloud::Options{.accessTokenLifetime = 0s});
    const std::string expired = orvanta::signIn(shortLived, "priya@example.com");
    ASSERT_FALSE(expired.empty());
    std::this_thread::sleep_for(5ms);
    EXPECT_EQ(orvanta::send(shortLived, "GET", kTable, expired).status, 401);
}

} // namespace
} // namespace orvanta
