// Per-frame cost of running tweens, and the heap allocations one update frame makes (target 0).
#include <benchmark/benchmark.h>

#include <vector>

#include "AllocationCounter.h"
#include "platform/engine/tween/TweenManager.h"

namespace {

// A plain value type with the sum, difference and scaling that interpolation needs. It owns no
// heap memory, so copying it through the getters and setters adds nothing to the allocation count.
struct BenchVec3 {
    float x = 0, y = 0, z = 0;
    friend BenchVec3 operator+(BenchVec3 a, BenchVec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend BenchVec3 operator-(BenchVec3 a, BenchVec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend BenchVec3 operator*(BenchVec3 a, float f) { return {a.x * f, a.y * f, a.z * f}; }
};

}  // namespace

namespace {

using Brackle::Engine::Ease;
using Brackle::Engine::LoopType;
using Brackle::Engine::TweenManager;

// A fixed step keeps the simulated time independent of the machine's speed: a 0.75 s tween spans
// 45 updates on any host.
constexpr float FRAME = 1.0f / 60.0f;

// Must run after the timing loop, when the iteration count is final. One iteration is one update,
// so 50 allocations over 1,000 iterations report as 0.05 per frame.
void Report(benchmark::State& state, long long allocations) {
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["tweens"] = static_cast<double>(state.range(0));
}

// Durations grow by a millisecond per tween, from 0.5 s for the first to 0.799 s for the last of
// 300, so the loop ends spread over many frames instead of falling together.
void BM_UpdateFloatTweens(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    TweenManager manager;
    std::vector<float> values(n, 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        // The tween keeps this raw pointer, so the vector is sized once up front and must not grow
        // while the manager is in use.
        float* v = &values[i];
        // Looping forever keeps the set steady while the benchmark runs.
        manager.To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.5f + 0.001f * static_cast<float>(i))
            .SetEase(i % 2 ? Ease::OutBack : Ease::InOutSine)
            .SetLoops(-1, LoopType::Yoyo)
            .SetUpdate(i % 3 == 0);
    }
    manager.Update(FRAME, FRAME);  // first frame reads the start values
    // Read after the setup and the first update, so the cost of creating tweens stays out of the
    // per-frame figure.
    const long long before = BenchAllocations::count.load();
    for (auto _ : state) {
        manager.Update(FRAME, FRAME);
        benchmark::DoNotOptimize(values.data());
    }
    Report(state, BenchAllocations::count.load() - before);
}

void BM_UpdateVectorTweens(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    TweenManager manager;
    std::vector<BenchVec3> values(n);
    for (std::size_t i = 0; i < n; ++i) {
        BenchVec3* v = &values[i];
        auto get = [v] { return *v; };
        auto set = [v](BenchVec3 x) { *v = x; };
        // Every fourth tween is a punch: 300 tweens give 75 punches and 225 plain moves, so one
        // frame exercises both paths.
        if (i % 4 == 3)
            manager.Punch(get, set, BenchVec3{0.2f, 0.2f, 0.0f}, 0.4f).SetLoops(-1);
        else
            manager.To(get, set, BenchVec3{100, 50, 1}, 0.75f).SetEase(Ease::OutQuad).SetLoops(-1, LoopType::Yoyo);
    }
    manager.Update(FRAME, FRAME);
    const long long before = BenchAllocations::count.load();
    for (auto _ : state) {
        manager.Update(FRAME, FRAME);
        benchmark::DoNotOptimize(values.data());
    }
    Report(state, BenchAllocations::count.load() - before);
}

// Sequences of three children each, restarting forever.
void BM_UpdateSequences(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    TweenManager manager;
    std::vector<float> values(n * 3, 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        auto seq = manager.CreateSequence();
        for (int k = 0; k < 3; ++k) {
            // Each child has its own slot: child 1 of sequence 2 writes values[7].
            float* v = &values[i * 3 + static_cast<std::size_t>(k)];
            auto t = manager.To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.3f);
            // The middle child is joined and the other two are appended, so each sequence uses
            // both ways of placing a child.
            if (k == 1) seq.Join(t);
            else seq.Append(t);
        }
        seq.SetLoops(-1);
    }
    manager.Update(FRAME, FRAME);
    const long long before = BenchAllocations::count.load();
    for (auto _ : state) {
        manager.Update(FRAME, FRAME);
        benchmark::DoNotOptimize(values.data());
    }
    Report(state, BenchAllocations::count.load() - before);
}

}  // namespace

BENCHMARK(BM_UpdateFloatTweens)->Arg(300)->Arg(3000);
BENCHMARK(BM_UpdateVectorTweens)->Arg(300)->Arg(3000);
// The argument counts sequences, so 100 and 1000 drive 300 and 3000 child tweens, the same loads
// as the benchmarks above.
BENCHMARK(BM_UpdateSequences)->Arg(100)->Arg(1000);
BENCHMARK_MAIN();
