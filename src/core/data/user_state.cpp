#include "core/data/user_state.h"

#include "core/data/json_reader.h"
#include "core/data/json_text_writer.h"
#include "core/data/json_write.h"

#include <nlohmann/json.hpp>

#include <array>

namespace orvanta {
namespace {

constexpr std::int64_t kFormatVersion = 1;

// Text the document holds per card, used to size the output once.
constexpr std::size_t kBytesPerCard = 140;
constexpr std::size_t kBytesPerEntry = 600;

// DateTime::toString without its formatting machinery: the same text for the
// years 0 to 9999, which are the only ones a stored date can sensibly have.
void writeDateTime(JsonTextWriter& out, const DateTime& value) {
    const Date date = value.date();
    if (date.year < 0 || date.year > 9999) {
        out.text(value.toString());
        return;
    }
    const int micro = value.microsecond();
    const bool millisOnly = micro % 1000 == 0;
    std::array<char, 26> buffer{};
    char* at = buffer.data();
    const auto digits = [&at](int number, int count) {
        for (int i = count - 1; i >= 0; --i) {
            at[i] = static_cast<char>('0' + number % 10);
            number /= 10;
        }
        at += count;
    };
    digits(date.year, 4);
    *at++ = '-';
    digits(date.month, 2);
    *at++ = '-';
    digits(date.day, 2);
    *at++ = 'T';
    digits(value.hour(), 2);
    *at++ = ':';
    digits(value.minute(), 2);
    *at++ = ':';
    digits(value.second(), 2);
    *at++ = '.';
    if (millisOnly) {
        digits(micro / 1000, 3);
    } else {
        digits(micro, 6);
    }
    out.text(std::string_view(buffer.data(), static_cast<std::size_t>(at - buffer.data())));
}

void writeDateTime(JsonTextWriter& out, const std::optional<DateTime>& value) {
    if (value) {
        writeDateTime(out, *value);
    } else {
        out.null();
    }
}

template <typename Range>
void writeTexts(JsonTextWriter& out, const Range& items) {
    out.beginArray();
    for (const std::string& item : items) {
        out.text(item);
    }
    out.endArray();
}

void writeProfile(JsonTextWriter& out, const Profile& profile) {
    out.beginObject();
    out.key("name");
    out.text(profile.name);
    out.key("grade");
    out.text(name(profile.grade));
    out.key("since");
    writeDateTime(out, profile.memberSince);
    out.key("years");
    out.integer(profile.yearsExperience);
    out.key("renewal");
    out.integer(profile.renewalMonth);
    out.key("l7");
    out.boolean(profile.hasLevel7);
    out.key("passed");
    out.boolean(profile.assessmentPassed);
    out.key("chartered");
    out.boolean(profile.charteredConfirmed);
    out.key("onboarded");
    out.boolean(profile.onboarded);
    out.key("tracks");
    writeTexts(out, profile.studyTracks);
    out.endObject();
}

void writeStreak(JsonTextWriter& out, const StreakTracker& streak) {
    out.beginObject();
    out.key("mode");
    out.text(name(streak.mode));
    out.key("target");
    out.integer(streak.weeklyTarget);
    out.key("active");
    writeTexts(out, streak.activeDays);
    out.key("frozen");
    writeTexts(out, streak.frozenDays);
    out.key("freezes");
    out.integer(streak.freezes);
    out.key("grant");
    out.optionalText(streak.lastGrantWeek);
    out.key("best");
    out.integer(streak.best);
    out.endObject();
}

void writeSkill(JsonTextWriter& out, const SkillRating& rating) {
    out.beginObject();
    out.key("r");
    out.number(rating.rating);
    out.key("a");
    out.integer(rating.attempts);
    out.key("c");
    out.integer(rating.correct);
    out.key("last");
    writeDateTime(out, rating.last);
    out.endObject();
}

void writeCard(JsonTextWriter& out, const CardState& card) {
    out.beginObject();
    out.key("id");
    out.text(card.id);
    out.key("s");
    out.number(card.stability);
    out.key("d");
    out.number(card.difficulty);
    out.key("r");
    out.integer(card.reps);
    out.key("l");
    out.integer(card.lapses);
    out.key("due");
    writeDateTime(out, card.due);
    out.key("last");
    writeDateTime(out, card.last);
    out.endObject();
}

void writeCpdEntry(JsonTextWriter& out, const CpdEntry& entry) {
    out.beginObject();
    out.key("id");
    out.text(entry.id);
    out.key("title");
    out.text(entry.title);
    out.key("type");
    out.text(entry.type);
    out.key("hours");
    out.number(entry.hours);
    out.key("date");
    writeDateTime(out, entry.date);
    out.key("reflection");
    out.text(entry.reflection);
    out.key("evidence");
    out.text(entry.evidence);
    out.key("realm");
    out.optionalText(entry.realm);
    out.key("fromApp");
    out.boolean(entry.fromApp);
    out.endObject();
}

void writeMock(JsonTextWriter& out, const MockResult& result) {
    out.beginObject();
    out.key("date");
    writeDateTime(out, result.date);
    out.key("realms");
    writeTexts(out, result.realms);
    out.key("secs");
    out.integer(result.seconds);
    out.key("kind");
    out.text(name(result.kind));
    out.key("sections");
    out.beginArray();
    for (const SectionResult& section : result.sections) {
        out.beginObject();
        out.key("t");
        out.text(section.title);
        out.key("c");
        out.integer(section.correct);
        out.key("n");
        out.integer(section.total);
        out.key("pm");
        out.number(section.passMark);
        out.endObject();
    }
    out.endArray();
    out.endObject();
}

} // namespace

Json UserState::toJson() const {
    Json json = Json::object();
    json["v"] = kFormatVersion;
    json["profile"] = profile.toJson();
    json["xp"] = xp;
    json["streak"] = streak.toJson();

    Json skillObject = Json::object();
    for (const auto& [id, rating] : skills) {
        skillObject[id] = rating.toJson();
    }
    json["skills"] = std::move(skillObject);

    Json cardArray = Json::array();
    cardArray.get_ref<Json::array_t&>().reserve(cards.size());
    for (const auto& entry : cards) {
        cardArray.push_back(entry.second.toJson());
    }
    json["cards"] = std::move(cardArray);

    json["lessons"] = jsonwrite::texts(lessonsDone);

    Json cpdArray = Json::array();
    for (const CpdEntry& entry : cpd) {
        cpdArray.push_back(entry.toJson());
    }
    json["cpd"] = std::move(cpdArray);

    Json mockArray = Json::array();
    for (const MockResult& result : mocks) {
        mockArray.push_back(result.toJson());
    }
    json["mocks"] = std::move(mockArray);

    Json badgeObject = Json::object();
    for (const auto& [id, earned] : badges) {
        badgeObject[id] = earned;
    }
    json["badges"] = std::move(badgeObject);

    Json caseObject = Json::object();
    for (const auto& [id, score] : caseBest) {
        caseObject[id] = score;
    }
    json["cases"] = std::move(caseObject);

    json["answered"] = questionsAnswered;
    json["unlogged"] = unloggedStudySeconds;
    return json;
}

std::string UserState::toJsonText() const {
    std::string text;
    text.reserve(4096 + cards.size() * kBytesPerCard + (cpd.size() + mocks.size()) * kBytesPerEntry);
    JsonTextWriter out(text);
    out.beginObject();
    out.key("v");
    out.integer(kFormatVersion);
    out.key("profile");
    writeProfile(out, profile);
    out.key("xp");
    out.integer(xp);
    out.key("streak");
    writeStreak(out, streak);
    out.key("skills");
    out.beginObject();
    for (const auto& [id, rating] : skills) {
        out.key(id);
        writeSkill(out, rating);
    }
    out.endObject();
    out.key("cards");
    out.beginArray();
    for (const auto& entry : cards) {
        writeCard(out, entry.second);
    }
    out.endArray();
    out.key("lessons");
    writeTexts(out, lessonsDone);
    out.key("cpd");
    out.beginArray();
    for (const CpdEntry& entry : cpd) {
        writeCpdEntry(out, entry);
    }
    out.endArray();
    out.key("mocks");
    out.beginArray();
    for (const MockResult& result : mocks) {
        writeMock(out, result);
    }
    out.endArray();
    out.key("badges");
    out.beginObject();
    for (const auto& [id, earned] : badges) {
        out.key(id);
        out.text(earned);
    }
    out.endObject();
    out.key("cases");
    out.beginObject();
    for (const auto& [id, score] : caseBest) {
        out.key(id);
        out.integer(score);
    }
    out.endObject();
    out.key("answered");
    out.integer(questionsAnswered);
    out.key("unlogged");
    out.integer(unloggedStudySeconds);
    out.endObject();
    return text;
}

UserState UserState::fromJson(const Json& json) {
    const JsonObjectReader root(json, "");
    UserState state;
    state.profile = Profile::fromJson(root.object("profile"));
    state.xp = root.integer("xp");
    state.streak = StreakTracker::fromJson(root.object("streak"));

    const JsonObjectReader skillObject = root.object("skills");
    for (const auto& [id, value] : skillObject.value().items()) {
        state.skills.set(id, SkillRating::fromJson(JsonObjectReader(value, skillObject.keyPath(id))));
    }

    // A later card with the same id replaces the earlier one in its position.
    const JsonArrayReader cardArray = root.array("cards");
    state.cards.reserve(cardArray.size());
    for (std::size_t i = 0; i < cardArray.size(); ++i) {
        CardState card = CardState::fromJson(cardArray.object(i));
        std::string id = card.id;
        state.cards.set(std::move(id), std::move(card));
    }

    const JsonArrayReader lessons = root.array("lessons");
    for (std::size_t i = 0; i < lessons.size(); ++i) {
        state.lessonsDone.insert(lessons.text(i));
    }

    const JsonArrayReader cpdArray = root.array("cpd");
    state.cpd.reserve(cpdArray.size());
    for (std::size_t i = 0; i < cpdArray.size(); ++i) {
        state.cpd.push_back(CpdEntry::fromJson(cpdArray.object(i)));
    }

    const JsonArrayReader mockArray = root.array("mocks");
    state.mocks.reserve(mockArray.size());
    for (std::size_t i = 0; i < mockArray.size(); ++i) {
        state.mocks.push_back(MockResult::fromJson(mockArray.object(i)));
    }

    const JsonObjectReader badgeObject = root.object("badges");
    for (const auto& [id, value] : badgeObject.value().items()) {
        state.badges.set(id, jsonread::text(value, badgeObject.keyPath(id)));
    }

    if (const auto caseObject = root.optionalObject("cases")) {
        for (const auto& [id, value] : caseObject->value().items()) {
            state.caseBest.set(id, jsonread::integer(value, caseObject->keyPath(id)));
        }
    }

    state.questionsAnswered = root.integer("answered");
    state.unloggedStudySeconds = root.optionalInteger("unlogged").value_or(0);
    return state;
}

} // namespace orvanta
