/*
 * Runs the sync engine as a device would and checks what it leaves behind in four places: its own
 * status, the learner's state, the cloud row and the meta file. Each `Device` holds real stores in
 * temporary folders, and devices that share one `LocalCloud` exchange progress through its rows. A
 * typical test signs in, edits the state through `TestController`, arranges a fault or a rival
 * write, and then syncs. Faults must be set after sign-in, which already syncs once. Session
 * expiry and sync times follow the fake clock, while debounce and network timeouts run in real
 * time.
 */
#include "app/sync/cloud_sync.h"

#include "app/data/state_store.h"
#include "app/platform/session_protector.h"
#include "app/state/app_controller.h"
#include "core/data/content_pack.h"
#include "core/domain/cpd_rules.h"
#include "core/sync/merge.h"
#include "support/app/fake_clock.h"
#include "support/app/local_cloud.h"
#include "support/app/qt_wait.h"

#include <gtest/gtest.h>

#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/stat.h>

namespace orvanta {
namespace {

using merge::jsonEquals;
using test::at;
using test::LocalCloud;
using namespace std::chrono_literals;

// In lower case and without spaces, the form to which the engine brings an address before using
// it.
const QString kEmail = QStringLiteral("priya@example.com");

// The controller with a way to change the state as the study operations do:
// the new state is taken, saved, and the sync engine told.
class TestController : public AppController {
public:
    using AppController::AppController;
    // The engine is told after the new state is in place, so a sync that follows reads the changed
    // document. A refused state records a failure and leaves only this function, so the test
    // itself goes on.
    void edit(const std::function<void(UserState&)>& change) {
        UserState changed = state();
        change(changed);
        ASSERT_TRUE(applySynced(changed.toJson()));
        if (sync() != nullptr) {
            sync()->localChanged();
        }
    }
};

UserState onboarded(std::int64_t xp = 0) {
    UserState state;
    state.profile.onboarded = true;
    state.profile.name = "Priya";
    state.xp = xp;
    return state;
}

// A missing file gives a null value, which equals none of the expected documents, while broken
// JSON throws and fails the test.
Json readJsonFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return Json();
    }
    return Json::parse(file.readAll().toStdString());
}

// One installation of the app: its data folder, stores, controller and engine.
class Device {
public:
    // The debounce is long unless a test is about it, so that no sync starts
    // on its own in the middle of one.
    Device(LocalCloud& cloud, test::FakeClock& clock, std::optional<UserState> state = std::nullopt,
           ApiTimeouts timeouts = {}, std::chrono::milliseconds debounce = 3'600'000ms)
        : _cloud(cloud)
        , _clock(clock)
        , _debounce(debounce) {
        // The engine is built from the API, the protector and the controller, so it comes after
        // them. `init` then takes up whatever the meta file holds, which is nothing for a new
        // device.
        api = SupabaseApi::fromSettings(QString::fromStdString(cloud.baseUrl()),
                                        QString::fromStdString(cloud.apiKey()), clock.clock(),
                                        timeouts);
        controller = std::make_unique<TestController>(std::make_shared<ContentPack>(),
                                                      std::make_shared<CpdRules>(),
                                                      std::move(state), stateStore, clock.clock());
        protector =
            std::make_unique<KeyFileProtector>(keyFolder.filePath(QStringLiteral("session.key")));
        makeEngine();
        test::run(sync->init());
    }

    // Stands for a restart of the app when called again: the engine is new, while the files on
    // disk and the controller's state remain. It does not call `init`, so a test that wants the
    // stored sign-in restored has to do that next.
    void makeEngine() {
        sync.reset();
        controller->setSync(nullptr);
        sync =
            std::make_unique<CloudSync>(api.get(), syncStore, *protector, *controller,
                                        CloudSync::Options{_clock.clock(), _debounce, 3'600'000ms});
        controller->setSync(sync.get());
    }

    // Takes the code straight from the cloud in place of an email. If none was sent, the empty
    // string is tried and sign-in fails. On success the first sync has been run too, so tests can
    // look at the row right away.
    bool signIn(const QString& email = kEmail) {
        if (!test::run(sync->sendCode(email))) {
            return false;
        }
        const auto code = _cloud.lastCode(email.toStdString());
        return test::run(sync->verifyCode(QString::fromStdString(code.value_or(""))));
    }
    void syncNow() { test::run(sync->syncNow()); }
    Json state() const { return controller->state().toJson(); }
    Json meta() {
        syncStore.waitForWrites(5000);
        // The condition is never true, so this just keeps the event loop going for 20 ms.
        test::waitUntil([] { return false; }, 20); // deliver the writer's reports
        return readJsonFile(syncStore.file());
    }

