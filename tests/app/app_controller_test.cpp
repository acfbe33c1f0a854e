/*
 * Tests the controller against a real file store in a temporary folder, with a fake clock and
 * empty content. Most cases prepare the state file, start a controller with create() and then look
 * at the live state, the file on disk or the copies set aside. They cover start-up with good, bad
 * and absent files, what a commit sets off, failed saves, onboarding, reset and new ids.
 */
#include "app/state/app_controller.h"

#include "app/data/state_store.h"
#include "app/data/storage_io.h"
#include "app/state/sync_hook.h"
#include "core/data/content_pack.h"
#include "core/domain/cpd_rules.h"
#include "support/app/fake_clock.h"

#include "support/app/qt_wait.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QCoroFuture>
#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cerrno>

namespace orvanta {
namespace {

using test::at;

// Counts the two calls separately, so a test can tell a commit from a reset. forgetDevice finishes
// without suspending.
class RecordingSync : public SyncHook {
public:
    int changes = 0;
    int forgets = 0;
    void localChanged() override { ++changes; }
    QCoro::Task<> forgetDevice() override {
        ++forgets;
        co_return;
    }
};

class AppControllerTest : public testing::Test {
protected:
    // Declared before the store, which takes its path; members are destroyed in reverse, so the
    // store is gone before the folder is removed.
    QTemporaryDir _folder;
    FileStateStore _store{_folder.path(), QStringLiteral("state")};
    // A Wednesday; its week's Monday is 2025-03-10.
    test::FakeClock _clock{at(2025, 3, 12, 9, 30)};

