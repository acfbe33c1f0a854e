#include "core/data/user_state.h"

#include "core/data/format_error.h"
#include "support/core/test_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>

namespace orvanta {
namespace {

using testing::HasSubstr;

TEST(UserState, FreshStateWritesTheDefaultDocumentKeysInOrder) {
    const Json expected = test::readTestJson("state/fresh.json");
    EXPECT_EQ(UserState{}.toJson().dump(), expected.dump());
}

TEST(UserState, FullDocumentRoundTripsToAnEqualStateAndTheSameText) {
    const Json document = test::readTestJson("state/full.json");
    const UserState state = UserState::fromJson(document);
    EXPECT_EQ(state.profile.grade, MembershipGrade::member);
    EXPECT_EQ(state.profile.memberSince->toString(), "2019-05-01T00:00:00.000");
    EXPECT_EQ(state.cards.find("comms.pr.q01")->stability, 14.81);
    EXPECT_EQ(state.skills.find("comms.pr")->last->microsecond(), 250431);
    EXPECT_EQ(state.mocks[1].kind, MockKind::module);

    const Json written = state.toJson();
    EXPECT_EQ(written.dump(), document.dump());
    EXPECT_EQ(UserState::fromJson(Json::parse(written.dump())), state);
}

TEST(UserState, ActiveAndFrozenDaysAreWrittenInDateOrder) {
    UserState state;
    state.streak.activeDays = {"2025-03-10", "2024-12-31", "2025-01-02"};
    state.streak.frozenDays = {"2025-01-01"};
    const Json json = state.toJson();
    EXPECT_EQ(json["streak"]["active"].dump(), R"(["2024-12-31","2025-01-02","2025-03-10"])");
    EXPECT_EQ(UserState::fromJson(json), state);
}

TEST(UserState, OptionalKeysReadWithTheirDefaults) {
    Json document = test::readTestJson("state/full.json");
    document.erase("cases");
    document["unlogged"] = nullptr;
    document["profile"].erase("tracks");
    document["profile"]["since"] = "2019-05-01";
    document["streak"].erase("best");
    document["mocks"][0].erase("kind");
    document["mocks"][0]["sections"][0].erase("pm");
    for (const char* key : {"evidence", "realm", "fromApp"}) {
        document["cpd"][0].erase(key);
    }

    const UserState state = UserState::fromJson(document);
    EXPECT_TRUE(state.caseBest.empty());
    EXPECT_EQ(state.unloggedStudySeconds, 0);
    EXPECT_TRUE(state.profile.studyTracks.empty());
    EXPECT_EQ(state.profile.memberSince->toString(), "2019-05-01T00:00:00.000");
    EXPECT_EQ(state.streak.best, 0);
    EXPECT_EQ(state.mocks[0].kind, MockKind::chartered);
    EXPECT_EQ(state.mocks[0].sections[0].passMark, 0.7);
    EXPECT_EQ(state.cpd[0].evidence, "");
    EXPECT_FALSE(state.cpd[0].realm.has_value());
    EXPECT_FALSE(state.cpd[0].fromApp);
}

TEST(UserState, RepeatsCollapseAndALaterDuplicateCardReplacesTheEarlierInPlace) {
    Json document = test::readTestJson("state/full.json");
    document["lessons"] = Json::array({"a", "b", "a"});
    Json replacement = document["cards"][0];
    replacement["r"] = 9;
    document["cards"].push_back(replacement);

    const UserState state = UserState::fromJson(document);
    EXPECT_EQ(state.lessonsDone.items(), (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(state.cards.size(), 2u);
    EXPECT_EQ(state.cards.entries()[0].first, "comms.pr.q01");
    EXPECT_EQ(state.cards.entries()[0].second.reps, 9);
}

TEST(UserState, UnknownKeysAreIgnoredAndDroppedOnTheNextWrite) {
    Json document = test::readTestJson("state/fresh.json");
    document["future"] = "hello";
    document["profile"]["nickname"] = "P";
    const Json written = UserState::fromJson(document).toJson();
    EXPECT_FALSE(written.contains("future"));
    EXPECT_FALSE(written["profile"].contains("nickname"));
}

TEST(UserState, RealsWithoutFractionReadAsReals) {
    Json document = test::readTestJson("state/full.json");
    document["cpd"][0]["hours"] = 2;
    EXPECT_EQ(UserState::fromJson(document).cpd[0].hours, 2.0);
}

struct StrictCase {
    const char* name;
    std::function<void(Json&)> breakIt;
    const char* message; // part of the error
};

class UserStateStrictness : public testing::TestWithParam<StrictCase> {};

TEST_P(UserStateStrictness, FailsTheWholeDocumentNamingTheKey) {
    Json document = test::readTestJson("state/full.json");
    GetParam().breakIt(document);
    try {
        (void)UserState::fromJson(document);
        FAIL() << "the document was accepted";
    } catch (const FormatError& error) {
        EXPECT_THAT(error.what(), HasSubstr(GetParam().message));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UserStateStrictness,
    testing::Values(
        StrictCase{"XpWrittenAsReal", [](Json& d) { d["xp"] = 12.0; }, "xp: expected an integer"},
        StrictCase{"XpWithExponent", [](Json& d) { d["xp"] = Json::parse("1e3"); },
                   "xp: expected an integer"},
        StrictCase{"XpBeyond64Bits", [](Json& d) { d["xp"] = Json::parse("18446744073709551615"); },
                   "xp: expected an integer within the 64-bit range"},
        StrictCase{"GradeInOtherCase", [](Json& d) { d["profile"]["grade"] = "Fellow"; },
                   "profile.grade: expected one of none, affiliate, associate, member, fellow"},
        StrictCase{"UnknownMode", [](Json& d) { d["streak"]["mode"] = "monthly"; },
                   "streak.mode: expected one of daily, weekly"},
        StrictCase{"UnknownKind", [](Json& d) { d["mocks"][1]["kind"] = "mock"; },
                   "mocks[1].kind: expected one of chartered, module"},
        StrictCase{"CardsAsObject", [](Json& d) { d["cards"] = Json::object(); },
                   "cards: expected an array"},
        StrictCase{"RequiredKeyMissing", [](Json& d) { d["profile"].erase("l7"); },
                   "profile.l7: required key is missing"},
        StrictCase{"RequiredKeyNull", [](Json& d) { d["answered"] = nullptr; },
                   "answered: must not be null"},
        StrictCase{"NotADateTime", [](Json& d) { d["cards"][0]["due"] = "soon"; },
                   "cards[0].due: expected an ISO 8601 date-time"},
        StrictCase{"BadgeNotText", [](Json& d) { d["badges"]["first_steps"] = 1; },
                   "badges.first_steps: expected text"},
        StrictCase{"CaseScoreNotInteger", [](Json& d) { d["cases"]["case.harbour"] = 3.5; },
                   "cases.case.harbour: expected an integer"},
        StrictCase{"RealmNotText", [](Json& d) { d["mocks"][0]["realms"][1] = 7; },
                   "mocks[0].realms[1]: expected text"},
        StrictCase{"SkillRatingNotObject", [](Json& d) { d["skills"]["comms.pr"] = 0.4; },
                   "skills.comms.pr: expected an object"},
        StrictCase{"RootNotObject", [](Json& d) { d = Json::array(); }, "expected an object"}),
    [](const testing::TestParamInfo<StrictCase>& row) { return std::string(row.param.name); });

} // namespace
} // namespace orvanta
