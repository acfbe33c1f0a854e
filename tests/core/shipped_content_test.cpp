#include "core/data/asset_files.h"
#include "core/data/content_pack.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <iterator>
#include <set>
#include <sstream>

namespace orvanta {
namespace {

// The content that ships with the app, read the way the app reads it.
const ContentPack& shipped() {
    static const ContentPack pack =
        ContentPack::load(assetFolderReader(std::filesystem::path(ORVANTA_ASSETS).parent_path()));
    return pack;
}

TEST(ShippedContent, LoadsWithEightCoreRealmsOfThirtySixSkills) {
    EXPECT_EQ(shipped().realms().size(), 8u);
    EXPECT_EQ(shipped().coreSkills().size(), 36u);
}

TEST(ShippedContent, EverySkillHasALessonAndEnoughEasierQuestions) {
    for (const std::vector<Realm>* group : {&shipped().realms(), &shipped().tracks()}) {
        for (const Realm& realm : *group) {
            for (const Skill& skill : realm.skills) {
                SCOPED_TRACE(skill.id);
                EXPECT_FALSE(skill.lesson.title.empty());
                EXPECT_FALSE(skill.lesson.body.empty());
                EXPECT_FALSE(skill.lesson.keyPoints.empty());
                EXPECT_GE(skill.questions.size(), 8u);
                const auto easier = std::count_if(
                    skill.questions.begin(), skill.questions.end(),
                    [](const Question& q) { return q.difficulty == 1 || q.difficulty == 2; });
                EXPECT_GE(easier, 3);
            }
        }
    }
}

std::ptrdiff_t wordCount(const std::string& text) {
    std::istringstream in(text);
    return std::distance(std::istream_iterator<std::string>(in),
                         std::istream_iterator<std::string>());
}

// A track lesson's stated reading time matches its length at about 200 words a minute.
TEST(ShippedContent, TrackLessonsStateAnHonestReadingTime) {
    for (const Realm& track : shipped().tracks()) {
        for (const Skill& skill : track.skills) {
            const Lesson& lesson = skill.lesson;
            std::ptrdiff_t words = wordCount(lesson.title) + wordCount(lesson.example);
            for (const std::string& text : lesson.body) {
                words += wordCount(text);
            }
            for (const std::string& text : lesson.keyPoints) {
                words += wordCount(text);
            }
            EXPECT_NEAR(static_cast<double>(lesson.minutes), static_cast<double>(words) / 200.0,
                        1.0)
                << skill.id << " has " << words << " words";
        }
    }
}

TEST(ShippedContent, TracksCarryModulesWithOneMandatoryImpactModule) {
    const std::vector<Realm>& tracks = shipped().tracks();
    EXPECT_GE(tracks.size(), 4u);
    EXPECT_LE(tracks.size(), 5u);
    int mandatory = 0;
    for (const Realm& track : tracks) {
        SCOPED_TRACE(track.id);
        ASSERT_TRUE(track.module.has_value());
        EXPECT_GE(track.questions().size(), 60u);
        if (track.module->mandatory) {
            ++mandatory;
            EXPECT_EQ(track.name, "Marketing Impact");
            EXPECT_EQ(track.module->credits, 20);
        }
    }
    EXPECT_EQ(mandatory, 1);
}

// Every study track has at least one case study of its own.
TEST(ShippedContent, EveryTrackHasACaseStudy) {
    for (const Realm& track : shipped().tracks()) {
        EXPECT_FALSE(shipped().casesFor(track.id).empty()) << track.id;
    }
}

TEST(ShippedContent, CaseStudiesAskFourToSixQuestionsOnKnownSkills) {
    EXPECT_GE(shipped().caseStudies().size(), 10u);
    for (const CaseStudy& study : shipped().caseStudies()) {
        SCOPED_TRACE(study.id);
        EXPECT_GE(study.questions.size(), 4u);
        EXPECT_LE(study.questions.size(), 6u);
        for (const Question& q : study.questions) {
            EXPECT_NE(shipped().skill(q.skillId), nullptr) << q.id << " names " << q.skillId;
        }
        EXPECT_NO_THROW(shipped().realm(study.track));
    }
}

TEST(ShippedContent, QuestionIdsAreUniqueAcrossAllContent) {
    std::set<std::string> ids;
    const auto add = [&](const Question& q) { EXPECT_TRUE(ids.insert(q.id).second) << q.id; };
    for (const std::vector<Realm>* group : {&shipped().realms(), &shipped().tracks()}) {
        for (const Realm& realm : *group) {
            for (const Question* q : realm.questions()) {
                add(*q);
            }
        }
    }
    for (const CaseStudy& study : shipped().caseStudies()) {
        for (const Question& q : study.questions) {
            add(q);
        }
    }
}

TEST(ShippedContent, RealmIconsComeFromTheIconTable) {
    const std::set<std::string> icons{"groups",   "bolt",     "favorite", "lightbulb", "payments",
                                      "insights", "verified", "campaign", "public",    "eco",
                                      "hub",      "article",  "forum",    "memory",    "search"};
    for (const std::vector<Realm>* group : {&shipped().realms(), &shipped().tracks()}) {
        for (const Realm& realm : *group) {
            EXPECT_TRUE(icons.contains(realm.icon)) << realm.id << ": " << realm.icon;
        }
    }
}

// Every question a learner can meet: practice, modules and case studies.
std::vector<const Question*> everyQuestion() {
    std::vector<const Question*> all;
    for (const std::vector<Realm>* group : {&shipped().realms(), &shipped().tracks()}) {
        for (const Realm& realm : *group) {
            const auto questions = realm.questions();
            all.insert(all.end(), questions.begin(), questions.end());
        }
    }
    for (const CaseStudy& study : shipped().caseStudies()) {
        for (const Question& q : study.questions) {
            all.push_back(&q);
        }
    }
    return all;
}

TEST(ShippedContent, EveryQuestionHasFourDistinctOptionsAndExplainsItself) {
    for (const Question* q : everyQuestion()) {
        ASSERT_EQ(q->options.size(), 4u) << q->id;
        EXPECT_EQ(std::set<std::string>(q->options.begin(), q->options.end()).size(), 4u) << q->id;
        EXPECT_FALSE(q->explanation.empty()) << q->id;
        EXPECT_GE(q->difficulty, 1) << q->id;
        EXPECT_LE(q->difficulty, 3) << q->id;
    }
}

// A learner who always picks the same position must not do well.
TEST(ShippedContent, CorrectAnswersAreSpreadOverAllFourPositions) {
    std::array<int, 4> byPosition{};
    const auto all = everyQuestion();
    for (const Question* q : all) {
        ++byPosition.at(static_cast<std::size_t>(q->answer));
    }
    for (int count : byPosition) {
        EXPECT_LE(count, static_cast<int>(all.size() * 35 / 100));
    }
}

// A practice module exam runs at two minutes a question and draws from a bank at
// least twice its size, so two attempts differ.
TEST(ShippedContent, ModuleExamsRunAtTwoMinutesPerQuestion) {
    for (const Realm& track : shipped().tracks()) {
        ASSERT_TRUE(track.module.has_value());
        EXPECT_EQ(track.module->level, 4) << track.id;
        EXPECT_EQ(track.module->examMinutes, 2 * track.module->examQuestions) << track.id;
        EXPECT_GT(track.module->examQuestions, 0) << track.id;
        EXPECT_GE(static_cast<std::int64_t>(track.questions().size()),
                  2 * track.module->examQuestions)
            << track.id;
        EXPECT_GT(track.module->credits, 0) << track.id;
        EXPECT_FALSE(track.module->outline.empty()) << track.id;
    }
}

} // namespace
} // namespace orvanta