    // Each call is a fresh start-up on the same folder and clock, so a file written beforehand is
    // what the controller finds.
    std::unique_ptr<AppController> create() {
        return test::run(AppController::create(
            std::make_shared<ContentPack>(), std::make_shared<CpdRules>(), _store, _clock.clock()));
    }
    QString statePath() const { return _store.file(); }
    void writeState(const QByteArray& bytes) {
        QFile file(statePath());
        // A failed ASSERT returns from this helper only; the calling test goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QStringList corruptCopies() const {
        return QDir(_folder.path())
            .entryList({QStringLiteral("state.json.corrupt-*")}, QDir::Files);
    }
    UserState stored() {
        QFile file(statePath());
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return UserState::fromJson(Json::parse(file.readAll().toStdString()));
    }
};

TEST_F(AppControllerTest, FirstRunHoldsAFreshStateWithTheWeeksFreezeAndWritesNothing) {
    const auto controller = create();
    UserState expected;
    expected.streak.freezes = 2;
    expected.streak.lastGrantWeek = "2025-03-10";
    EXPECT_EQ(controller->state(), expected);
    // This save puts a state.json there itself, so the file is removed before the folder is
    // checked for leftovers.
    test::waitFor(_store.save(Json::object())); // let anything queued land
    QFile::remove(statePath());
    EXPECT_TRUE(QDir(_folder.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(AppControllerTest, FirstCommitWritesTheStateFreezeGrantIncluded) {
    const auto controller = create();
    controller->setStudying("impact", true);
    test::waitFor(controller->flushSaves());
    const UserState written = stored();
    // The freezes were granted at start-up, before the commit; finding 2 on disk shows that the
    // first commit writes the whole state, not just the track that changed.
    EXPECT_EQ(written.streak.freezes, 2);
    EXPECT_TRUE(written.profile.studyTracks.contains("impact"));
}

TEST_F(AppControllerTest, StoredStateIsLoaded) {
    UserState state;
    state.xp = 120;
    state.profile.name = "Sam";
    writeState(QByteArray::fromStdString(state.toJson().dump()));
    const auto controller = create();
    EXPECT_EQ(controller->state().xp, 120);
    EXPECT_EQ(controller->state().profile.name, "Sam");
}

TEST_F(AppControllerTest, InvalidJsonStartsFreshWithACopySetAside) {
    // Cut off after the colon, so the JSON parser itself fails.
    writeState("{\"xp\":");
    const auto controller = create();
    EXPECT_EQ(controller->state().xp, 0);
    EXPECT_EQ(corruptCopies().size(), 1);
}

TEST_F(AppControllerTest, DocumentThatDoesNotParseStartsFreshWithACopySetAside) {
    // Well-formed JSON that is still refused as a state, so this covers the step after parsing.
    // The copy must hold the original bytes, "12.0" included.
    writeState(R"({"v":1,"xp":12.0})");
    const auto controller = create();
    EXPECT_EQ(controller->state().profile, Profile{});
    ASSERT_EQ(corruptCopies().size(), 1);
    QFile copy(_folder.filePath(corruptCopies()[0]));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray(R"({"v":1,"xp":12.0})"));
}

TEST_F(AppControllerTest, SetAsideFileIsNamedOnceInTheStartupNotice) {
    writeState(R"({"v":1,"xp":12.0})");
    const auto controller = create();
    // ASSERT, because the expected text below takes the copy's name from index 0 and needs the
    // list not to be empty.
    ASSERT_EQ(corruptCopies().size(), 1);
    EXPECT_EQ(controller->startupNotice(),
              QStringLiteral("Your saved progress couldn't be read, so Orvanta started afresh. "
                             "The unreadable file was kept as ") +
                  corruptCopies()[0] + QStringLiteral(" in ") +
                  QDir::toNativeSeparators(QDir(_folder.path()).absolutePath()) +
                  QStringLiteral("."));
    controller->clearStartupNotice();
    EXPECT_TRUE(controller->startupNotice().isEmpty());
}

TEST_F(AppControllerTest, ReadableStateHasNoStartupNotice) {
    EXPECT_TRUE(create()->startupNotice().isEmpty());
}

// Full disk or read-only folder: starting fresh would let the first commit
// overwrite the learner's only copy, so start-up stops instead.
TEST_F(AppControllerTest, DocumentThatCannotBeSetAsideStopsStartup) {
    // Both kinds of unreadable file take this path: JSON that is no valid state, and text that is
    // no JSON at all.
    for (const QByteArray& bytes : {QByteArray(R"({"v":1,"xp":12.0})"), QByteArray("{\"xp\":")}) {
        writeState(bytes);
        // Only the copy fails, with the error of a read-only file system; 0 lets the other
        // operations go ahead.
        storageio::setFaultInjector([](storageio::FileOperation op, const QString&) {
            return op == storageio::FileOperation::copy ? EROFS : 0;
        });
        EXPECT_THROW(create(), StateStoreError) << bytes.toStdString();
        // The injector is set through a free function and not tied to this fixture, so it is
        // cleared before the next round and the next test. EXPECT_THROW does not end the test on
        // failure, so this line is still reached.
        storageio::setFaultInjector({});
        EXPECT_TRUE(corruptCopies().isEmpty());
    }
}

TEST_F(AppControllerTest, CommitNotifiesSavesAndTellsTheSyncEngine) {
    const auto controller = create();
    RecordingSync sync;
    controller->setSync(&sync);
    QSignalSpy changed(controller.get(), &AppController::changed);

    controller->setStudying("impact", true);
    controller->setStudying("impact", true); // already held: unchanged set, still a commit
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(sync.changes, 2);
    EXPECT_EQ(controller->state().profile.studyTracks.size(), 1u);
    EXPECT_TRUE(controller->isStudying("impact"));

    controller->setStudying("impact", false);
    EXPECT_FALSE(controller->isStudying("impact"));

    // A flush neither notifies nor tells the sync engine.
    test::waitFor(controller->flushSaves());
    // Three calls to setStudying and one flush: a flush that counted as a commit would make this
    // 4.
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(sync.changes, 3);
}

TEST_F(AppControllerTest, FailedSaveKeepsTheStateInMemoryAndTryAgainWritesIt) {
    const auto controller = create();
    // A folder under the name of the temporary file gets in the way of the save, which then fails
    // without any change to permissions.
    ASSERT_TRUE(QDir(_folder.path()).mkdir(QStringLiteral("state.json.tmp")));
    controller->updateProfile([](Profile& profile) { profile.name = "Ada"; });
    test::waitFor(controller->flushSaves());
    EXPECT_TRUE(_store.saveProblem());
    EXPECT_EQ(controller->state().profile.name, "Ada");

    ASSERT_TRUE(QDir(_folder.path()).rmdir(QStringLiteral("state.json.tmp")));
    // Nothing is committed between the two flushes, so this one has to write the state kept in
    // memory since the failure.
    test::waitFor(controller->flushSaves());
    EXPECT_FALSE(_store.saveProblem());
    EXPECT_EQ(stored().profile.name, "Ada");
}

TEST_F(AppControllerTest, OnboardingReplacesTheWholeProfile) {
    const auto controller = create();
    // Sets two values that the chosen profile lacks. Merging the profiles would keep them;
    // replacing the profile drops both.
    controller->updateProfile([](Profile& profile) {
        profile.assessmentPassed = true;
        profile.studyTracks.insert("impact");
    });
    Profile chosen;
    chosen.name = "Priya";
    chosen.grade = MembershipGrade::member;
    controller->completeOnboarding(chosen, StreakMode::weekly, 4);

    const Profile& profile = controller->state().profile;
    // chosen never sets onboarded, so the flag has to come from completeOnboarding itself.
    EXPECT_TRUE(profile.onboarded);
    EXPECT_EQ(profile.name, "Priya");
    EXPECT_FALSE(profile.assessmentPassed);
    EXPECT_TRUE(profile.studyTracks.empty());
    EXPECT_EQ(controller->state().streak.mode, StreakMode::weekly);
    EXPECT_EQ(controller->state().streak.weeklyTarget, 4);
}

TEST_F(AppControllerTest, ResetForgetsTheDeviceDeletesTheFileAndKeepsSetAsideCopies) {
    // Valid JSON but not an object: start-up sets it aside, which provides the copy that the reset
    // must leave alone.
    writeState("[]");
    const auto controller = create();
    RecordingSync sync;
    controller->setSync(&sync);
    controller->updateProfile([](Profile& profile) { profile.onboarded = true; });
    // Created after the profile update, so it counts the signal of the reset alone, while
    // sync.changes still includes that earlier commit.
    QSignalSpy changed(controller.get(), &AppController::changed);

    test::run(controller->resetAll());
    EXPECT_EQ(sync.forgets, 1);
    EXPECT_EQ(sync.changes, 1) << "the reset itself does not tell the sync engine";
    EXPECT_FALSE(QFile::exists(statePath()));
    EXPECT_EQ(corruptCopies().size(), 1);
    // A plain default state, without the freezes that a first start-up grants.
    EXPECT_EQ(controller->state(), UserState{});
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(AppControllerTest, NewIdIsTheMicrosecondClockFollowedByARandomNumber) {
    const auto controller = create();
    const std::string micros = std::to_string(_clock.now().toEpochMicros());
    const std::string id = controller->newId();
    // rfind with position 0 can match only at the start, so this checks that the id begins with
    // the clock's microseconds.
    ASSERT_EQ(id.rfind(micros, 0), 0u);
    const std::string suffix = id.substr(micros.size());
    ASSERT_FALSE(suffix.empty());
    EXPECT_LE(suffix.size(), 4u);
    // What follows the clock is a number of at most four digits, 9998 being the highest allowed.
    // stoi throws on text that does not start with a number, which would fail the test as well.
    EXPECT_LE(std::stoi(suffix), 9998);
}

} // namespace
} // namespace orvanta
