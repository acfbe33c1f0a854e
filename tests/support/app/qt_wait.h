#pragma once

#include <QFuture>

#include <QCoroTask>

#include <exception>
#include <functional>
#include <optional>

namespace orvanta::test {

// Runs the event loop until `done` holds or `timeoutMs` pass; gives `done()`.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 5000);

// Runs the event loop until the future finishes (at most 10 s).
void waitFor(const QFuture<void>& future);

// Runs the event loop until the task finishes and gives its result, rethrowing
// what it threw (at most 10 s).
template <typename T> T run(QCoro::Task<T> task) {
    std::optional<T> result;
    std::exception_ptr error;
    bool done = false;
    auto wrapper = [&]() -> QCoro::Task<> {
        try {
            result.emplace(co_await std::move(task));
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
    };
    QCoro::Task<> running = wrapper();
    waitUntil([&done] { return done; }, 10000);
    if (error) {
        std::rethrow_exception(error);
    }
    return std::move(result.value());
}

void run(QCoro::Task<> task);

} // namespace orvanta::test
