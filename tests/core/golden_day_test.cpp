#include "core/data/user_state_text.h"
#include "support/core/golden_day.h"
#include "support/core/state_rig.h"
#include "support/core/test_files.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace orvanta {
namespace {

// The golden day's operations on a bare state, through the core alone.
struct CoreDay {
    test::StateRig& rig;

    DateTime now() const { return rig.now(); }
    void advanceSeconds(std::int64_t seconds) { rig.clock.advanceSeconds(seconds); }
    void setTime(DateTime t) { rig.clock.set(t); }
    void completeOnboarding(Profile profile, StreakMode mode, std::int64_t target) {
        rig.completeOnboarding(std::move(profile), mode, target);
    }
    void setStudying(const std::string& track, bool studying) { rig.setStudying(track, studying); }
    AnswerOutcome answer(const Question& q, std::int64_t choice, std::chrono::microseconds took) {
        return rig.answer(q, choice, took);
    }
    Reward completeLesson(const std::string& skill, std::chrono::microseconds took) {
        return rig.completeLesson(skill, took);
    }
    Reward completeCase(const std::string& id, std::int64_t score) {
        return rig.completeCase(id, score);
    }
    Reward recordMock(const MockExam& exam, const OrderedMap<std::int64_t>& answers,
                      std::int64_t seconds, const std::vector<std::string>& realms, MockKind kind) {
        return rig.recordMock(exam, answers, seconds, realms, kind);
    }
    Reward addCpdEntry(CpdEntry entry) { return rig.addCpdEntry(std::move(entry)); }
    void updateCpdEntry(const CpdEntry& entry) { rig.updateCpdEntry(entry); }
    void deleteCpdEntry(const std::string& id) { rig.deleteCpdEntry(id); }
    std::vector<Question> dueQuestions() const { return rig.dueQuestions(); }
    void setStreakMode(StreakMode mode, std::int64_t target) { rig.setStreakMode(mode, target); }
};

// The document the controller wrote for the golden day, recorded before its
// rules moved to the core, is what the core operations leave, byte for byte,
// by both encoders.
TEST(GoldenDay, CoreOperationsLeaveTheRecordedDocument) {
    test::StateRig rig(test::goldenDayContent());
    CoreDay day{rig};
    test::driveGoldenDay(day, *rig.content());

    const std::string golden = test::readTestData(test::kGoldenDayFile);
    EXPECT_EQ(UserStateSnapshot(rig.state()).toJsonText(), golden);
    EXPECT_EQ(rig.state().toJson().dump(), golden);
}

} // namespace
} // namespace orvanta
