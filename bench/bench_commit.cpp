// One answer, the way the app commits it: the controller updates the card, the
// rating and the rewards, takes a snapshot of the state on the event loop and
// hands it to the store's writer, which encodes it and writes it durably (temp
// file, flush, rename). Measured to the document on disk, and for the part the event loop
// itself spends (the time the window cannot repaint).
#include "app/data/state_store.h"
#include "app/state/app_controller.h"
#include "shipped_content.h"
#include "state_fixture.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <chrono>
#include <memory>

namespace {

using namespace orvanta;
using namespace std::chrono_literals;

struct CommitRig {
    explicit CommitRig(int cards)
        : store(folder.path(), QStringLiteral("state"))
        , controller(shipped().content, shipped().rules,
                     bench::realisticState(cards, *shipped().content), store) {
        for (const Question* question : shipped().content->coreQuestions()) {
            questions.push_back(question);
        }
    }

    static const PackagedContent& shipped() { return bench::shippedContent(); }

    // A real question whose card exists (beyond the fresh state), answered right.
    void answerNext() {
        const Question& question = *questions[next++ % questions.size()];
        benchmark::DoNotOptimize(controller.answer(question, question.answer, 9s));
    }

    // The write is on disk and its end reported on the event loop.
    void waitUntilDurable() {
        const QFuture<void> pending = store.pending();
        while (!pending.isFinished()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    }

    QTemporaryDir folder;
    FileStateStore store;
    AppController controller;
    std::vector<const Question*> questions;
    std::size_t next = 0;
};

void sizes(benchmark::internal::Benchmark* b) {
    for (const int cards : bench::kStateSizes) {
        b->Arg(cards);
    }
}

void CommitUntilDurable(benchmark::State& run) {
    CommitRig rig(static_cast<int>(run.range(0)));
    rig.answerNext();
    rig.waitUntilDurable();
    for (auto _ : run) {
        rig.answerNext();
        rig.waitUntilDurable();
    }
    if (rig.store.saveProblem()) {
        run.SkipWithError("a write failed");
    }
}
BENCHMARK(CommitUntilDurable)
    ->Apply(sizes)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// The event loop's share: from the call to `answer` until it returns.
void CommitOnEventLoop(benchmark::State& run) {
    CommitRig rig(static_cast<int>(run.range(0)));
    for (auto _ : run) {
        rig.answerNext();
        run.PauseTiming();
        rig.waitUntilDurable();
        run.ResumeTiming();
    }
}
BENCHMARK(CommitOnEventLoop)->Apply(sizes)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