    QTemporaryDir folder;
    QTemporaryDir keyFolder; // the key lives outside the data folder
    // Both stores write to the same folder under different names. The folder has to be declared
    // above them, because their initialisers ask for its path.
    FileStateStore stateStore{folder.path(), QStringLiteral("state")};
    FileStateStore syncStore{folder.path(), QStringLiteral("sync")};
    std::unique_ptr<SupabaseApi> api;
    std::unique_ptr<KeyFileProtector> protector;
    std::unique_ptr<TestController> controller;
    // Declared after everything the engine was built with, so it is destroyed before any of it.
    std::unique_ptr<CloudSync> sync;

private:
    LocalCloud& _cloud;
    test::FakeClock& _clock;
    std::chrono::milliseconds _debounce;
};

class CloudSyncTest : public testing::Test {
protected:
    // The cloud and the clock belong to the fixture, so they outlive the devices, which are local
    // to the tests and keep references to them.
    LocalCloud _cloud;
    test::FakeClock _clock{at(2025, 3, 12, 9, 30)};

    // Throws for an address without an account, which fails the test, so it can be used only after
    // a sign-in or `addUser`.
    std::string userId(const QString& email = kEmail) {
        return _cloud.userId(email.toStdString()).value();
    }
    LocalCloud::Row row(const QString& email = kEmail) { return _cloud.row(userId(email)).value(); }
};

TEST_F(CloudSyncTest, FirstSignInUploadsThisDevicesProgressAsRevisionOne) {
    Device device(_cloud, _clock, onboarded(120));
    EXPECT_EQ(device.sync->status(), SyncStatus::signedOut);
    ASSERT_TRUE(device.signIn());

    EXPECT_EQ(device.sync->status(), SyncStatus::synced);
    EXPECT_EQ(row().rev, 1);
    // A first upload sends the state as it is, with nothing merged in.
    EXPECT_EQ(row().data, device.state());
    EXPECT_EQ(device.sync->owner(), userId());
    EXPECT_EQ(device.sync->syncedAt(), _clock.now());
    EXPECT_EQ(device.sync->email(), kEmail);

    // The stored revision and base are the last version shared with the cloud. Later merges
    // compare both sides against that base, so after an upload it has to equal the local state.
    const Json meta = device.meta();
    EXPECT_EQ(meta["rev"], 1);
    EXPECT_EQ(meta["owner"], userId());
    EXPECT_EQ(meta["synced"], _clock.now().toString());
    EXPECT_TRUE(jsonEquals(meta["base"], device.state()));
    // The session is sealed, never stored readable.
    ASSERT_TRUE(meta["session"].is_string());
    EXPECT_EQ(meta["session"].get<std::string>().find(device.sync->session()->accessToken),
              std::string::npos);
}

TEST_F(CloudSyncTest, FirstSignInCombinesWithTheAccountsRowFromAnotherDevice) {
    UserState cloudState = onboarded(300);
    cloudState.lessonsDone.insert("comms.pr");
    // The row has to be there before the device signs in, because the first sync happens during
    // sign-in.
    _cloud.setRow(_cloud.addUser(kEmail.toStdString()), cloudState.toJson(), 4);
    UserState mine = onboarded(100);
    mine.lessonsDone.insert("brand.health");
    Device device(_cloud, _clock, mine);

    ASSERT_TRUE(device.signIn());
    // Without a shared base the two totals are not added: 300 and 100 give 300, not 400. Finished
    // lessons are combined, so both sides' entries remain.
    EXPECT_EQ(device.controller->state().xp, 300);
    EXPECT_TRUE(device.controller->state().lessonsDone.contains("comms.pr"));
    EXPECT_TRUE(device.controller->state().lessonsDone.contains("brand.health"));
    // The combined document differs from the row, so it is written, taking revision 4 to 5.
    EXPECT_EQ(row().rev, 5);
    EXPECT_TRUE(jsonEquals(row().data, device.state()));
}

TEST_F(CloudSyncTest, BlankDeviceTakesTheAccountsStateWithoutWritingBack) {
    UserState cloudState = onboarded(300);
    cloudState.badges.set("first_steps", "2025-03-01T08:00:00.000");
    _cloud.setRow(_cloud.addUser(kEmail.toStdString()), cloudState.toJson(), 2);
    Device device(_cloud, _clock);

    ASSERT_TRUE(device.signIn());
    EXPECT_EQ(device.controller->state(), cloudState);
    // The outcome equals the row, so there is nothing to send and the revision stays at 2. A write
    // here would only make other devices sync for nothing.
    EXPECT_EQ(_cloud.count("PATCH", "/rest"), 0);
    EXPECT_EQ(device.sync->rev(), 2);
}

