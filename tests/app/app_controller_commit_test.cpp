/*
 * Runs four controller operations, two of them on an entry id that does not exist, and checks that
 * each is a full commit: one changed signal and one call to the sync hook apiece, with the saved
 * document equal to the live state at the end.
 */
#include "app/state/app_controller.h"

#include "app/state/sync_hook.h"
#include "support/app/controller_harness.h"
#include "support/core/content_builder.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace orvanta {
namespace {

using namespace std::chrono_literals;
using test::ContentBuilder;
using test::ControllerHarness;

class CountingSync : public SyncHook {
public:
    int changes = 0;
    void localChanged() override { ++changes; }
    QCoro::Task<> forgetDevice() override { co_return; }
};

// Operations whose rule changes little or nothing still commit: the pages
// redraw, the state is saved and the sync engine hears of it.
TEST(ControllerCommit, EditsAndSettingsCommitEvenWhenTheyChangeLittle) {
    ControllerHarness h(ContentBuilder().realm("a").skill("a.s", 3).build());
    CountingSync sync;
    h->setSync(&sync);
    QSignalSpy changed(&h.controller(), &AppController::changed);

    h->completeLesson("a.s", 1min);
    h->setStreakMode(StreakMode::weekly, 5);
    h->updateCpdEntry(CpdEntry{.id = "no such id",
                               .title = "Nothing",
                               .type = "informal",
                               .hours = 1,
                               .date = h.clock.now(),
                               .reflection = {},
                               .evidence = {},
                               .realm = std::nullopt,
                               .fromApp = false});
    h->deleteCpdEntry("no such id");

    // One for each of the four calls; skipping the two with the unknown id would give 2.
    EXPECT_EQ(changed.count(), 4);
    EXPECT_EQ(sync.changes, 4);
    EXPECT_EQ(h.saved(), h.state());
    EXPECT_EQ(h.saved().streak.mode, StreakMode::weekly);
    // sync is declared after the harness and so destroyed before it; detaching it keeps the
    // controller from holding a dangling pointer.
    h->setSync(nullptr);
}

} // namespace
} // namespace orvanta
