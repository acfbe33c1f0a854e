
#include "core/domain/streak_tracker.h"
#include "support/core/content_builder.h"
#include "support/core/state_rig.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace orvanta {
namespace {

using namespace std::chrono_literals;
using test::at;
using test::ContentBuilder;
using test::StateRig;
using testing::ElementsAre;
using testing::IsEmpty;

ContentPack smallContent() {
    return ContentBuilder().realm("a").skill("a.s", 3).build();
}

CpdEntry entry(const std::string& id, const std::string& type, double hours, DateTime date,
               std::string evidence = {}) {
    return CpdEntry{.id = id,
                    .title = "Activity " + id,
                    .type = type,
                    .hours = hours,
                    .date = date,
                    .reflection = "What I learnt and how I will use it in my role next month.",
                    .evidence = std::move(evidence),
                    .realm = std::nullopt,
                    .fromApp = false};
}

std::vector<std::string> badgeNames(const Reward& reward) {
    std::vector<std::string> names;
    for (const BadgeDef& badge : reward.badges) {
        names.push_back(badge.name);
    }
    return names;
}

TEST(CpdLog, ExportIsTheYearsRecordOldestFirst) {
    UserState stored;
    stored.profile.name = "Priya Shah";
    stored.profile.grade = MembershipGrade::member;
    StateRig h(smallContent(), stored);

    CpdEntry audit = entry("1", "informal", 2.25, at(2026, 4, 1, 10));
    audit.title = "Brand audit";
    audit.reflection = "Read the audit.  ";
    CpdEntry webinar = entry("2", "formal", 1.5, at(2026, 3, 3), " certificate.pdf");
    webinar.title = "Pricing webinar";
    webinar.reflection = "Learnt value pricing.";
    CpdEntry earlier = entry("3", "formal", 2, at(2025, 12, 10), "cert");
    CpdEntry mystery = entry("4", "unknownType", 1, at(2026, 3, 3, 14), "  \t");
    mystery.title = "Mystery";
    mystery.reflection = "No idea.";
    for (const CpdEntry& e : {audit, webinar, earlier, mystery}) {
        h->addCpdEntry(e);
    }

    // Unevidenced training does not count; an unknown type shows as the first type.
    EXPECT_EQ(h->exportCpd(h->currentCpdYear()), "CPD record: Jan 2026 \u2013 Dec 2026\n"
                                                 "Name: Priya Shah   Grade: Member (MCIM)\n"
                                                 "Counted hours: 3.8 of 35   (logged 4.8)\n"
                                                 "Submission deadline: 31/1/2027\n"
                                                 "\n"
                                                 "3/3/2026 | Training | 1.5 hrs | Pricing webinar\n"
                                                 "Reflection: Learnt value pricing.\n"
                                                 "Evidence:  certificate.pdf\n"
                                                 "\n"
                                                 "3/3/2026 | Training | 1 hrs | Mystery\n"
                                                 "Reflection: No idea.\n"
                                                 "\n"
                                                 "1/4/2026 | Reading | 2.3 hrs | Brand audit\n"
                                                 "Reflection: Read the audit.  \n"
                                                 "\n");
}

TEST(CpdLog, ExportOfAYearWithoutEntriesIsTheHeaderAlone) {
    StateRig h(smallContent());
    const CpdYear twoBefore = h->loggableYears().at(2);
    EXPECT_EQ(h->exportCpd(twoBefore), "CPD record: Jan 2024 \u2013 Dec 2024\n"
                                       "Name:    Grade: Not a CIM member yet\n"
                                       "Counted hours: 0 of 35   (logged 0)\n"
                                       "Submission deadline: 31/1/2025\n"
                                       "\n");
}

TEST(CpdLog, EntryEarnsThirtyFiveXpWithEvidenceAndTwentyFiveWithBlankEvidence) {
    StateRig h(smallContent());
    const Reward blank = h->addCpdEntry(entry("1", "informal", 1, h.clock.now(), " \n "));
    EXPECT_EQ(blank.xp, 25);
    EXPECT_THAT(badgeNames(blank), ElementsAre("Reflective Practitioner"));
    EXPECT_EQ(h->addCpdEntry(entry("2", "informal", 1, h.clock.now(), "notes.pdf")).xp, 35);
    EXPECT_EQ(h->stats().evidencedEntries, 1);
    EXPECT_EQ(h.state().xp, 60);
}

TEST(CpdLog, EntryMadeFromAppStudyTimeTakesItsHoursOffTheUnloggedTime) {
    struct Case {
        bool fromApp;
        double hours;
        std::int64_t before, after;
    };
    for (const Case& c : {Case{true, 0.5, 1200, 0}, Case{true, 0.5, 3000, 1200},
                          Case{true, 0.0003, 10, 9}, Case{false, 0.5, 3000, 3000}}) {
        SCOPED_TRACE(testing::Message() << c.hours << " hours from " << c.before);
        UserState stored;
        stored.unloggedStudySeconds = c.before;
        StateRig h(smallContent(), stored);
        CpdEntry e = entry("1", "informal", c.hours, h.clock.now());
        e.fromApp = c.fromApp;
        h->addCpdEntry(e);
        EXPECT_EQ(h.state().unloggedStudySeconds, c.after);
    }
}

TEST(CpdLog, EntryInAnEarlierYearIsStudyTodayButCountsInItsOwnYear) {
    StateRig h(smallContent());
    const CpdYear previous = h->loggableYears().at(1);
    const Reward reward = h->addCpdEntry(entry("1", "informal", 3, previous.start.addDays(20)));
    EXPECT_THAT(badgeNames(reward), ElementsAre("Reflective Practitioner"));
    EXPECT_TRUE(streak::isActive(h.state().streak, h.clock.now()));
    EXPECT_EQ(h->cpdSummary().loggedHours(), 0);
    EXPECT_EQ(h->cpdSummary(previous).loggedHours(), 3);
}

TEST(CpdLog, CpdEntryCrossingARankNamesThePromotion) {
    UserState stored;
    stored.xp = 190;
    StateRig h(smallContent(), stored);
    const Reward reward = h->addCpdEntry(entry("1", "informal", 1, h.clock.now()));
    EXPECT_EQ(h.state().xp, 215);
    ASSERT_TRUE(reward.promotion);
    EXPECT_EQ(reward.promotion->name, "Marketing Assistant");
}

TEST(CpdLog, EditEarnsNothingAndRecordsNoStudyDayButKeepsBadgesItEarns) {
    // Four evidenced entries and one without, one of them made from app study time.
    UserState stored;
    const DateTime day = StateRig::defaultStart().addDays(-1);
    for (int i = 1; i <= 4; ++i) {
        stored.cpd.push_back(entry(std::to_string(i), "informal", 1, day, "file"));
    }
    CpdEntry bare = entry("5", "informal", 1, day);
    bare.fromApp = true;
    stored.cpd.push_back(bare);
    stored.unloggedStudySeconds = 1000;
    stored.xp = 100;
    stored.badges.set("first_reflection", day.toString());
    StateRig h(smallContent(), stored);

    CpdEntry edited = bare;
    edited.evidence = "receipt.pdf";
    edited.hours = 0.1;
    h->updateCpdEntry(edited);

    EXPECT_EQ(h.state().cpd.at(4), edited) << "replaced in place";
    EXPECT_EQ(h.state().cpd.size(), 5u);
    EXPECT_TRUE(h.state().badges.contains("evidence"));
    EXPECT_EQ(*h.state().badges.find("evidence"), h.clock.now().toString());
    EXPECT_EQ(h.state().xp, 100);
    EXPECT_EQ(h.state().unloggedStudySeconds, 1000);
    EXPECT_FALSE(streak::isActive(h.state().streak, h.clock.now()));

    h->updateCpdEntry(entry("no such id", "informal", 9, day));
    EXPECT_EQ(h.state().cpd.size(), 5u);
}

TEST(CpdLog, DeleteRemovesEveryEntryWithTheIdAndTakesNothingBack) {
    StateRig h(smallContent());
    CpdEntry e = entry("1", "informal", 0.5, h.clock.now());
    e.fromApp = true;
    h->addCpdEntry(e);
    const std::int64_t xp = h.state().xp;
    UserState withDuplicate = h.state();

    h->deleteCpdEntry("1");
    EXPECT_THAT(h.state().cpd, IsEmpty());
    EXPECT_EQ(h.state().xp, xp);
    EXPECT_TRUE(h.state().badges.contains("first_reflection"));
    EXPECT_EQ(h.state().unloggedStudySeconds, 0);

    withDuplicate.cpd.push_back(entry("2", "informal", 1, h.clock.now()));
    withDuplicate.cpd.push_back(withDuplicate.cpd.front());
    StateRig twice(smallContent(), withDuplicate);
    twice->deleteCpdEntry("1");
    ASSERT_EQ(twice.state().cpd.size(), 1u);
    EXPECT_EQ(twice.state().cpd.front().id, "2");
}

TEST(CpdLog, DaysToDeadlineDropsThePartDay) {
    struct Case {
        DateTime now;
        std::int64_t renewalMonth, days;
    };
    for (const Case& c :
         {Case{at(2026, 1, 1, 10), 1, 395}, Case{at(2026, 12, 31, 23, 59, 59), 1, 31},
          // Across the spring clock change: 59 days and 13:59:59 of real time.
          Case{at(2026, 3, 2, 9), 4, 59}}) {
        UserState stored;
        stored.profile.renewalMonth = c.renewalMonth;
        StateRig h(smallContent(), stored, c.now);
        EXPECT_EQ(h->daysToDeadline(), c.days) << c.now.toString();
    }
}

TEST(CpdLog, LoggableYearsAreThisYearAndTheTwoBefore) {
    UserState stored;
    stored.profile.renewalMonth = 4;
    StateRig h(smallContent(), stored);
    std::vector<std::string> labels;
    for (const CpdYear& year : h->loggableYears()) {
        labels.push_back(year.label());
    }
    EXPECT_THAT(labels, ElementsAre("Apr 2025 \u2013 Mar 2026", "Apr 2024 \u2013 Mar 2025",
                                    "Apr 2023 \u2013 Mar 2024"));
    EXPECT_EQ(h->currentCpdYear().start, at(2025, 4, 1));
}

TEST(Progress, RankViewsFollowTheXpTotal) {
    UserState stored;
    stored.xp = 250;
    StateRig h(smallContent(), stored);
    EXPECT_EQ(h->rank().name, "Marketing Assistant");
    EXPECT_EQ(h->nextRank()->name, "Marketing Executive");
    EXPECT_DOUBLE_EQ(h->rankProgressValue(), 50.0 / 400.0);

    stored.xp = 14000;
    StateRig top(smallContent(), stored);
    EXPECT_EQ(top->rank().name, "Chief Marketing Officer");
    EXPECT_EQ(top->nextRank(), std::nullopt);
    EXPECT_EQ(top->rankProgressValue(), 1.0);
}

TEST(Progress, StreakModeChangeKeepsTheDays) {
    StateRig h(smallContent());
    h->completeLesson("a.s", 1min);
    const std::int64_t best = h.state().streak.best;

    h->setStreakMode(StreakMode::weekly, 5);

    EXPECT_EQ(h.state().streak.mode, StreakMode::weekly);
    EXPECT_EQ(h.state().streak.weeklyTarget, 5);
    EXPECT_EQ(h.state().streak.best, best);
    EXPECT_EQ(h->streak(), 0) << "one day is short of a five-day week";
}

TEST(Progress, EligibilityReadsTheProfileAndTheCompleteCpdYears) {
    UserState stored;
    stored.profile.grade = MembershipGrade::member;
    stored.profile.assessmentPassed = true;
    // 2025 complete: 35 hours of reading, each with a full reflection.
    for (int i = 0; i < 7; ++i) {
        stored.cpd.push_back(entry(std::to_string(i), "informal", 5, at(2025, 6, 1 + i)));
    }
    StateRig h(smallContent(), stored);

    EXPECT_EQ(h->cpdYearsComplete(), 1);
    const Eligibility result = h->eligibility();
    ASSERT_EQ(result.steps.size(), 3u);
    EXPECT_EQ(result.steps[0].status, StepStatus::done);
    EXPECT_EQ(result.steps[1].status, StepStatus::inProgress);
    EXPECT_EQ(result.steps[2].status, StepStatus::done);
}

TEST(Progress, LastChapterLooksOnlyAtCapabilityAreasNotTracks) {
    StateRig h(
        ContentBuilder().realm("a").skill("a.s", 12, {3}).track("t").skill("t.s", 4).build());
    h->completeLesson("a.s", 1min);
    for (const Question& question : h.content()->skill("a.s")->questions) {
        h->answer(question, 0, 3s);
    }
    ASSERT_GE(h->realmReadiness("a"), 0.6);

    const std::vector<Chapter> chapters = h->chapters();
    ASSERT_EQ(chapters.size(), 4u);
    EXPECT_TRUE(chapters[3].missions[0].done) << "a lesson in every area";
    EXPECT_TRUE(chapters[3].missions[1].done) << "60% readiness in every area";
    EXPECT_EQ(h->activeChapter(), 0u) << "not onboarded yet";
}

} // namespace
} // namespace orvanta