TEST_F(CloudSyncTest, TwoDevicesConvergeAndASecondSyncChangesNothing) {
    Device laptop(_cloud, _clock, onboarded(100));
    ASSERT_TRUE(laptop.signIn());
    Device desktop(_cloud, _clock);
    ASSERT_TRUE(desktop.signIn());

    laptop.controller->edit([](UserState& s) {
        s.xp += 30;
        s.questionsAnswered += 3;
    });
    desktop.controller->edit([](UserState& s) {
        s.xp += 50;
        s.lessonsDone.insert("insight.research");
    });
    // Three syncs are needed. The laptop writes 130; the desktop finds 130 in the cloud against
    // its base of 100 and its own 150, and writes 180; the laptop then has to read once more to
    // receive the desktop's 50.
    laptop.syncNow();
    desktop.syncNow();
    laptop.syncNow();

    EXPECT_EQ(laptop.state(), desktop.state());
    EXPECT_EQ(laptop.controller->state().xp, 180);
    EXPECT_EQ(laptop.controller->state().questionsAnswered, 3);
    EXPECT_TRUE(laptop.controller->state().lessonsDone.contains("insight.research"));

    // Clearing the log limits the counts below to the next two syncs. Moving the clock makes
    // `syncedAt` prove that a sync took place although nothing was written.
    _cloud.clearRequests();
    _clock.advanceSeconds(60);
    laptop.syncNow();
    desktop.syncNow();
    EXPECT_EQ(_cloud.count("PATCH", "/rest"), 0);
    EXPECT_EQ(_cloud.count("POST", "/rest"), 0);
    EXPECT_EQ(laptop.sync->status(), SyncStatus::synced);
    EXPECT_EQ(laptop.sync->syncedAt(), _clock.now());
}

TEST_F(CloudSyncTest, LostRaceRetriesAgainstTheNewerRowWithoutCountingTwice) {
    Device device(_cloud, _clock, onboarded(100));
    ASSERT_TRUE(device.signIn());
    device.controller->edit([](UserState& s) { s.xp += 10; });

    // Between this device's read and its write, another device adds 5 XP.
    const std::string id = userId();
    // Lets the rival write happen only once, so that the second attempt gets through.
    bool raced = false;
    _cloud.setHook([&](const LocalCloud::Request& request) -> std::optional<LocalCloud::Fault> {
        if (request.method == "PATCH" && !raced) {
            raced = true;
            Json other = _cloud.row(id)->data;
            other["xp"] = other["xp"].get<int>() + 5;
            _cloud.writeAsAnotherDevice(id, other);
        }
        // No fault means that the cloud handles the request as usual, by now against the newer
        // row.
        return std::nullopt;
    });
    device.syncNow();

    EXPECT_EQ(device.sync->status(), SyncStatus::synced);
    // The base is 100, this device has 110 and the newer row 105, so the merge gives 100 + 10 + 5
    // = 115. Counting the device's 10 again on the second attempt would give 125.
    EXPECT_EQ(device.controller->state().xp, 115);
    EXPECT_EQ(row().data["xp"], 115);
    // Revision 1 came from the sign-in, 2 from the other device and 3 from the retry.
    EXPECT_EQ(row().rev, 3);
    EXPECT_EQ(_cloud.count("PATCH", "/rest"), 2);
}

TEST_F(CloudSyncTest, FiveLostRacesGiveUpWithTheBusyMessage) {
    Device device(_cloud, _clock, onboarded(100));
    ASSERT_TRUE(device.signIn());
    device.controller->edit([](UserState& s) { s.xp += 10; });
    const std::string id = userId();
    // Without a flag, every write is beaten by a real change to the row, so no attempt can
    // succeed.
    _cloud.setHook([&](const LocalCloud::Request& request) -> std::optional<LocalCloud::Fault> {
        if (request.method == "PATCH") {
            Json other = _cloud.row(id)->data;
            other["answered"] = other["answered"].get<int>() + 1;
            _cloud.writeAsAnotherDevice(id, other);
        }
        return std::nullopt;
    });
    device.syncNow();

    // The row goes from revision 1 to 6 through the five rival writes. The fifth attempt had read
    // revision 5, and that is what the device keeps.
    EXPECT_EQ(_cloud.count("PATCH", "/rest"), 5);
    EXPECT_EQ(device.sync->status(), SyncStatus::error);
    EXPECT_EQ(
        device.sync->lastError(),
        QStringLiteral("Another device kept saving at the same time. Try again in a moment."));
    // The last row read is the base, so the next try merges against it.
    EXPECT_EQ(device.sync->rev(), row().rev - 1);
}

