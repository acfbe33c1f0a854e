#pragma once

#include "app/data/state_store.h"
#include "app/state/app_controller.h"
#include "core/data/content_pack.h"
#include "core/domain/cpd_rules.h"
#include "support/app/fake_clock.h"
#include "support/core/small_rules.h"

#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <string_view>

namespace orvanta::test {

// A controller over fixture content and the small CPD scheme, saving to a real
// state.json in a temporary folder, on a clock the test moves. Built the way
// start-up builds it, from `stored` written to state.json first when given.
class ControllerHarness {
public:
    // Monday 2 March 2026, 09:00: inside the CPD year Jan–Dec 2026 for renewal month 1.
    static DateTime defaultStart() { return at(2026, 3, 2, 9, 0); }

    // `rules` none means the small scheme.
    explicit ControllerHarness(ContentPack content, std::optional<UserState> stored = std::nullopt,
                               DateTime start = defaultStart(),
                               std::shared_ptr<const CpdRules> rules = nullptr);
    ~ControllerHarness();

    AppController& controller() { return *_controller; }
    AppController* operator->() { return _controller.get(); }
    const UserState& state() const { return _controller->state(); }
    const std::shared_ptr<const ContentPack>& content() const { return _content; }
    FileStateStore& store() { return *_store; }

    // The content's question with the id; fails the test when there is none.
    const Question& question(std::string_view id) const;
    // state.json as it stands once every save queued so far has landed (it
    // queues none of its own).
    UserState saved();

    FakeClock clock;

private:
    QTemporaryDir _folder;
    std::shared_ptr<const ContentPack> _content;
    std::unique_ptr<FileStateStore> _store;
    std::unique_ptr<AppController> _controller;
};

} // namespace orvanta::test
