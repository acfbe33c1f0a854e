// The learner document is rewritten whole after every answer: what encoding and
// decoding it costs as the document grows with years of use.
#include "app/data/storage_io.h"
#include "state_fixture.h"

#include <nlohmann/json.hpp>

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QTemporaryDir>

namespace {

using orvanta::Json;
using orvanta::UserState;

void sizes(benchmark::internal::Benchmark* b) { b->Arg(0)->Arg(1000)->Arg(5000)->Arg(20000); }

void StateToJsonText(benchmark::State& run) {
    const UserState state = orvanta::bench::realisticState(static_cast<int>(run.range(0)));
    std::size_t bytes = 0;
    for (auto _ : run) {
        const std::string text = state.toJson().dump();
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    run.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(StateToJsonText)->Apply(sizes)->Unit(benchmark::kMillisecond);

void StateFromJsonText(benchmark::State& run) {
    const std::string text =
        orvanta::bench::realisticState(static_cast<int>(run.range(0))).toJson().dump();
    for (auto _ : run) {
        const UserState state = UserState::fromJson(Json::parse(text));
        benchmark::DoNotOptimize(&state);
    }
}
BENCHMARK(StateFromJsonText)->Apply(sizes)->Unit(benchmark::kMillisecond);

// Floor: a document already encoded, written durably (temp file, flush, rename).
void DurableWriteOfEncodedBytes(benchmark::State& run) {
    const QByteArray bytes = QByteArray::fromStdString(
        orvanta::bench::realisticState(static_cast<int>(run.range(0))).toJson().dump());
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("state.json"));
    for (auto _ : run) {
        const QString problem = orvanta::storageio::writeDurably(path, bytes);
        benchmark::DoNotOptimize(problem.isEmpty());
    }
}
BENCHMARK(DurableWriteOfEncodedBytes)->Apply(sizes)->Unit(benchmark::kMillisecond);

// Floor: a plain in-memory copy of the same bytes.
void PlainCopyOfEncodedBytes(benchmark::State& run) {
    const std::string text =
        orvanta::bench::realisticState(static_cast<int>(run.range(0))).toJson().dump();
    for (auto _ : run) {
        std::string copy = text;
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(PlainCopyOfEncodedBytes)->Apply(sizes)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