TEST_F(CloudSyncTest, AnotherAccountOnThisDeviceReplacesTheStateInsteadOfMerging) {
    const QString other = QStringLiteral("sam@example.com");
    UserState samsState = onboarded(999);
    samsState.profile.name = "Sam";
    // Revision 7 and 999 XP are far from this device's values, so a merge of the two learners
    // would be easy to see.
    _cloud.setRow(_cloud.addUser(other.toStdString()), samsState.toJson(), 7);

    Device device(_cloud, _clock, onboarded(100));
    ASSERT_TRUE(device.signIn());
    test::run(device.sync->signOut());
    // Only the owner stays on file after sign-out. It lets the next sign-in tell the same learner,
    // whose progress is merged, from another one, whose progress replaces it.
    EXPECT_EQ(device.meta(), (Json{{"owner", userId()}}));
    EXPECT_EQ(_cloud.count("POST", "/auth/v1/logout"), 1);
    EXPECT_EQ(device.sync->status(), SyncStatus::signedOut);

    ASSERT_TRUE(device.signIn(other));
    EXPECT_EQ(device.controller->state(), samsState);
    EXPECT_EQ(device.sync->owner(), userId(other));
    // With no write, none of the first learner's progress has reached Sam's row.
    EXPECT_EQ(_cloud.count("PATCH", "/rest"), 0);

    // A third account without a row gets a fresh state, uploaded as is.
    const QString third = QStringLiteral("kim@example.com");
    test::run(device.sync->signOut());
    ASSERT_TRUE(device.signIn(third));
    // The device still held Sam's state before this sign-in. Uploading that would have given the
    // new account someone else's progress.
    EXPECT_EQ(device.controller->state(), UserState{});
    EXPECT_EQ(row(third).rev, 1);
    EXPECT_EQ(row(third).data, UserState{}.toJson());
    EXPECT_EQ(row(kEmail).data["xp"], 100); // the first learner's copy is untouched
}

TEST_F(CloudSyncTest, RejectedTokenIsRefreshedOnceAndTheNewSessionSaved) {
    Device device(_cloud, _clock, onboarded(100));
    ASSERT_TRUE(device.signIn());
    // A copy, because the refresh replaces the engine's session.
    const Session before = *device.sync->session();
    // The engine still takes its token for valid, so it learns of the refusal only from the answer
    // to its request. It then has to refresh and repeat that request within the same sync.
    _cloud.revokeAccessTokens();
    device.controller->edit([](UserState& s) { s.xp += 1; });
    device.syncNow();

    EXPECT_EQ(device.sync->status(), SyncStatus::synced);
    EXPECT_NE(device.sync->session()->accessToken, before.accessToken);
    EXPECT_EQ(row().data["xp"], 101);
    const auto sealed = device.meta()["session"].get<std::string>();
    // Opens the stored text to show that the new session is on disk as well. A restart with the
    // old one would come back with a replaced token.
    EXPECT_EQ(Session::fromJson(Json::parse(device.protector->unprotect(sealed).value())),
              *device.sync->session());
}

TEST_F(CloudSyncTest, SessionNearExpiryIsRefreshedBeforeTheSync) {
    Device device(_cloud, _clock, onboarded(100));
    ASSERT_TRUE(device.signIn());
    const Session before = *device.sync->session();
    // Sessions last 3600 seconds here, so after 3570 the token is still valid but has only 30
    // seconds left.
    _clock.advanceSeconds(3600 - 30);
    _cloud.clearRequests();
    device.syncNow();

    const auto requests = _cloud.requests();
    // An assertion rather than an expectation, because the next lines index into the list.
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, "/auth/v1/token");
    EXPECT_EQ(requests[1].method, "GET");
    EXPECT_NE(device.sync->session()->accessToken, before.accessToken);
    // The new lifetime counts from the moment of the refresh, not from the old expiry.
    EXPECT_EQ(device.sync->session()->expires, _clock.now().addSeconds(3600));
    const auto sealed = device.meta()["session"].get<std::string>();
    EXPECT_EQ(Session::fromJson(Json::parse(device.protector->unprotect(sealed).value())),
              *device.sync->session());
}

TEST_F(CloudSyncTest, RefusedRefreshSignsOutButKeepsTheOwner) {
    Device device(_cloud, _clock, onboarded(100));
    ASSERT_TRUE(device.signIn());
    const Json before = device.state();
    // The revoked token forces a refresh, and the fault below makes the cloud refuse that too, so
    // the engine has no way left to stay signed in.
    _cloud.revokeAccessTokens();
    _cloud.failNext("POST", "/auth/v1/token",
                    {.status = 400, .body = R"({"msg": "Invalid Refresh Token"})"});
    device.syncNow();

    EXPECT_EQ(device.sync->status(), SyncStatus::signedOut);
    EXPECT_EQ(device.sync->lastError(),
              QStringLiteral("You were signed out. Sign in again to keep syncing."));
    // Keeping the owner matters: when the same learner signs in again, the progress made in
    // between is merged and not replaced.
    EXPECT_EQ(device.sync->owner(), userId());
    EXPECT_EQ(device.meta(), (Json{{"owner", userId()}}));
    EXPECT_EQ(device.state(), before);
}

// The name becomes part of the test's name, so it may contain only letters and digits. The
// printing function keeps GoogleTest from showing the struct as raw bytes.
struct FailureCase {
    std::string name;
    LocalCloud::Fault fault;
    SyncStatus status;
    QString message;
    friend void PrintTo(const FailureCase& row, std::ostream* out) { *out << row.name; }
};

