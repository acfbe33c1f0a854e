/*
 * Builds a microsecond stopwatch over a QElapsedTimer; copies of the returned function share one
 * start.
 */
#include "ui/page/stopwatch.h"

#include <QElapsedTimer>

#include <memory>

namespace orvanta {

Stopwatch monotonicStopwatch() {
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    return [timer] { return std::chrono::microseconds(timer->nsecsElapsed() / 1000); };
}

} // namespace orvanta
