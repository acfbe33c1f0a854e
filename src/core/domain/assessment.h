#pragma once

#include "core/data/content_pack.h"
#include "core/data/mock_result.h"
#include "core/data/ordered_map.h"

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta {

class DateTime;

// One section of a built test.
struct MockSection {
    std::string title;
    // In the order they are asked.
    std::vector<Question> questions;

    friend bool operator==(const MockSection&, const MockSection&) = default;
};

// A built practice assessment or module exam, held only while it is taken.
struct MockExam {
    std::vector<MockSection> sections;

    // Every section's questions, section by section: the order of the question
    // numbers on screen and of recording.
    std::vector<Question> allQuestions() const;

    friend bool operator==(const MockExam&, const MockExam&) = default;
};

namespace assessment {

// Capability areas the learner chooses for a practice assessment.
inline constexpr std::int64_t kMockRealmCount = 2;
// Questions in each chosen area's section.
inline constexpr std::int64_t kMockRealmQuestions = 5;
// Questions in the general section.
inline constexpr std::int64_t kMockGeneralQuestions = 8;
// Questions in a practice assessment.
inline constexpr std::int64_t kMockQuestionCount =
    kMockGeneralQuestions + kMockRealmCount * kMockRealmQuestions;
// Time limit of a practice assessment, whatever its size.
inline constexpr std::int64_t kMockMinutes = 30;
// Section pass marks.
inline constexpr double kMockPassMark = 0.7;
inline constexpr double kModulePassMark = 0.6;
// Time allowed per module exam question.
inline constexpr std::int64_t kMinutesPerModuleQuestion = 2;

inline constexpr std::string_view kGeneralSectionTitle = "General marketing knowledge";

// A generator seeded from the system: attempts are not meant to be reproducible.
std::mt19937 systemRandom();

// A practice assessment: a general section of 8 questions drawn across the
// core realms, then a section of up to 5 questions for each chosen realm id,
// in the order chosen. Questions in `seen` are asked only when nothing fresher
// is left. No question is asked twice. Every shuffle draws from `random`.
// Throws std::out_of_range for a realm id the pack does not have.
MockExam buildMock(const ContentPack& pack, const std::vector<std::string>& realmIds,
                   const OrderedSet& seen, std::mt19937& random);
MockExam buildMock(const ContentPack& pack, const std::vector<std::string>& realmIds,
                   const OrderedSet& seen);

// A module exam: every question of the realm, shuffled, in one section.
MockExam buildModuleMock(const Realm& realm, std::mt19937& random);
MockExam buildModuleMock(const Realm& realm);

// The time limit of a module exam: 2 minutes a question.
std::int64_t moduleMockMinutes(const MockExam& exam);

// Scores a finished attempt. `chosen` maps question ids to the index of the
// chosen option in the question's own option list; an unanswered question is
// wrong. Every section gets `passMark`.
MockResult scoreMock(const MockExam& exam, const OrderedMap<std::int64_t>& chosen,
                     const DateTime& finishedAt, MockKind kind,
                     const std::vector<std::string>& realmIds, std::int64_t seconds,
                     double passMark);

// The section's fraction correct (0 for an empty section) reaches its pass mark.
bool passed(const SectionResult& section);
// Every section passed; there is no overall pass mark.
bool passed(const MockResult& result);
std::int64_t correct(const MockResult& result);
std::int64_t total(const MockResult& result);
// correct / total, 0 for an empty result.
double score(const MockResult& result);

// "Distinction" from 0.8, "Merit" from 0.7, "Pass" from 0.6, else "Fail". A
// label only: whether an attempt passed is `passed`.
std::string_view gradeBand(double score);

} // namespace assessment

} // namespace orvanta