class CloudSyncFailures : public CloudSyncTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(CloudSyncFailures, EndInAStatusAndASentenceWithNothingChanged) {
    // The timeouts are 300 ms so that the 700 ms delay of the first case exceeds them without
    // slowing the suite.
    Device device(_cloud, _clock, onboarded(100), {.head = 300ms, .body = 300ms});
    ASSERT_TRUE(device.signIn());
    device.controller->edit([](UserState& s) { s.xp += 5; });
    const Json local = device.state();
    // Taken after the edit, so the later comparison shows that a failed sync moves neither base,
    // revision nor sync time. If the base moved without a merge, the device's 5 XP could be lost
    // or counted twice.
    const Json metaBefore = device.meta();
    const LocalCloud::Row rowBefore = row();

    // The fault hits just the next matching request, so the second sync below meets a working
    // cloud.
    _cloud.failNext("GET", "/rest/v1/user_state", GetParam().fault);
    device.syncNow();

    EXPECT_EQ(device.sync->status(), GetParam().status);
    EXPECT_EQ(device.sync->lastError(), GetParam().message);
    EXPECT_EQ(device.state(), local);
    EXPECT_EQ(device.meta(), metaBefore);
    EXPECT_EQ(row().data, rowBefore.data);
    EXPECT_EQ(row().rev, rowBefore.rev);

    // The next sync tries again and clears the sentence.
    device.syncNow();
    EXPECT_EQ(device.sync->status(), SyncStatus::synced);
    EXPECT_EQ(device.sync->lastError(), QString());
    EXPECT_EQ(row().data["xp"], 105);
}

const QString kNoConnection =
    QStringLiteral("No connection. Your progress is saved on this device and will sync later.");
const QString kGeneral = QStringLiteral("Sync failed. Your progress is safe on this device.");

// The cases differ in whether a whole answer arrived. Without one the status is offline; with one
// it is an error, showing the server's own message if it sent one, the number for a bare failure,
// and the general sentence for a body that cannot be used.
INSTANTIATE_TEST_SUITE_P(
    Cases, CloudSyncFailures,
    testing::Values(
        FailureCase{"TimeOut", {.delay = 700ms}, SyncStatus::offline, kNoConnection},
        FailureCase{"DroppedConnection",
                    {.status = 200, .body = "[]", .dropAfterHead = true},
                    SyncStatus::offline,
                    kNoConnection},
        FailureCase{"ServerError",
                    {.status = 503, .body = ""},
                    SyncStatus::error,
                    QStringLiteral("Server error (503)")},
        FailureCase{"ServerMessage",
                    {.status = 500, .body = R"({"message": "Database is resting"})"},
                    SyncStatus::error,
                    QStringLiteral("Database is resting")},
        FailureCase{
            "MalformedBody", {.status = 200, .body = "{not json"}, SyncStatus::error, kGeneral},
        FailureCase{
            "RowOfTheWrongShape",
            {.status = 200,
             .body = R"([{"data": {"profile": {"onboarded": true}, "lessons": 5}, "rev": 9}])"},
            SyncStatus::error,
            kGeneral}),
    [](const testing::TestParamInfo<FailureCase>& row) { return row.param.name; });

TEST_F(CloudSyncTest, UnreadableCloudDocumentIsNeitherAppliedNorWrittenBack) {
    Device device(_cloud, _clock, onboarded(100));
    ASSERT_TRUE(device.signIn());
    // Kept for comparison, since a rejected document must not become the base or move the
    // revision, or later merges would start from something the device never took.
    const std::int64_t rev = device.sync->rev();
    const Json base = *device.sync->base();
    Json broken = row().data;
    broken["profile"]["grade"] = "wizard"; // merges fine, but is no learner state
    broken["xp"] = 400;
    _cloud.writeAsAnotherDevice(userId(), broken);
    const Json local = device.state();

    device.syncNow();
    EXPECT_EQ(device.sync->status(), SyncStatus::error);
    EXPECT_EQ(device.sync->lastError(), kGeneral);
    // The valid 400 XP in the broken document must not get through either; the document is taken
    // whole or not at all.
    EXPECT_EQ(device.state(), local);
    EXPECT_EQ(device.sync->rev(), rev);
    EXPECT_EQ(*device.sync->base(), base);
    EXPECT_EQ(row().data, broken);
    EXPECT_EQ(_cloud.count("PATCH", "/rest"), 0);
}

