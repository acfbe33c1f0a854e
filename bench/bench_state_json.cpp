// The learner document is rewritten whole after every answer: what encoding and
// decoding it costs as the document grows with years of use, and the floor a
// save cannot go below (the fastest encoding plus a durable write).
#include "app/data/storage_io.h"
#include "shipped_content.h"
#include "state_fixture.h"

#include <nlohmann/json.hpp>

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QTemporaryDir>

namespace {

using orvanta::Json;
using orvanta::UserState;

void sizes(benchmark::internal::Benchmark* b) {
    for (const int cards : orvanta::bench::kStateSizes) {
        b->Arg(cards);
    }
}

UserState stateOf(const benchmark::State& run) {
    return orvanta::bench::realisticState(static_cast<int>(run.range(0)),
                                          *orvanta::bench::shippedContent().content);
}

void StateParse(benchmark::State& run) {
    const std::string text = stateOf(run).toJsonText();
    for (auto _ : run) {
        const UserState state = UserState::fromJson(Json::parse(text));
        benchmark::DoNotOptimize(&state);
    }
    run.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(StateParse)->Apply(sizes)->Unit(benchmark::kMillisecond);

// Through the JSON tree, as the general-purpose save path encodes.
void StateSerializeTree(benchmark::State& run) {
    const UserState state = stateOf(run);
    for (auto _ : run) {
        const std::string text = state.toJson().dump();
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(StateSerializeTree)->Apply(sizes)->Unit(benchmark::kMillisecond);

// Straight to text, as the controller saves.
void StateSerialize(benchmark::State& run) {
    const UserState state = stateOf(run);
    for (auto _ : run) {
        const std::string text = state.toJsonText();
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(StateSerialize)->Apply(sizes)->Unit(benchmark::kMillisecond);

// Floor: the fastest encoding, then a durable write (temp file, flush, rename).
void FloorSerializeAndWriteDurably(benchmark::State& run) {
    const UserState state = stateOf(run);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("state.json"));
    for (auto _ : run) {
        const std::string text = state.toJsonText();
        const QString problem = orvanta::storageio::writeDurably(
            path, QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size())));
        benchmark::DoNotOptimize(problem.isEmpty());
    }
}
BENCHMARK(FloorSerializeAndWriteDurably)
    ->Apply(sizes)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Floor: the durable write alone.
void FloorWriteDurably(benchmark::State& run) {
    const std::string text = stateOf(run).toJsonText();
    const QByteArray bytes = QByteArray::fromStdString(text);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("state.json"));
    for (auto _ : run) {
        const QString problem = orvanta::storageio::writeDurably(path, bytes);
        benchmark::DoNotOptimize(problem.isEmpty());
    }
}
BENCHMARK(FloorWriteDurably)->Apply(sizes)->Unit(benchmark::kMillisecond)->UseRealTime();

// Floor: a plain in-memory copy of the same bytes.
void FloorPlainCopy(benchmark::State& run) {
    const std::string text = stateOf(run).toJsonText();
    for (auto _ : run) {
        std::string copy = text;
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(FloorPlainCopy)->Apply(sizes)->Unit(benchmark::kMillisecond);

// A plain copy of the whole state, for scale beside the snapshot a commit takes
// on the event loop (the commit benchmark's event-loop share).
void StateCopy(benchmark::State& run) {
    const UserState state = stateOf(run);
    for (auto _ : run) {
        const UserState copy = state;
        benchmark::DoNotOptimize(&copy);
    }
}
BENCHMARK(StateCopy)->Apply(sizes)->Unit(benchmark::kMillisecond);

} // namespace
