#include "state_fixture.h"

#include <random>
#include <string>

namespace orvanta::bench {
namespace {

const DateTime kNow = DateTime::fromParts(Date{2026, 12, 15}, 9, 30);

// Every question of the content: core realms, then tracks.
std::vector<const Question*> contentQuestions(const ContentPack& content) {
    std::vector<const Question*> questions;
    for (const auto* realms : {&content.realms(), &content.tracks()}) {
        for (const Realm& realm : *realms) {
            for (const Question* question : realm.questions()) {
                questions.push_back(question);
            }
        }
    }
    return questions;
}

CpdEntry cpdEntry(int i, const DateTime& date) {
    // Real reflections run to a few sentences, some with typographic quotes.
    std::string reflection =
        "I attended a two-hour session on pricing strategy and compared the value-based approach "
        "with the cost-plus method we use at work. I will propose a small test on our premium "
        "range "
        "next quarter and measure the effect on margin and conversion before rolling it out.";
    if (i % 3 == 1) {
        reflection += " The speaker\u2019s point about \u201canchor\u201d prices changed how I "
                      "brief the team.";
    }
    return CpdEntry{.id = std::to_string(1'700'000'000'000'000LL + i * 7919) + "42",
                    .title = "Webinar on pricing strategy " + std::to_string(i),
                    .type = i % 3 == 0 ? "formal" : "informal",
                    .hours = 0.5 + (i % 6) * 0.5,
                    .date = date,
                    .reflection = std::move(reflection),
                    .evidence = i % 2 == 0 ? "Certificate in the shared drive" : "",
                    .realm = i % 4 == 0 ? std::optional<std::string>("commercial") : std::nullopt,
                    .fromApp = i % 5 == 0};
}

MockResult mockResult(int i, const DateTime& date) {
    return MockResult{
        .date = date,
        .realms = {"comms", "brand"},
        .seconds = 1500 + i,
        .kind = i % 3 == 0 ? MockKind::module : MockKind::chartered,
        .sections = {
            SectionResult{.title = "General", .correct = 6, .total = 8, .passMark = 0.7},
            SectionResult{
                .title = "Marketing & Communications", .correct = 4, .total = 5, .passMark = 0.7},
            SectionResult{
                .title = "Brand & Reputation", .correct = 3, .total = 5, .passMark = 0.7}}};
}

} // namespace

UserState freshState() {
    UserState state;
    state.profile.name = "Priya Shah";
    state.profile.grade = MembershipGrade::member;
    state.profile.memberSince = DateTime::fromParts(Date{2019, 5, 1});
    state.profile.renewalMonth = 5;
    state.profile.onboarded = true;
    state.profile.studyTracks.insert("impact");
    return state;
}

UserState realisticState(int cards, const ContentPack& content) {
    UserState state = freshState();
    if (cards <= 0) {
        return state;
    }
    std::mt19937 random(static_cast<unsigned>(cards));
    std::uniform_real_distribution<double> unit(0.0, 1.0);

    state.xp = 12'500 + cards;
    state.questionsAnswered = cards * 3;
    state.unloggedStudySeconds = 2400;

    const std::vector<const Question*> questions = contentQuestions(content);
    state.cards.reserve(static_cast<std::size_t>(cards));
    for (int i = 0; i < cards; ++i) {
        const auto index = static_cast<std::size_t>(i);
        const bool real = index < questions.size();
        const std::string skill =
            real ? questions[index]->skillId
                 : "realm" + std::to_string(i % 40) + ".skill" + std::to_string(i / 8 % 200);
        const std::string id = real ? questions[index]->id : skill + ".q" + std::to_string(i);
        const DateTime last = kNow.addDays(-static_cast<int>(unit(random) * 700));
        state.cards.set(id, CardState{.id = id,
                                      .stability = 0.5 + unit(random) * 200.0,
                                      .difficulty = 1.0 + unit(random) * 9.0,
                                      .reps = 1 + static_cast<int>(unit(random) * 12),
                                      .lapses = static_cast<int>(unit(random) * 3),
                                      .due = last.addDays(1 + static_cast<int>(unit(random) * 120)),
                                      .last = last});
        if (!state.skills.contains(skill)) {
            state.skills.set(skill,
                             SkillRating{.rating = unit(random) * 2.5,
                                         .attempts = 10 + static_cast<int>(unit(random) * 90),
                                         .correct = 5 + static_cast<int>(unit(random) * 40),
                                         .last = last});
        }
    }
    for (const Realm& realm : content.realms()) {
        for (const Skill& skill : realm.skills) {
            state.lessonsDone.insert(skill.id);
        }
    }
    for (int i = 0; i < 300; ++i) {
        state.cpd.push_back(cpdEntry(i, kNow.addDays(-i * 4)));
    }
    for (int i = 299; i >= 0; --i) {
        state.mocks.push_back(mockResult(i, kNow.addDays(-i * 2)));
    }
    for (int day = 364; day >= 0; --day) {
        if (day % 7 != 3) {
            state.streak.activeDays.insert(kNow.addDays(-day).date().key());
        }
    }
    state.streak.frozenDays.insert(kNow.addDays(-3).date().key());
    state.streak.best = 42;
    for (int i = 0; i < 12; ++i) {
        state.badges.set("badge_" + std::to_string(i), kNow.addDays(-i * 30).toString());
    }
    for (const CaseStudy& study : content.caseStudies()) {
        state.caseBest.set(study.id, static_cast<std::int64_t>(study.questions.size()));
    }
    return state;
}

Divergent divergentStates(int cards, const ContentPack& content) {
    Divergent states{.base = realisticState(cards, content), .local = {}, .remote = {}};
    states.local = states.base;
    states.remote = states.base;
    const DateTime later = kNow.addDays(1);
    // A tenth of the cards reviewed on each device, half of them on both.
    const auto edit = [&later](UserState& state, int from, int step, double stability) {
        int i = 0;
        for (auto& [id, card] : state.cards) {
            if (i % step == from) {
                card.reps += 1;
                card.stability = stability + i % 17;
                card.last = later;
                card.due = later.addDays(7);
            }
            ++i;
        }
    };
    edit(states.local, 0, 10, 30.0);
    edit(states.remote, 0, 20, 40.0);
    edit(states.remote, 5, 20, 50.0);
    // Cards only one side has seen.
    const auto addNew = [&later](UserState& state, const std::string& id, double stability,
                                 double difficulty, int dueDays) {
        state.cards.set(id, CardState{.id = id,
                                      .stability = stability,
                                      .difficulty = difficulty,
                                      .reps = 1,
                                      .lapses = 0,
                                      .due = later.addDays(dueDays),
                                      .last = later});
    };
    for (int i = 0; i < 20; ++i) {
        addNew(states.local, "local.new.q" + std::to_string(i), 2.0, 5.0, 2);
        addNew(states.remote, "remote.new.q" + std::to_string(i), 3.0, 4.0, 3);
    }
    for (int i = 0; i < 10; ++i) {
        states.local.cpd.push_back(cpdEntry(1000 + i, later));
        states.remote.cpd.push_back(cpdEntry(2000 + i, later));
        states.local.mocks.push_back(mockResult(1000 + i, later.addSeconds(i)));
        states.remote.mocks.push_back(mockResult(2000 + i, later.addSeconds(60 + i)));
    }
    states.local.xp += 300;
    states.remote.xp += 450;
    states.local.questionsAnswered += 120;
    states.remote.questionsAnswered += 80;
    states.local.streak.activeDays.insert(later.date().key());
    states.remote.streak.activeDays.insert(later.addDays(1).date().key());
    return states;
}

} // namespace orvanta::bench