// The update landed but its answer was lost: the next sync must not take the
// landed document for the other side's change and count this device's XP twice.
TEST_F(CloudSyncTest, UpdateWhoseAnswerWasLostIsNotCountedTwice) {
    Device device(_cloud, _clock, onboarded(100), {.head = 300ms, .body = 300ms});
    ASSERT_TRUE(device.signIn());
    // Another device's change makes the merged document differ from both sides.
    Json other = row().data;
    // The merged document now has 110 XP from this device and 7 answers from the other.
    other["answered"] = 7;
    _cloud.writeAsAnotherDevice(userId(), other);
    device.controller->edit([](UserState& s) { s.xp += 10; });

    // The cloud carries the update out after 700 ms, but the device gives up after 300 and cannot
    // know whether it landed.
    _cloud.failNext("PATCH", "/rest/v1/user_state", {.delay = 700ms});
    device.syncNow();
    EXPECT_EQ(device.sync->status(), SyncStatus::offline);
    // The next sync must find the landed document, so the test waits until it is in the row.
    ASSERT_TRUE(test::waitUntil([&] { return row().data["xp"] == 110; }));

    device.controller->edit([](UserState& s) { s.xp += 1; });
    device.syncNow();
    EXPECT_EQ(device.sync->status(), SyncStatus::synced);
    // Against the old base of 100, the local 111 and the landed 110 would add up to 100 + 11 + 10
    // = 121. The right answer is 111, because those 10 are this device's own.
    EXPECT_EQ(device.controller->state().xp, 111);
    EXPECT_EQ(device.controller->state().questionsAnswered, 7);
    EXPECT_EQ(row().data["xp"], 111);
}

TEST_F(CloudSyncTest, BurstOfChangesSyncsOnceAfterTheLast) {
    // The app waits four seconds after the last change; the test, 150 ms.
    EXPECT_EQ(CloudSync::Options{}.debounce, 4s);
    Device device(_cloud, _clock, onboarded(100), {}, 150ms);
    ASSERT_TRUE(device.signIn());
    _cloud.clearRequests();
    // The ten edits are 40 ms apart and take about 400 ms together, well beyond the 150 ms
    // debounce. No request may have gone out by the end, which holds only if each edit restarts
    // the wait.
    for (int i = 0; i < 10; ++i) {
        device.controller->edit([](UserState& s) { s.xp += 1; });
        test::waitUntil([] { return false; }, 40);
    }
    EXPECT_EQ(_cloud.count("GET", "/rest"), 0);
    ASSERT_TRUE(test::waitUntil([&] { return row().data["xp"] == 110; }));
    // Leaves time for a second, unwanted sync to show itself before the requests are counted.
    test::waitUntil([] { return false; }, 400);
    EXPECT_EQ(_cloud.count("GET", "/rest"), 1);
}

TEST_F(CloudSyncTest, RequestsDuringASyncCauseExactlyOneMorePass) {
    Device device(_cloud, _clock, onboarded(100));
    ASSERT_TRUE(device.signIn());
    _cloud.clearRequests();
    // Holds the first pass open for 300 ms, so that the other three calls arrive while it is
    // running.
    _cloud.failNext("GET", "/rest/v1/user_state", {.delay = 300ms});

    int finished = 0;
    // The coroutines reach their captures through this lambda object, so it has to live until all
    // four have finished.
    auto first = [&]() -> QCoro::Task<> {
        co_await device.sync->syncNow();
        ++finished;
    };
    // The task runs at once up to its first suspension, so the engine is already syncing when the
    // call returns.
    auto running = first();
    ASSERT_TRUE(device.sync->isSyncing());
    // Keeps the three task objects alive while their coroutines wait.
    std::vector<QCoro::Task<>> waiting;
    for (int i = 0; i < 3; ++i) {
        waiting.push_back(first());
    }
    ASSERT_TRUE(test::waitUntil([&] { return finished == 4; }));
    // One request belongs to the running pass and one to the single pass shared by the three later
    // calls. Dropping those calls would give 1, and running each by itself would give 4.
    EXPECT_EQ(_cloud.count("GET", "/rest"), 2);
    EXPECT_FALSE(device.sync->isSyncing());
}

TEST_F(CloudSyncTest, StoredSignInSurvivesARestartSealedAndIsUselessElsewhere) {
    Device device(_cloud, _clock, onboarded(100));
    ASSERT_TRUE(device.signIn());
    const Session session = *device.sync->session();
    const Json meta = device.meta();

    device.makeEngine();
    // The new engine knows only what the meta file tells it, so the session and revision checked
    // below were read back from disk.
    test::run(device.sync->init());
    EXPECT_EQ(device.sync->status(), SyncStatus::synced);
    EXPECT_EQ(device.sync->session(), session);
    EXPECT_EQ(device.sync->rev(), 1);

    // Copied to another user's account (another key): signed out, nothing kept.
    QTemporaryDir otherKeys;
    // The engine was built with the previous protector, so `makeEngine` has to follow before the
    // engine is used again.
    device.protector = std::make_unique<KeyFileProtector>(otherKeys.filePath(QStringLiteral("k")));
    device.makeEngine();
    test::run(device.sync->init());
    EXPECT_EQ(device.sync->status(), SyncStatus::signedOut);
    EXPECT_FALSE(device.sync->base());
    EXPECT_FALSE(device.sync->owner());
    EXPECT_EQ(device.sync->rev(), 0);
}

