// The fast state encoder must write exactly what the JSON library writes for the
// same document: stored files and cloud rows are compared and merged as text.
#include "core/data/json_text_writer.h"
#include "core/data/user_state.h"
#include "core/data/user_state_text.h"

#include "core/data/asset_files.h"
#include "state_fixture.h"
#include "support/core/test_files.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>

namespace orvanta {
namespace {

std::string written(const std::function<void(JsonTextWriter&)>& write) {
    std::string text;
    JsonTextWriter out(text);
    write(out);
    return text;
}

TEST(JsonTextWriter, WritesNumbersAsTheLibraryDoes) {
    for (const double value :
         {0.0, -0.0, 1.0, -1.0, 0.1, 0.7, 14.81, 1.0 / 3.0, 2.5e-7, 1e-5, 123456.789, 1e15, 1e16,
          1e20, 1.7976931348623157e308, 4.9e-324, -2.2250738585072014e-308, 9007199254740993.0}) {
        EXPECT_EQ(written([&](JsonTextWriter& out) { out.number(value); }), Json(value).dump())
            << value;
    }
    for (const double value : {std::nan(""), std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(written([&](JsonTextWriter& out) { out.number(value); }), "null");
    }
    for (const std::int64_t value :
         {std::int64_t{0}, std::int64_t{-7}, std::int64_t{1'000'000},
          std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()}) {
        EXPECT_EQ(written([&](JsonTextWriter& out) { out.integer(value); }), Json(value).dump());
    }
}

TEST(JsonTextWriter, EscapesTextAsTheLibraryDoes) {
    for (const std::string& value :
         {std::string(), std::string("plain"), std::string("say \"hi\""),
          std::string("back\\slash"), std::string("tab\there\nnew line\r\b\f"),
          std::string("\x01\x1f\x7f", 3), std::string("nul\0byte", 8),
          std::string("caf\u00e9 \u2019quoted\u2019 \u2028"), std::string("\U0001F600 emoji"),
          std::string("</script>")}) {
        EXPECT_EQ(written([&](JsonTextWriter& out) { out.text(value); }), Json(value).dump());
        EXPECT_EQ(written([&](JsonTextWriter& out) {
                      out.beginObject();
                      out.key(value);
                      out.null();
                      out.endObject();
                  }),
                  Json::object({{value, nullptr}}).dump());
    }
}

TEST(JsonTextWriter, RejectsTextThatIsNotUtf8LikeTheLibrary) {
    for (const std::string& value :
         {std::string("\xff"), std::string("ab\xc3"), std::string("\xed\xa0\x80")}) {
        EXPECT_THROW(written([&](JsonTextWriter& out) { out.text(value); }), Json::type_error);
        EXPECT_THROW((void)Json(value).dump(), Json::type_error);
    }
}

TEST(JsonTextWriter, SeparatesNestedContainers) {
    const std::string text = written([](JsonTextWriter& out) {
        out.beginObject();
        out.key("a");
        out.beginArray();
        out.beginObject();
        out.endObject();
        out.beginArray();
        out.endArray();
        out.integer(1);
        out.endArray();
        out.key("b");
        out.beginObject();
        out.key("c");
        out.boolean(false);
        out.endObject();
        out.key("d");
        out.optionalText(std::nullopt);
        out.endObject();
    });
    EXPECT_EQ(text, R"({"a":[{},[],1],"b":{"c":false},"d":null})");
}

TEST(UserStateText, MatchesTheTreeOnStoredDocuments) {
    EXPECT_EQ(UserState{}.toJsonText(), UserState{}.toJson().dump());
    for (const char* name : {"state/fresh.json", "state/full.json"}) {
        const UserState state = UserState::fromJson(test::readTestJson(name));
        EXPECT_EQ(state.toJsonText(), state.toJson().dump()) << name;
        EXPECT_EQ(UserStateSnapshot(state).toJsonText(), state.toJson().dump()) << name;
    }
}

TEST(UserStateText, MatchesTheTreeOnRealisticStates) {
    const ContentPack content =
        ContentPack::load(assetFolderReader(std::filesystem::path(ORVANTA_ASSETS).parent_path()));
    for (const int cards : bench::kStateSizes) {
        UserState state = bench::realisticState(cards, content);
        const std::string expected = state.toJson().dump();
        EXPECT_EQ(state.toJsonText(), expected) << cards;
        // A snapshot keeps the text of the moment it was taken.
        const UserStateSnapshot snapshot(state);
        state.xp += 1;
        state.cards["later.q1"].id = "later.q1";
        EXPECT_EQ(snapshot.toJsonText(), expected) << cards;
    }
}

TEST(UserStateText, MatchesTheTreeOnUnusualValues) {
    UserState state = UserState::fromJson(test::readTestJson("state/full.json"));
    state.profile.name = "Zo\u00eb \"Z\" O\u2019Neill\n";
    state.profile.memberSince.reset();
    state.xp = std::numeric_limits<std::int64_t>::min();
    state.streak.lastGrantWeek.reset();
    for (const DateTime& when :
         {DateTime::fromParts(Date{1, 1, 1}),
          DateTime::fromParts(Date{9999, 12, 31}, 23, 59, 59, 999'999),
          DateTime::fromParts(Date{2025, 3, 30}, 1, 30, 0, 1000),
          DateTime::fromParts(Date{2025, 3, 30}, 1, 30, 0, 1), DateTime::fromParts(Date{-5, 6, 1}),
          DateTime::fromParts(Date{12000, 6, 1})}) {
        const std::string id = "q" + std::to_string(state.cards.size());
        state.cards.set(id, CardState{.id = id,
                                      .stability = -0.0,
                                      .difficulty = 1e21,
                                      .reps = 0,
                                      .lapses = 0,
                                      .due = when,
                                      .last = std::nullopt});
        state.cpd.push_back(CpdEntry{.id = id,
                                     .title = "\t",
                                     .type = "formal",
                                     .hours = 0.1,
                                     .date = when,
                                     .reflection = "",
                                     .evidence = "",
                                     .realm = std::nullopt,
                                     .fromApp = true});
    }
    state.skills.set("s\\1", SkillRating{.rating = std::numeric_limits<double>::quiet_NaN(),
                                         .attempts = 1,
                                         .correct = 0,
                                         .last = std::nullopt});
    state.badges.set("\u00e9", "2025-01-01T00:00:00.000");
    state.caseBest.set("case", -3);
    EXPECT_EQ(state.toJsonText(), state.toJson().dump());
    EXPECT_EQ(UserStateSnapshot(state).toJsonText(), state.toJson().dump());
}

} // namespace
} // namespace orvanta
