#pragma once

#include "core/data/date_time.h"
#include "core/data/profile.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvanta {

struct CpdRules;
struct Stats;

enum class StepStatus { done, inProgress, todo };

// One step of the real path to Chartered status.
struct PathStep {
    std::string title{};
    StepStatus status = StepStatus::todo;
    // One explanatory sentence.
    std::string detail{};

    friend bool operator==(const PathStep&, const PathStep&) = default;
};

// Where the learner stands: membership, CPD years, the assessment.
struct Eligibility {
    // Always three, in that order.
    std::vector<PathStep> steps{};
    // On CIM's change of criteria from September 2026.
    std::string note{};

    friend bool operator==(const Eligibility&, const Eligibility&) = default;
};

struct Mission {
    std::string title{};
    bool done = false;
    // Done only by what the learner sets in the profile.
    bool selfReported = false;

    friend bool operator==(const Mission&, const Mission&) = default;
};

// One chapter of the quest.
struct Chapter {
    // 1 to 4.
    std::int64_t number = 1;
    std::string title{};
    // Shown after the mission count.
    std::string goal{};
    std::vector<Mission> missions{};

    friend bool operator==(const Chapter&, const Chapter&) = default;

    std::int64_t doneCount() const;
    // Every mission done now; a change to the profile can reopen it.
    bool complete() const;
};

// The inputs of the eligibility check, by name.
struct EligibilityInputs {
    bool assessmentPassed = false;
    // Consecutive complete CPD years.
    std::int64_t cpdYearsComplete = 0;
    MembershipGrade grade = MembershipGrade::none;
    bool hasLevel7 = false;
    std::optional<DateTime> memberSince{};
    const CpdRules& rules;
    std::int64_t yearsExperience = 0;
};

// The inputs of the quest's chapters.
struct QuestInputs {
    const Profile& profile;
    const Stats& stats;
    // Counted hours of the current CPD year.
    double countedHoursThisYear = 0;
    const CpdRules& rules;
    // Readiness, 0 to 1, of every core realm.
    std::vector<double> realmReadiness{};
};

namespace eligibility {

Eligibility checkEligibility(const EligibilityInputs& inputs);
// "The Chartered Quest": four chapters of missions.
std::vector<Chapter> chapters(const QuestInputs& inputs);
// The first chapter not complete; the last one when all are.
std::size_t activeChapter(const std::vector<Chapter>& chapters);

} // namespace eligibility
} // namespace orvanta
