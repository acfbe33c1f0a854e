#include "state_fixture.h"

#include <random>
#include <string>

namespace orvanta::bench {

UserState realisticState(int cards) {
    std::mt19937 random(static_cast<unsigned>(cards));
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const DateTime now = DateTime::fromParts(Date{2026, 12, 15}, 9, 30);

    UserState state;
    state.profile.name = "Priya Shah";
    state.profile.grade = MembershipGrade::member;
    state.profile.memberSince = DateTime::fromParts(Date{2019, 5, 1});
    state.profile.renewalMonth = 5;
    state.profile.onboarded = true;
    state.profile.studyTracks.insert("impact");
    state.xp = 12'500 + cards;
    state.questionsAnswered = cards * 3;
    state.unloggedStudySeconds = 2400;

    state.cards.reserve(static_cast<std::size_t>(cards));
    for (int i = 0; i < cards; ++i) {
        const std::string skill = "realm" + std::to_string(i % 40) + ".skill" + std::to_string(i / 8 % 200);
        const std::string id = skill + ".q" + std::to_string(i);
        const DateTime last = now.addDays(-static_cast<int>(unit(random) * 700));
        state.cards.set(id, CardState{.id = id,
                                      .stability = 0.5 + unit(random) * 200.0,
                                      .difficulty = 1.0 + unit(random) * 9.0,
                                      .reps = 1 + static_cast<int>(unit(random) * 12),
                                      .lapses = static_cast<int>(unit(random) * 3),
                                      .due = last.addDays(1 + static_cast<int>(unit(random) * 120)),
                                      .last = last});
        if (i % 8 == 0) {
            state.skills.set(skill, SkillRating{.rating = unit(random) * 2.5,
                                                .attempts = 10 + static_cast<int>(unit(random) * 90),
                                                .correct = 5 + static_cast<int>(unit(random) * 40),
                                                .last = last});
        }
    }

    const std::string reflection =
        "I attended a two-hour session on pricing strategy and compared the value-based approach "
        "with the cost-plus method we use at work. I will propose a small test on our premium range "
        "next quarter and measure the effect on margin and conversion before rolling it out.";
    for (int i = 0; i < 300; ++i) {
        state.cpd.push_back(CpdEntry{.id = std::to_string(1'700'000'000'000'000LL + i * 7919) + "42",
                                     .title = "Webinar on pricing strategy " + std::to_string(i),
                                     .type = i % 3 == 0 ? "formal" : "informal",
                                     .hours = 0.5 + (i % 6) * 0.5,
                                     .date = now.addDays(-i * 4),
                                     .reflection = reflection,
                                     .evidence = i % 2 == 0 ? "Certificate in the shared drive" : "",
                                     .realm = i % 4 == 0 ? std::optional<std::string>("commercial")
                                                         : std::nullopt,
                                     .fromApp = i % 5 == 0});
    }
    for (int i = 0; i < 300; ++i) {
        state.mocks.push_back(MockResult{
            .date = now.addDays(-i * 2),
            .realms = {"comms", "brand"},
            .seconds = 1500 + i,
            .kind = i % 3 == 0 ? MockKind::module : MockKind::chartered,
            .sections = {SectionResult{.title = "General", .correct = 6, .total = 8, .passMark = 0.7},
                         SectionResult{.title = "Marketing & Communications", .correct = 4, .total = 5, .passMark = 0.7},
                         SectionResult{.title = "Brand & Reputation", .correct = 3, .total = 5, .passMark = 0.7}}});
    }
    for (int day = 0; day < 365; ++day) {
        if (day % 7 != 3) {
            state.streak.activeDays.insert(now.addDays(-day).date().key());
        }
    }
    state.streak.best = 42;
    for (int i = 0; i < 12; ++i) {
        state.badges.set("badge_" + std::to_string(i), now.addDays(-i * 30).toString());
    }
    return state;
}

} // namespace orvanta::bench
