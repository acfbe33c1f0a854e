#pragma once

#include "support/core/test_time.h"

#include <functional>
#include <memory>

namespace orvanta::test {

// A clock the test moves by hand. Copies share the same time.
class FakeClock {
public:
    explicit FakeClock(DateTime start)
        : _now(std::make_shared<DateTime>(start)) {}

    DateTime now() const { return *_now; }
    void set(DateTime t) { *_now = t; }
    void advanceSeconds(std::int64_t seconds) { *_now = _now->addSeconds(seconds); }
    void advanceDays(std::int64_t days) { *_now = _now->addDays(days); }

    std::function<DateTime()> clock() const {
        return [time = _now] { return *time; };
    }

private:
    std::shared_ptr<DateTime> _now;
};

} // namespace orvanta::test
