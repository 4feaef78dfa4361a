// Text formatting as the game's countdowns and score texts use it. Formatting into a reused
// buffer must not allocate; Format itself allocates only its result.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <string>

#include <benchmark/benchmark.h>

#include "common/StringUtils.h"
#include "common/UIUtil.h"

namespace {
std::atomic<long long> allocations{0};
}  // namespace

[[gnu::noinline]] void* CountedAlloc(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void CountedFree(void* p) noexcept { std::free(p); }

void* operator new(std::size_t n) { return CountedAlloc(n); }
void* operator new[](std::size_t n) { return CountedAlloc(n); }
void operator delete(void* p) noexcept { CountedFree(p); }
void operator delete[](void* p) noexcept { CountedFree(p); }
void operator delete(void* p, std::size_t) noexcept { CountedFree(p); }
void operator delete[](void* p, std::size_t) noexcept { CountedFree(p); }

namespace {

using Brackle::Quillory::Main::FormatArg;
using Brackle::Quillory::Main::StringUtils;
using Brackle::Quillory::Main::UIUtil;

void Report(benchmark::State& state, long long before) {
    state.counters["allocs_per_op"] =
        benchmark::Counter(static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations()));
}

void BM_FormatIntoReusedBuffer(benchmark::State& state) {
    std::string out;
    out.reserve(64);
    const FormatArg args[] = {1234567, 0.25, 7};
    long long before = allocations.load();
    for (auto _ : state) {
        out.clear();
        StringUtils::TryFormatTo(out, "{0:N0} x {1:0.0} ({2:00})", args);
        benchmark::DoNotOptimize(out.data());
    }
    Report(state, before);
}
BENCHMARK(BM_FormatIntoReusedBuffer);

void BM_FormatRevenueLine(benchmark::State& state) {
    long long before = allocations.load();
    for (auto _ : state) {
        std::string s = StringUtils::Format("AdUnitId: {0}; AdPlacement: {1}; Revenue: {2}", "unit-id", "menu", 0.0125);
        benchmark::DoNotOptimize(s.data());
    }
    Report(state, before);
}
BENCHMARK(BM_FormatRevenueLine);

void BM_ToStringTime(benchmark::State& state) {
    long long before = allocations.load();
    for (auto _ : state) {
        std::string s = UIUtil::ToStringTime(std::chrono::seconds(97261), false);
        benchmark::DoNotOptimize(s.data());
    }
    Report(state, before);
}
BENCHMARK(BM_ToStringTime);

}  // namespace

BENCHMARK_MAIN();
