// Each sync merges this device's document with the cloud's against the copy
// both last shared.
#include "core/sync/merge.h"
#include "shipped_content.h"
#include "state_fixture.h"

#include <nlohmann/json.hpp>

#include <benchmark/benchmark.h>

namespace {

void MergeDivergent(benchmark::State& run) {
    const orvanta::bench::Divergent states = orvanta::bench::divergentStates(
        static_cast<int>(run.range(0)), *orvanta::bench::shippedContent().content);
    const std::optional<orvanta::Json> base = states.base.toJson();
    const orvanta::Json local = states.local.toJson();
    const orvanta::Json remote = states.remote.toJson();
    for (auto _ : run) {
        const orvanta::Json merged = orvanta::merge::mergeState(base, local, remote);
        benchmark::DoNotOptimize(&merged);
    }
}
BENCHMARK(MergeDivergent)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace
