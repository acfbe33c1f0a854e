#include "core/domain/assessment.h"

#include "core/data/date_time.h"
#include "support/core/test_time.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>

namespace orvanta {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::UnorderedElementsAreArray;

// A realm "<id>" named "Realm <id>" with `count` questions "<id>.q<n>" spread
// over two skills, each with option 1 correct.
Question question(std::string id, std::int64_t answer) {
    Question result;
    result.id = std::move(id);
    result.options = {"a", "b", "c", "d"};
    result.answer = answer;
    return result;
}

Realm realmWith(const std::string& id, int count) {
    Realm realm;
    realm.id = id;
    realm.name = "Realm " + id;
    for (const char* suffix : {".s1", ".s2"}) {
        Skill skill;
        skill.id = id + suffix;
        skill.realmId = id;
        realm.skills.push_back(std::move(skill));
    }
    for (int n = 0; n < count; ++n) {
        Skill& skill = realm.skills[static_cast<std::size_t>(n % 2)];
        skill.questions.push_back(question(id + ".q" + std::to_string(n), 1));
        skill.questions.back().skillId = skill.id;
    }
    return realm;
}

std::vector<Realm> realmsWith(const std::vector<std::pair<std::string, int>>& sizes) {
    std::vector<Realm> realms;
    for (const auto& [id, count] : sizes) {
        realms.push_back(realmWith(id, count));
    }
    return realms;
}

ContentPack eightRealms(std::vector<Realm> tracks = {}) {
    return ContentPack(realmsWith({{"r1", 12},
                                   {"r2", 12},
                                   {"r3", 12},
                                   {"r4", 12},
                                   {"r5", 12},
                                   {"r6", 12},
                                   {"r7", 12},
                                   {"r8", 12}}),
                       std::move(tracks), {});
}

std::string realmOf(const Question& question) {
    return question.id.substr(0, question.id.find('.'));
}

std::vector<std::string> realmsOf(const MockSection& section) {
    std::vector<std::string> result;
    for (const Question& q : section.questions) {
        result.push_back(realmOf(q));
    }
    return result;
}

std::map<std::string, int> countByRealm(const MockSection& section) {
    std::map<std::string, int> counts;
    for (const Question& q : section.questions) {
        ++counts[realmOf(q)];
    }
    return counts;
}

bool allIdsDistinct(const MockExam& exam) {
    std::set<std::string> ids;
    for (const Question& q : exam.allQuestions()) {
        if (!ids.insert(q.id).second) {
            return false;
        }
    }
    return true;
}

// Every build is checked over several seeds: the rules hold whatever the shuffle.
class AssessmentSeeds : public testing::TestWithParam<unsigned> {
protected:
    std::mt19937 random{GetParam()};
};

TEST_P(AssessmentSeeds, TwoChosenRealmsGiveSectionsOfEightFiveAndFive) {
    const ContentPack pack = eightRealms();
    const MockExam exam = assessment::buildMock(pack, {"r3", "r6"}, {}, random);

    ASSERT_EQ(exam.sections.size(), 3u);
    EXPECT_EQ(exam.sections[0].title, "General marketing knowledge");
    EXPECT_EQ(exam.sections[1].title, "Realm r3");
    EXPECT_EQ(exam.sections[2].title, "Realm r6");
    EXPECT_EQ(exam.sections[0].questions.size(), 8u);
    EXPECT_THAT(realmsOf(exam.sections[1]), Each(std::string("r3")));
    EXPECT_THAT(realmsOf(exam.sections[2]), Each(std::string("r6")));
    EXPECT_EQ(exam.allQuestions().size(), static_cast<std::size_t>(assessment::kMockQuestionCount));
    EXPECT_TRUE(allIdsDistinct(exam));
    // One pass over eight realms: one question from each.
    EXPECT_THAT(realmsOf(exam.sections[0]),
                UnorderedElementsAreArray({"r1", "r2", "r3", "r4", "r5", "r6", "r7", "r8"}));
}

TEST_P(AssessmentSeeds, SmallChosenRealmGivesAShortSectionAndNothingToTheGeneral) {
    std::vector<Realm> realms = realmsWith(
        {{"r1", 12}, {"r2", 12}, {"r3", 3}, {"r4", 12}, {"r5", 12}, {"r6", 12}, {"r7", 12}});
    const ContentPack pack(std::move(realms), {}, {});
    const MockExam exam = assessment::buildMock(pack, {"r3", "r1"}, {}, random);

    EXPECT_EQ(exam.sections[1].questions.size(), 3u);
    EXPECT_EQ(countByRealm(exam.sections[0]).count("r3"), 0u);
    EXPECT_EQ(exam.sections[0].questions.size(), 8u);
    EXPECT_TRUE(allIdsDistinct(exam));
}

TEST_P(AssessmentSeeds, SameRealmChosenTwiceGivesTwoSectionsOfDifferentQuestions) {
    const ContentPack pack = eightRealms();
    const MockExam exam = assessment::buildMock(pack, {"r2", "r2"}, {}, random);
    EXPECT_EQ(exam.sections[1].questions.size(), 5u);
    EXPECT_EQ(exam.sections[2].questions.size(), 5u);
    EXPECT_TRUE(allIdsDistinct(exam));
}

TEST_P(AssessmentSeeds, UnseenQuestionsComeFirst) {
    // r1 has 5 unseen of 12, r2 only 2 unseen.
    const ContentPack pack = eightRealms();
    OrderedSet seen;
    for (int n = 5; n < 12; ++n) {
        seen.insert("r1.q" + std::to_string(n));
    }
    for (int n = 2; n < 12; ++n) {
        seen.insert("r2.q" + std::to_string(n));
    }
    const MockExam exam = assessment::buildMock(pack, {"r1", "r2"}, seen, random);

    std::vector<std::string> r1;
    for (const Question& q : exam.sections[1].questions) {
        r1.push_back(q.id);
    }
    EXPECT_THAT(r1, UnorderedElementsAreArray({"r1.q0", "r1.q1", "r1.q2", "r1.q3", "r1.q4"}));
    const std::vector<Question>& r2 = exam.sections[2].questions;
    ASSERT_EQ(r2.size(), 5u);
    EXPECT_THAT((std::vector<std::string>{r2[0].id, r2[1].id}),
                UnorderedElementsAreArray({"r2.q0", "r2.q1"}));
    for (std::size_t i = 2; i < r2.size(); ++i) {
        EXPECT_TRUE(seen.contains(r2[i].id));
    }
    // The general section still takes one from each realm; r1 and r2 have only
    // seen questions left.
    for (const Question& q : exam.sections[0].questions) {
        EXPECT_EQ(seen.contains(q.id), realmOf(q) == "r1" || realmOf(q) == "r2") << q.id;
    }
}

TEST_P(AssessmentSeeds, ThreeCoreRealmsFillTheGeneralSectionInPasses) {
    const ContentPack pack(realmsWith({{"r1", 20}, {"r2", 20}, {"r3", 20}}), {}, {});
    const MockExam exam = assessment::buildMock(pack, {}, {}, random);
    ASSERT_EQ(exam.sections.size(), 1u);
    EXPECT_EQ(countByRealm(exam.sections[0]),
              (std::map<std::string, int>{{"r1", 3}, {"r2", 3}, {"r3", 2}}));
}

TEST_P(AssessmentSeeds, ShortPoolsAreSkippedInLaterPasses) {
    // r2 runs out after one question; passes go on over the others.
    const ContentPack pack(realmsWith({{"r1", 1}, {"r2", 1}, {"r3", 20}}), {}, {});
    const MockExam exam = assessment::buildMock(pack, {}, {}, random);
    EXPECT_EQ(countByRealm(exam.sections[0]),
              (std::map<std::string, int>{{"r1", 1}, {"r2", 1}, {"r3", 6}}));
}

TEST_P(AssessmentSeeds, TracksCanBeChosenButNeverFillTheGeneralSection) {
    const ContentPack pack = eightRealms({realmWith("t1", 30)});
    const MockExam exam = assessment::buildMock(pack, {"t1", "r1"}, {}, random);
    EXPECT_EQ(exam.sections[1].title, "Realm t1");
    EXPECT_EQ(exam.sections[1].questions.size(), 5u);
    EXPECT_EQ(countByRealm(exam.sections[0]).count("t1"), 0u);
}

TEST_P(AssessmentSeeds, ModuleExamAsksEveryQuestionOfTheRealm) {
    const Realm realm = realmWith("m", 24);
    const MockExam exam = assessment::buildModuleMock(realm, random);
    ASSERT_EQ(exam.sections.size(), 1u);
    EXPECT_EQ(exam.sections[0].title, "Realm m");
    EXPECT_THAT(exam.allQuestions(), UnorderedElementsAreArray([&] {
                    std::vector<Question> all;
                    for (const Question* q : realm.questions()) {
                        all.push_back(*q);
                    }
                    return all;
                }()));
    EXPECT_EQ(assessment::moduleMockMinutes(exam), 48);
}

TEST_P(AssessmentSeeds, ModuleExamDrawsAsManyDistinctQuestionsAsTheModuleSays) {
    Realm realm = realmWith("m", 24);
    realm.module = ModuleInfo{.level = 4,
                              .credits = 10,
                              .examQuestions = 10,
                              .examMinutes = 20,
                              .outline = {},
                              .mandatory = false};
    const MockExam exam = assessment::buildModuleMock(realm, random);
    const std::vector<Question> asked = exam.allQuestions();
    ASSERT_EQ(asked.size(), 10u);
    std::set<std::string> ids;
    for (const Question& question : asked) {
        EXPECT_EQ(question.skillId.rfind("m.", 0), 0u) << question.id;
        ids.insert(question.id);
    }
    EXPECT_EQ(ids.size(), 10u);
    EXPECT_EQ(assessment::moduleMockMinutes(exam), 20);

    // A figure above the bank asks the whole bank.
    realm.module->examQuestions = 40;
    EXPECT_EQ(assessment::buildModuleMock(realm, random).allQuestions().size(), 24u);
}

INSTANTIATE_TEST_SUITE_P(Seeds, AssessmentSeeds, testing::Values(1u, 7u, 42u, 2024u, 99991u));

TEST(Assessment, BuildsDrawFromTheSystemSeededGeneratorWhenNoneIsGiven) {
    const ContentPack pack = eightRealms();
    const MockExam exam = assessment::buildMock(pack, {"r1", "r2"}, {});
    EXPECT_EQ(exam.allQuestions().size(), 18u);
    EXPECT_EQ(assessment::buildModuleMock(pack.realms()[0]).allQuestions().size(), 12u);
}

TEST(Assessment, ScoringComparesTheChosenOptionIndexAndCountsUnansweredAsWrong) {
    MockExam exam;
    exam.sections.push_back(
        MockSection{.title = "General marketing knowledge",
                    .questions = {question("g1", 0), question("g2", 2), question("g3", 1)}});
    exam.sections.push_back(MockSection{.title = "Realm r1", .questions = {question("a1", 3)}});
    OrderedMap<std::int64_t> chosen;
    chosen.set("g1", 0);
    chosen.set("g2", 1);
    chosen.set("a1", 3);
    const DateTime finished = test::at(2025, 6, 2, 10, 15);

    const MockResult result = assessment::scoreMock(exam, chosen, finished, MockKind::chartered,
                                                    {"r1", "r4"}, 1'234, assessment::kMockPassMark);

    EXPECT_EQ(result.date, finished);
    EXPECT_EQ(result.kind, MockKind::chartered);
    EXPECT_THAT(result.realms, ElementsAre("r1", "r4"));
    EXPECT_EQ(result.seconds, 1'234);
    EXPECT_THAT(
        result.sections,
        ElementsAre(
            SectionResult{
                .title = "General marketing knowledge", .correct = 1, .total = 3, .passMark = 0.7},
            SectionResult{.title = "Realm r1", .correct = 1, .total = 1, .passMark = 0.7}));
    EXPECT_EQ(assessment::correct(result), 2);
    EXPECT_EQ(assessment::total(result), 4);
    EXPECT_DOUBLE_EQ(assessment::score(result), 0.5);
    EXPECT_FALSE(assessment::passed(result));
}

TEST(Assessment, SectionPassesAtItsPassMark) {
    const auto section = [](std::int64_t correct, std::int64_t total, double passMark) {
        return SectionResult{
            .title = "S", .correct = correct, .total = total, .passMark = passMark};
    };
    EXPECT_TRUE(assessment::passed(section(7, 10, 0.7)));
    EXPECT_FALSE(assessment::passed(section(6, 10, 0.7)));
    EXPECT_TRUE(assessment::passed(section(6, 10, 0.6)));
    EXPECT_FALSE(assessment::passed(section(0, 0, 0.6)));
    EXPECT_TRUE(assessment::passed(section(14, 20, 0.7)));
}

TEST(Assessment, ResultPassesOnlyWhenEverySectionPasses) {
    MockResult result;
    result.sections = {SectionResult{.title = "G", .correct = 8, .total = 8, .passMark = 0.7},
                       SectionResult{.title = "A", .correct = 5, .total = 5, .passMark = 0.7},
                       SectionResult{.title = "B", .correct = 3, .total = 5, .passMark = 0.7}};
    EXPECT_DOUBLE_EQ(assessment::score(result), 16.0 / 18.0);
    EXPECT_FALSE(assessment::passed(result));
    result.sections[2].correct = 4;
    EXPECT_TRUE(assessment::passed(result));
    EXPECT_EQ(assessment::score(MockResult{}), 0);
}

TEST(Assessment, GradeBands) {
    EXPECT_EQ(assessment::gradeBand(13.0 / 18.0), "Merit");
    EXPECT_EQ(assessment::gradeBand(0.8), "Distinction");
    EXPECT_EQ(assessment::gradeBand(1.0), "Distinction");
    EXPECT_EQ(assessment::gradeBand(0.7), "Merit");
    EXPECT_EQ(assessment::gradeBand(0.6), "Pass");
    EXPECT_EQ(assessment::gradeBand(0.5999), "Fail");
    EXPECT_EQ(assessment::gradeBand(0), "Fail");
}

} // namespace
} // namespace orvanta
