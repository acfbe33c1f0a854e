#pragma once

#include "core/data/content_pack.h"
#include "core/data/cpd_entry.h"
#include "core/data/profile.h"
#include "core/data/user_state.h"
#include "core/domain/assessment.h"
#include "support/core/content_builder.h"
#include "support/core/test_time.h"

#include <chrono>
#include <string>
#include <vector>

namespace orvanta::test {

// The document a learner's first two days leave behind, recorded once through
// the controller; the core operations must reproduce it byte for byte.
inline constexpr const char* kGoldenDayFile = "state/golden_day.json";

// The content the golden day is studied with: three capability areas, a track
// with a case study.
inline ContentPack goldenDayContent() {
    return ContentBuilder()
        .realm("brand", "Brand")
        .skill("brand.health", 4, {1, 2, 3}, "Brand health")
        .skill("brand.voice", 3, {1, 2})
        .realm("comms", "Communications")
        .skill("comms.pr", 4, {2, 1})
        .skill("comms.media", 3)
        .realm("insight", "Insight")
        .skill("insight.data", 3, {1})
        .track("digital")
        .skill("digital.seo", 4, {1, 2})
        .caseStudy("case.retail", "digital", {"brand.health", "comms.pr", "digital.seo"})
        .build();
}

// A hand-built assessment: a general section of the first core questions, then
// one section per chosen area of its first questions. Deterministic, unlike the
// shuffled one the pages build.
inline MockExam goldenExam(const ContentPack& content, const std::vector<std::string>& realmIds) {
    MockExam exam;
    MockSection general{.title = std::string(assessment::kGeneralSectionTitle), .questions = {}};
    for (const Question* question : content.coreQuestions()) {
        if (general.questions.size() < 4) {
            general.questions.push_back(*question);
        }
    }
    exam.sections.push_back(std::move(general));
    for (const std::string& id : realmIds) {
        MockSection section{.title = content.realm(id).name, .questions = {}};
        for (const Question* question : content.realm(id).questions()) {
            if (section.questions.size() < 3) {
                section.questions.push_back(*question);
            }
        }
        exam.sections.push_back(std::move(section));
    }
    return exam;
}

// Drives two days of study through `day`, which offers the controller's
// operations by their names plus `advanceSeconds` and `setTime`. Only
// deterministic choices: questions in content order, fixed entry ids.
template <typename Day> void driveGoldenDay(Day& day, const ContentPack& content) {
    using std::chrono::seconds;
    Profile profile;
    profile.name = "Sam Lee";
    profile.grade = MembershipGrade::associate;
    profile.renewalMonth = 4;
    profile.memberSince = at(2021, 4, 1);
    day.completeOnboarding(profile, StreakMode::daily, 3);
    day.setStudying("digital", true);

    // Morning: a lesson and its questions, a slip, then a tier-up.
    day.advanceSeconds(600);
    day.completeLesson("brand.health", seconds(6 * 60));
    int n = 0;
    for (const Question& question : content.skill("brand.health")->questions) {
        day.answer(question, question.answer, seconds(4 + n++));
        day.advanceSeconds(45);
    }
    for (const Question* question : content.realm("comms").questions()) {
        const bool slip = n++ % 3 == 0;
        day.answer(*question, slip ? (question->answer + 1) % 4 : question->answer, seconds(12));
        day.advanceSeconds(30);
    }
    day.completeLesson("brand.health", seconds(3 * 3600)); // again, capped
    day.completeLesson("comms.pr", seconds(-5));

    // A case study: its answers move ratings; completing it records the score.
    const CaseStudy& study = content.caseStudies().at(0);
    std::int64_t score = 0;
    for (const Question& question : study.questions) {
        score += day.answer(question, question.answer, seconds(20)).correct ? 1 : 0;
    }
    day.completeCase(study.id, score);
    day.completeCase(study.id, score - 1);

    // Lunch: a practice assessment, every other question answered, and a module exam.
    day.advanceSeconds(3 * 3600);
    const std::vector<std::string> chosen{"brand", "insight"};
    const MockExam exam = goldenExam(content, chosen);
    OrderedMap<std::int64_t> answers;
    const std::vector<Question> questions = exam.allQuestions();
    for (std::size_t i = 0; i < questions.size(); i += 2) {
        answers.set(questions[i].id, questions[i].answer);
    }
    day.recordMock(exam, answers, 25 * 60, chosen, MockKind::chartered);
    MockExam module;
    module.sections.push_back(
        MockSection{.title = "Digital", .questions = content.skill("digital.seo")->questions});
    OrderedMap<std::int64_t> moduleAnswers;
    for (const Question& question : module.allQuestions()) {
        moduleAnswers.set(question.id, question.answer);
    }
    day.recordMock(module, moduleAnswers, 3 * 3600, {"digital"}, MockKind::module);

    // Evening: the study time goes into the log; a course is logged, edited, a
    // duplicate removed, and last year's reading caught up.
    day.advanceSeconds(5 * 3600);
    CpdEntry fromApp{.id = "1772460000000000101",
                     .title = "Orvanta study",
                     .type = "informal",
                     .hours = 0.25,
                     .date = day.now(),
                     .reflection = "Revised pricing and positioning with practice questions.",
                     .evidence = "",
                     .realm = std::string("brand"),
                     .fromApp = true};
    day.addCpdEntry(fromApp);
    CpdEntry course = fromApp;
    course.id = "1772460000000000202";
    course.title = "Brand strategy webinar";
    course.type = "formal";
    course.hours = 1.5;
    course.fromApp = false;
    course.realm = std::nullopt;
    day.addCpdEntry(course);
    course.evidence = "certificate.pdf";
    day.updateCpdEntry(course);
    CpdEntry duplicate = course;
    duplicate.id = "1772460000000000303";
    day.addCpdEntry(duplicate);
    day.deleteCpdEntry(duplicate.id);
    CpdEntry reading = course;
    reading.id = "1772460000000000404";
    reading.title = "Marketing journal";
    reading.type = "informal";
    reading.hours = 12;
    reading.evidence = "";
    reading.date = at(2025, 11, 20, 19, 0);
    day.addCpdEntry(reading);

    // Next morning: the due questions, then a change to weekly streaks.
    day.setTime(day.now().addDays(1).startOfDay().addSeconds(8 * 3600));
    for (const Question& question : day.dueQuestions()) {
        day.answer(question, question.answer, seconds(9));
        day.advanceSeconds(20);
    }
    day.setStreakMode(StreakMode::weekly, 2);
    day.setStudying("digital", false);
}

} // namespace orvanta::test
