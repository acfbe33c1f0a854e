#include "core/data/user_state.h"

#include "core/data/json_reader.h"
#include "core/data/json_write.h"

#include <nlohmann/json.hpp>

namespace orvanta {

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

UserState UserState::fromJson(const Json& json) {
    const JsonObjectReader root(json, "");
    UserState state;
    state.profile = Profile::fromJson(root.object("profile"));
    state.xp = root.integer("xp");
    state.streak = StreakRecord::fromJson(root.object("streak"));

    const JsonObjectReader skillObject = root.object("skills");
    for (const auto& [id, value] : skillObject.value().items()) {
        state.skills.set(id,
                         SkillRating::fromJson(JsonObjectReader(value, skillObject.keyPath(id))));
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
