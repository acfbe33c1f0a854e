// Start-up reads the whole shipped content and the CPD rules before anything shows.
#include "shipped_content.h"

#include <benchmark/benchmark.h>

namespace {

void LoadContentAndRules(benchmark::State& run) {
    const orvanta::AssetReader assets = orvanta::bench::shippedAssets();
    for (auto _ : run) {
        const orvanta::PackagedContent packaged = orvanta::loadPackagedContent(assets);
        benchmark::DoNotOptimize(packaged.content.get());
    }
}
BENCHMARK(LoadContentAndRules)->Unit(benchmark::kMillisecond);

} // namespace