TEST_F(CloudSyncTest, SessionStoredInTheClearIsSealedAtOnce) {
    Device device(_cloud, _clock, onboarded(100));
    ASSERT_TRUE(device.signIn());
    const Session session = *device.sync->session();
    Json meta = device.meta();
    // Puts the session in as a readable object where the sealed text normally stands.
    meta["session"] = session.toJson();
    test::waitFor(device.syncStore.save(meta));

    device.makeEngine();
    test::run(device.sync->init());
    EXPECT_EQ(device.sync->session(), session);
    const Json rewritten = device.meta();
    ASSERT_TRUE(rewritten["session"].is_string());
    // The sealed text must open to the exact session, which shows that it was converted and not
    // replaced by a new sign-in.
    EXPECT_EQ(device.protector->unprotect(rewritten["session"].get<std::string>()),
              session.toJson().dump());
}

TEST_F(CloudSyncTest, MetaFileReadingStopsAtTheFirstFaultyKey) {
    Device device(_cloud, _clock, onboarded(100));
    // `synced` is the faulty key, a number where a time belongs. Revision 4 is kept because it is
    // read before that key, while the base and the owner stay unset even though the file has them.
    test::waitFor(device.syncStore.save(Json{
        {"session", nullptr}, {"base", {{"xp", 1}}}, {"rev", 4}, {"synced", 5}, {"owner", "u1"}}));
    device.makeEngine();
    test::run(device.sync->init());
    EXPECT_EQ(device.sync->status(), SyncStatus::signedOut);
    EXPECT_EQ(device.sync->rev(), 4);
    EXPECT_FALSE(device.sync->syncedAt());
    EXPECT_FALSE(device.sync->base());
    EXPECT_FALSE(device.sync->owner());
}

TEST_F(CloudSyncTest, ResetForgetsTheDeviceAndDeletesTheMetaFile) {
    Device device(_cloud, _clock, onboarded(100));
    ASSERT_TRUE(device.signIn());
    // Goes through the controller, which has to pass the reset on to the engine it was given.
    // Unlike sign-out, this drops the owner as well.
    test::run(device.controller->resetAll());
    EXPECT_EQ(device.sync->status(), SyncStatus::signedOut);
    EXPECT_FALSE(device.sync->owner());
    // Deleting the file is queued like a write, so the check has to wait for it.
    device.syncStore.waitForWrites(5000);
    EXPECT_FALSE(QFile::exists(device.syncStore.file()));
    EXPECT_EQ(row().data["xp"], 100); // the cloud copy stays
}

// A sync that starts in the moment between the end of one and sign-out or
// reset going on must finish before the session is cleared, never after.
TEST_F(CloudSyncTest, SyncStartedAsSignOutOrResetWaitsEndsBeforeTheSessionIsCleared) {
    for (const bool reset : {false, true}) {
        SCOPED_TRACE(reset ? "reset" : "sign-out");
        // Each round has its own cloud, so the second one starts without the first one's account,
        // row or faults.
        LocalCloud cloud;
        Device device(cloud, _clock, onboarded(100));
        ASSERT_TRUE(device.signIn());
        // Keeps the first sync running long enough for the sign-out or reset to begin while it is
        // still busy.
        cloud.failNext("GET", "/rest/v1/user_state", {.delay = 200ms});
        auto first = device.sync->syncNow();
        ASSERT_TRUE(device.sync->isSyncing());
        // Each pass that ends queues another sync ahead of the waiting caller
        // (three times, so it stops).
        int started = 0;
        QObject::connect(device.sync.get(), &CloudSync::changed, device.sync.get(), [&] {
            if (started < 3 && device.sync->status() == SyncStatus::synced) {
                ++started;
                QTimer::singleShot(0, device.sync.get(), [&] { (void)device.sync->syncNow(); });
            }
        });
        auto ending = reset ? device.sync->forgetDevice() : device.sync->signOut();
        test::run(std::move(ending));
        // Shows that all three extra syncs really started; otherwise the test would pass without
        // having met the situation it is about.
        EXPECT_EQ(started, 3);
        EXPECT_FALSE(device.sync->isSyncing());
        EXPECT_EQ(device.sync->status(), SyncStatus::signedOut);
        // Gives a sync that outlived the clearing time to do harm. It would write its base and
        // revision back to the meta file, which the checks below would find.
        test::waitUntil([] { return false; }, 300);
        device.syncStore.waitForWrites(5000);
        if (reset) {
            EXPECT_FALSE(QFile::exists(device.syncStore.file()));
        } else {
            EXPECT_EQ(device.meta(), (Json{{"owner", cloud.userId(kEmail.toStdString()).value()}}));
        }
    }
}

