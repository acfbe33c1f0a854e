#include "core/domain/eligibility.h"

#include "core/domain/cpd.h"
#include "core/domain/cpd_rules.h"
#include "core/domain/game.h"

#include <algorithm>

namespace orvanta {
namespace {

bool isGraded(MembershipGrade grade) {
    return grade == MembershipGrade::associate || grade == MembershipGrade::member ||
           grade == MembershipGrade::fellow;
}

std::string gradeSuggestion(std::int64_t yearsExperience) {
    if (yearsExperience < 2) {
        return "Affiliate for now; Associate needs about 2 years in a marketing role";
    }
    if (yearsExperience <= 4) {
        return "Associate (ACIM) is likely";
    }
    if (yearsExperience <= 14) {
        return "Member (MCIM) is likely";
    }
    return "Fellow (FCIM) may be possible";
}

PathStep membershipStep(const EligibilityInputs& in) {
    PathStep step;
    step.title = "Graded CIM membership";
    if (isGraded(in.grade)) {
        step.status = StepStatus::done;
        step.detail = "You hold " + std::string(label(in.grade)) + ".";
    } else {
        step.status = StepStatus::todo;
        // The count is written as it is, "1 years" included.
        step.detail = "Apply to CIM with your CV or LinkedIn profile. Based on " +
                      std::to_string(in.yearsExperience) +
                      " years of experience: " + gradeSuggestion(in.yearsExperience) + ".";
    }
    return step;
}

PathStep cpdStep(const EligibilityInputs& in) {
    const std::int64_t needed = in.rules.consecutiveYearsForChartered;
    const std::int64_t complete = in.cpdYearsComplete;
    PathStep step;
    step.title = std::to_string(needed) + " consecutive years of CPD";
    if (complete >= needed) {
        step.status = StepStatus::done;
        step.detail = "Done: " + std::to_string(complete) + " complete years in a row.";
    } else {
        step.status = complete < 1 ? StepStatus::todo : StepStatus::inProgress;
        step.detail = std::to_string(complete) + " of " + std::to_string(needed) +
                      " years complete. Each year needs " + cpd::_fmt(in.rules.annualHours) +
                      " counted hours with a reflection for every activity.";
    }
    return step;
}

PathStep assessmentStep(const EligibilityInputs& in) {
    PathStep step;
    step.title = "Chartered Marketer assessment";
    step.status = in.hasLevel7 || in.assessmentPassed ? StepStatus::done : StepStatus::todo;
    if (in.hasLevel7) {
        step.detail = "Exempt: you hold a Level 7 marketing qualification.";
    } else if (in.assessmentPassed) {
        step.detail = "Passed.";
    } else {
        step.detail = "Online multiple choice: a general section plus competency areas you "
                      "choose. Up to 5 attempts.";
    }
    return step;
}

std::string transitionNote(const EligibilityInputs& in) {
    // Joining on the cutoff itself is joining before the change.
    if (in.memberSince && *in.memberSince <= in.rules.transitionCutoff) {
        const Date cutoff = in.rules.transitionCutoff.date();
        const std::int64_t untilYear = cutoff.year + in.rules.transitionYears;
        return "You joined CIM before the September 2026 rule change, so you can qualify under "
               "the existing criteria until about " +
               std::to_string(cutoff.month) + "/" + std::to_string(untilYear) +
               ". Check the date with CIM.";
    }
    return "CIM changed the Chartered criteria from September 2026 and hasn't published every "
           "detail yet. This app follows the latest published rules (checked " +
           in.rules.lastVerified + ").";
}

} // namespace

std::int64_t Chapter::doneCount() const {
    return std::count_if(missions.begin(), missions.end(), [](const Mission& m) { return m.done; });
}

bool Chapter::complete() const {
    return std::all_of(missions.begin(), missions.end(), [](const Mission& m) { return m.done; });
}

namespace eligibility {

Eligibility checkEligibility(const EligibilityInputs& inputs) {
    return Eligibility{
        .steps = {membershipStep(inputs), cpdStep(inputs), assessmentStep(inputs)},
        .note = transitionNote(inputs),
    };
}

std::vector<Chapter> chapters(const QuestInputs& inputs) {
    const Profile& profile = inputs.profile;
    const Stats& s = inputs.stats;
    const std::int64_t years = s.cpdYearsComplete;
    double lowestReadiness = 1.0;
    for (double readiness : inputs.realmReadiness) {
        lowestReadiness = std::min(lowestReadiness, readiness);
    }
    const bool level7 = profile.hasLevel7;

    std::vector<Chapter> result;
    result.push_back(Chapter{
        .number = 1,
        .title = "Get Graded",
        .goal = "Hold Associate, Member or Fellow membership of CIM.",
        .missions = {{"Set up your profile", profile.onboarded, false},
                     {"Finish your first lesson", s.lessonsDone >= 1, false},
                     {"Hold a graded CIM membership", isGraded(profile.grade), true}},
    });
    result.push_back(Chapter{
        .number = 2,
        .title = "CPD Year One",
        .goal = "Log " + cpd::_fmt(inputs.rules.annualHours) + " counted hours with reflections.",
        .missions = {{"Log your first CPD activity", s.cpdEntries >= 1, false},
                     // Stays done in a new CPD year once any year has been completed.
                     {"Reach 10 counted hours", inputs.countedHoursThisYear >= 10.0 || years >= 1,
                      false},
                     {"Complete a full CPD year", years >= 1, false}},
    });
    result.push_back(Chapter{
        .number = 3,
        .title = "CPD Year Two",
        .goal = "Complete a second CPD year in a row.",
        .missions = {{"Keep a streak of 7", s.bestStreak >= 7, false},
                     {"Log 5 activities with evidence", s.evidencedEntries >= 5, false},
                     {"Complete two consecutive CPD years", years >= 2, false}},
    });
    result.push_back(Chapter{
        .number = 4,
        .title = "The Assessment",
        .goal = "Pass the Chartered Marketer assessment, or be exempt via Level 7.",
        // With no areas at all, "every area" holds.
        .missions = {{"Finish a lesson in every area", s.realmsStarted >= s.realmCount, false},
                     {"Reach 60% readiness in every area", lowestReadiness >= 0.6 || level7, false},
                     {"Pass a practice assessment", s.mocksPassed >= 1 || level7, false},
                     {level7 ? "Exempt through Level 7" : "Pass the real CIM assessment",
                      profile.assessmentPassed || level7, true}},
    });
    return result;
}

std::size_t activeChapter(const std::vector<Chapter>& chapters) {
    for (std::size_t i = 0; i < chapters.size(); ++i) {
        if (!chapters[i].complete()) {
            return i;
        }
    }
    return chapters.empty() ? 0 : chapters.size() - 1;
}

} // namespace eligibility
} // namespace orvanta
