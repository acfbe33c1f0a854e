/*
 * Drives the controller through a scripted two days, reads the saved file back and compares it
 * with a recorded document. ControllerDay is a thin adapter: it passes the script's calls straight
 * to the controller or to the harness clock and adds no logic of its own.
 */
#include "app/state/app_controller.h"

#include "support/app/controller_harness.h"
#include "support/app/qt_wait.h"
#include "support/core/golden_day.h"
#include "support/core/test_files.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QFile>

#include <cstdlib>
#include <fstream>

namespace orvanta {
namespace {

// The controller's operations under the names the golden day calls them by.
struct ControllerDay {
    // Borrowed, not owned: the harness must outlive the adapter.
    test::ControllerHarness& h;

    DateTime now() const { return h.clock.now(); }
    void advanceSeconds(std::int64_t seconds) { h.clock.advanceSeconds(seconds); }
    void setTime(DateTime t) { h.clock.set(t); }
    void completeOnboarding(Profile profile, StreakMode mode, std::int64_t target) {
        h->completeOnboarding(std::move(profile), mode, target);
    }
    void setStudying(const std::string& track, bool studying) { h->setStudying(track, studying); }
    AnswerOutcome answer(const Question& q, std::int64_t choice, std::chrono::microseconds took) {
        return h->answer(q, choice, took);
    }
    Reward completeLesson(const std::string& skill, std::chrono::microseconds took) {
        return h->completeLesson(skill, took);
    }
    Reward completeCase(const std::string& id, std::int64_t score) {
        return h->completeCase(id, score);
    }
    Reward recordMock(const MockExam& exam, const OrderedMap<std::int64_t>& answers,
                      std::int64_t seconds, const std::vector<std::string>& realms, MockKind kind) {
        return h->recordMock(exam, answers, seconds, realms, kind);
    }
    Reward addCpdEntry(CpdEntry entry) { return h->addCpdEntry(std::move(entry)); }
    void updateCpdEntry(const CpdEntry& entry) { h->updateCpdEntry(entry); }
    void deleteCpdEntry(const std::string& id) { h->deleteCpdEntry(id); }
    std::vector<Question> dueQuestions() const { return h->dueQuestions(); }
    void setStreakMode(StreakMode mode, std::int64_t target) { h->setStreakMode(mode, target); }
};

// The state.json two days of study leave behind is the recorded golden document,
// byte for byte. ORVANTA_WRITE_GOLDEN=1 records it afresh.
TEST(ControllerGolden, TwoDaysOfStudyWriteTheGoldenDocument) {
    test::ControllerHarness h(test::goldenDayContent());
    ControllerDay day{h};
    test::driveGoldenDay(day, *h.content());
    test::waitFor(h->flushSaves());
    // Reading is only worthwhile once the store reports its writes done, so a failure here ends
    // the test.
    ASSERT_TRUE(h.store().waitForWrites(10000));

    QFile file(h.store().file());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string written = file.readAll().toStdString();
    // Compares by value first, so a wrong value shows up apart from a mere difference in
    // formatting, which only the byte comparison at the end catches.
    EXPECT_EQ(UserState::fromJson(Json::parse(written)), h.state());

    // Only the first character counts: "1" and "10" both record, while "0", an empty value or an
    // unset variable do not.
    if (const char* write = std::getenv("ORVANTA_WRITE_GOLDEN");
        write != nullptr && *write == '1') {
        // Binary mode keeps line ends untranslated on Windows. The stream is a temporary and
        // closes at the end of this statement, so the document is complete on disk before the
        // comparison below.
        std::ofstream(std::string(ORVANTA_TEST_DATA) + "/" + test::kGoldenDayFile, std::ios::binary)
            << written;
    }
    EXPECT_EQ(written, test::readTestData(test::kGoldenDayFile));
}

} // namespace
} // namespace orvanta
