// The learner document as JSON text, written straight from the records rather
// than through a JSON tree: the tree costs an allocation per value, several
// times the writing itself on a large state.
#include "core/data/user_state_text.h"

#include "core/data/json_text_writer.h"

#include <array>

namespace orvanta {
namespace {

// A little more than the document's length, so the text is allocated once: a
// large document that outgrows its buffer is copied again at every doubling.
std::size_t estimatedLength(const UserState& state, std::size_t cardCount) {
    constexpr std::size_t kCardBytes = 200;
    constexpr std::size_t kEntryBytes = 250;
    constexpr std::size_t kResultBytes = 400;
    constexpr std::size_t kOtherBytes = 80;
    std::size_t length = 4096;
    // A card with its id comes to about 170 bytes.
    length += cardCount * kCardBytes;
    for (const CpdEntry& entry : state.cpd) {
        length +=
            entry.title.size() + entry.reflection.size() + entry.evidence.size() + kEntryBytes;
    }
    length += state.mocks.size() * kResultBytes;
    length +=
        (state.skills.size() + state.streak.activeDays.size() + state.streak.frozenDays.size() +
         state.lessonsDone.size() + state.badges.size() + state.caseBest.size()) *
        kOtherBytes;
    return length;
}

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

template <typename Range> void writeTexts(JsonTextWriter& out, const Range& items) {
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

void writeStreak(JsonTextWriter& out, const StreakRecord& streak) {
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

// The whole document; `cards` lists the cards in their order, `cardOf` gives
// the record of one item of it.
template <typename Cards, typename CardOf>
std::string encode(const UserState& state, const Cards& cards, CardOf cardOf) {
    std::string text;
    text.reserve(estimatedLength(state, cards.size()));
    JsonTextWriter out(text);
    out.beginObject();
    out.key("v");
    out.integer(UserState::kFormatVersion);
    out.key("profile");
    writeProfile(out, state.profile);
    out.key("xp");
    out.integer(state.xp);
    out.key("streak");
    writeStreak(out, state.streak);
    out.key("skills");
    out.beginObject();
    for (const auto& [id, rating] : state.skills) {
        out.key(id);
        writeSkill(out, rating);
    }
    out.endObject();
    out.key("cards");
    out.beginArray();
    for (const auto& item : cards) {
        writeCard(out, cardOf(item));
    }
    out.endArray();
    out.key("lessons");
    writeTexts(out, state.lessonsDone);
    out.key("cpd");
    out.beginArray();
    for (const CpdEntry& entry : state.cpd) {
        writeCpdEntry(out, entry);
    }
    out.endArray();
    out.key("mocks");
    out.beginArray();
    for (const MockResult& result : state.mocks) {
        writeMock(out, result);
    }
    out.endArray();
    out.key("badges");
    out.beginObject();
    for (const auto& [id, earned] : state.badges) {
        out.key(id);
        out.text(earned);
    }
    out.endObject();
    out.key("cases");
    out.beginObject();
    for (const auto& [id, score] : state.caseBest) {
        out.key(id);
        out.integer(score);
    }
    out.endObject();
    out.key("answered");
    out.integer(state.questionsAnswered);
    out.key("unlogged");
    out.integer(state.unloggedStudySeconds);
    out.endObject();
    return text;
}

} // namespace

std::string UserState::toJsonText() const {
    return encode(*this, cards, [](const auto& entry) -> const CardState& { return entry.second; });
}

UserStateSnapshot::UserStateSnapshot(const UserState& state)
    : _rest{.profile = state.profile,
            .xp = state.xp,
            .streak = state.streak,
            .skills = state.skills,
            .cards = {},
            .lessonsDone = state.lessonsDone,
            .cpd = state.cpd,
            .mocks = state.mocks,
            .badges = state.badges,
            .caseBest = state.caseBest,
            .questionsAnswered = state.questionsAnswered,
            .unloggedStudySeconds = state.unloggedStudySeconds} {
    _cards.reserve(state.cards.size());
    for (const auto& entry : state.cards) {
        _cards.push_back(entry.second);
    }
}

std::string UserStateSnapshot::toJsonText() const {
    return encode(_rest, _cards, [](const CardState& card) -> const CardState& { return card; });
}

} // namespace orvanta