TEST_F(CloudSyncTest, SignInCodeProblemsKeepWaitingForTheCode) {
    Device device(_cloud, _clock, onboarded(100));
    // The address is typed with spaces and capitals; the engine has to trim it and lower its case
    // before sending it.
    EXPECT_TRUE(test::run(device.sync->sendCode(QStringLiteral("  Priya@Example.com "))));
    EXPECT_EQ(device.sync->status(), SyncStatus::awaitingCode);
    EXPECT_EQ(device.sync->email(), kEmail);
    EXPECT_EQ(_cloud.requests().back().body, R"({"email":"priya@example.com","create_user":true})");

    EXPECT_FALSE(test::run(device.sync->verifyCode(QStringLiteral("000000x"))));
    EXPECT_EQ(device.sync->status(), SyncStatus::awaitingCode);
    EXPECT_EQ(device.sync->lastError(),
              QStringLiteral("That code didn't work. Check it, or send a new one."));

    _cloud.failNext("POST", "/auth/v1/verify",
                    {.status = 502, .body = R"({"msg": "Auth is down"})"});
    // A failure of the service is told apart from a wrong code: its own message is shown, so the
    // learner is not sent to look for a typing mistake.
    EXPECT_FALSE(test::run(device.sync->verifyCode(QStringLiteral("1"))));
    EXPECT_EQ(device.sync->lastError(), QStringLiteral("Auth is down"));

    _cloud.failNext("POST", "/auth/v1/otp", {.status = 200, .body = "{}", .dropAfterHead = true});
    // The code could not be sent, so there is none to wait for and the status falls back from
    // waiting to signed out.
    EXPECT_FALSE(test::run(device.sync->sendCode(kEmail)));
    EXPECT_EQ(device.sync->status(), SyncStatus::signedOut);
    EXPECT_EQ(device.sync->lastError(), kNoConnection);

    // Cancelling when already signed out keeps the status and clears the leftover message.
    device.sync->cancelSignIn();
    EXPECT_EQ(device.sync->status(), SyncStatus::signedOut);
    EXPECT_EQ(device.sync->lastError(), QString());
}

TEST(CloudSyncNotConfigured, DoesNothingAndSaysSo) {
    QTemporaryDir folder;
    FileStateStore store(folder.path(), QStringLiteral("sync"));
    KeyFileProtector protector(folder.filePath(QStringLiteral("key")));
    // A document that counts what the engine does with it.
    struct CountingDocument : LearnerDocument {
        // Mutable because `snapshot` is const but still has to be counted.
        mutable int read = 0;
        int applied = 0;
        std::shared_ptr<const UserStateSnapshot> snapshot() const override {
            ++read;
            return std::make_shared<const UserStateSnapshot>(UserState{});
        }
        void replace(UserState) override { ++applied; }
    } document;
    // Passing no API is what makes the engine count as not configured.
    CloudSync sync(nullptr, store, protector, document);
    test::run(sync.init());
    EXPECT_EQ(sync.status(), SyncStatus::notConfigured);
    EXPECT_FALSE(test::run(sync.sendCode(kEmail)));
    sync.localChanged();
    test::run(sync.syncNow());
    // None of the calls above may read the document, change it or create the meta file, so the app
    // works as a purely local one.
    EXPECT_EQ(document.read, 0);
    EXPECT_EQ(document.applied, 0);
    EXPECT_FALSE(QFile::exists(store.file()));
}

TEST(SessionProtection, KeyIsPrivateAndSealedTextsOpenOnlyWithIt) {
    QTemporaryDir folder;
    // The `config` folder does not exist yet, so the protector has to create it along with the
    // key.
    const QString keyFile = folder.filePath(QStringLiteral("config/session.key"));
    KeyFileProtector protector(keyFile);
    const auto sealed = protector.protect("secret session");
    ASSERT_TRUE(sealed);
    EXPECT_EQ(sealed->find("secret"), std::string::npos);
    EXPECT_EQ(protector.unprotect(*sealed), "secret session");
    EXPECT_NE(protector.protect("secret session"), sealed); // fresh nonce each time

    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(keyFile).constData(), &info), 0);
    // The mask leaves the permission bits and drops the file type. 0600 means that only the owner
    // can read and write the key.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // A second object has nothing but the file to go by, so this shows that the key was stored and
    // is used again.
    EXPECT_EQ(KeyFileProtector(keyFile).unprotect(*sealed), "secret session");
    EXPECT_FALSE(KeyFileProtector(folder.filePath(QStringLiteral("other.key"))).unprotect(*sealed));
    std::string tampered = *sealed;
    // The new character always differs from the old one: 'A' becomes 'B', and anything else
    // becomes 'A'. One changed character is enough for the text to be refused as a whole.
    tampered[tampered.size() - 3] = tampered[tampered.size() - 3] == 'A' ? 'B' : 'A';
    EXPECT_FALSE(protector.unprotect(tampered));

    // A key others can read is no longer trusted: replaced, old texts unopenable.
    ::chmod(QFile::encodeName(keyFile).constData(), 0644);
    // A new object meets the file in its widened state, as the app would at its next start.
    KeyFileProtector reopened(keyFile);
    EXPECT_FALSE(reopened.unprotect(*sealed));
    // Protecting still works after the old key is dropped, and the key file is private again.
    ASSERT_TRUE(reopened.protect("new"));
    ASSERT_EQ(::stat(QFile::encodeName(keyFile).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

} // namespace
} // namespace orvanta
