#include "support/app/qt_wait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>

#include <stdexcept>

namespace orvanta::test {

bool waitUntil(const std::function<bool()>& done, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired()) {
            return done();
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

void waitFor(const QFuture<void>& future) {
    waitUntil([&future] { return future.isFinished(); }, 10000);
}

void run(QCoro::Task<> task) {
    std::exception_ptr error;
    bool done = false;
    auto wrapper = [&]() -> QCoro::Task<> {
        try {
            co_await std::move(task);
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
    };
    QCoro::Task<> running = wrapper();
    if (!waitUntil([&done] { return done; }, 10000)) {
        throw std::runtime_error("the task did not finish within 10 s");
    }
    if (error) {
        std::rethrow_exception(error);
    }
}

} // namespace orvanta::test
