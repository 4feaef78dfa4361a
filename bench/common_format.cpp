// Text formatting as the game's countdowns and score texts use it. Formatting into a reused
// buffer must not allocate; Format itself allocates only its result.
#include <chrono>
#include <string>

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "common/StringUtils.h"
#include "widgets/UIUtil.h"

namespace {

using Brackle::Quillory::Main::FormatArg;
using Brackle::Quillory::Main::StringUtils;
using Brackle::Quillory::Main::UIUtil;

// Times three formatting calls and reports the heap allocations of each operation. Each benchmark
// reads the global counter just before its loop and hands that reading to Report, which divides
// the growth by the iterations: 200 allocations in 100 iterations show as 2. Report has to follow
// the loop, and whatever allocates between the reading and the call is counted as well.
void Report(benchmark::State& state, long long before) {
    state.counters["allocs_per_op"] =
        benchmark::Counter(static_cast<double>(BenchAllocations::count.load() - before) / static_cast<double>(state.iterations()));
}

void BM_FormatIntoReusedBuffer(benchmark::State& state) {
    std::string out;
    // Reserved before the counter is read, so this allocation stays out of the figure. The text is
    // about 20 characters long, well within 64.
    out.reserve(64);
    const FormatArg args[] = {1234567, 0.25, 7};
    long long before = BenchAllocations::count.load();
    for (auto _ : state) {
        // Empties the text but keeps the capacity, without which the next pass would have to
        // allocate again.
        out.clear();
        StringUtils::TryFormatTo(out, "{0:N0} x {1:0.0} ({2:00})", args);
        benchmark::DoNotOptimize(out.data());
    }
    Report(state, before);
}
BENCHMARK(BM_FormatIntoReusedBuffer);

void BM_FormatRevenueLine(benchmark::State& state) {
    long long before = BenchAllocations::count.load();
    for (auto _ : state) {
        // The result is too long for the space inside a std::string in the common libraries, so at
        // least one allocation per pass is expected.
        std::string s = StringUtils::Format("AdUnitId: {0}; AdPlacement: {1}; Revenue: {2}", "unit-id", "menu", 0.0125);
        benchmark::DoNotOptimize(s.data());
    }
    Report(state, before);
}
BENCHMARK(BM_FormatRevenueLine);

void BM_ToStringTime(benchmark::State& state) {
    long long before = BenchAllocations::count.load();
    for (auto _ : state) {
        // 97261 seconds are 1 day, 3 hours, 1 minute and 1 second, so the input runs past a full
        // day.
        std::string s = UIUtil::ToStringTime(std::chrono::seconds(97261), false);
        benchmark::DoNotOptimize(s.data());
    }
    Report(state, before);
}
BENCHMARK(BM_ToStringTime);

}  // namespace

// Defines main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
