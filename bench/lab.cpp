// The balancing lab's speed: greedy bot moves per second on one core and on many, and a whole
// run of 10,000 greedy games of one variant on every core.
#include <benchmark/benchmark.h>

#include <thread>

#include "lab/Play.h"
#include "lab/Runner.h"

namespace {

using namespace Brackle::Quillory::Lab;

std::vector<Variant> BuiltInVariant() {
    Variant v;
    v.name = "A";
    v.values = Brackle::Quillory::Main::RemoteValues::BuiltIn();
    return {v};
}

// Whole games, one after the other, on one player per thread; the rate is moves per second of
// wall time, summed over the threads, so per-core scaling reads straight off the table.
void BM_GreedyMoves(benchmark::State& state) {
    const auto variants = BuiltInVariant();
    GamePlayer player(variants, BotSettings{BotKind::Greedy});
    std::uint64_t seed = 1000 + static_cast<std::uint64_t>(state.thread_index()) * 1'000'000;
    std::uint64_t moves = 0, games = 0;
    for (auto _ : state) {
        std::uint64_t m = 0;
        benchmark::DoNotOptimize(player.Play(0, seed++, m));
        moves += m;
        ++games;
    }
    state.counters["moves_per_s"] = benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kIsRate);
    state.counters["moves_per_game"] =
        benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GreedyMoves)->ThreadRange(1, 16)->UseRealTime()->MinTime(2.0);

void BM_HumanMoves(benchmark::State& state) {
    const auto variants = BuiltInVariant();
    GamePlayer player(variants, BotSettings{BotKind::Human});
    std::uint64_t seed = 1000, moves = 0;
    for (auto _ : state) {
        std::uint64_t m = 0;
        benchmark::DoNotOptimize(player.Play(0, seed++, m));
        moves += m;
    }
    state.counters["moves_per_s"] = benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HumanMoves)->UseRealTime()->MinTime(2.0);

// What `quillory-lab run --games 10000 --bot greedy` does between reading the variant and
// writing the rows, on every core.
void BM_TenThousandGreedyGames(benchmark::State& state) {
    const auto variants = BuiltInVariant();
    const int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::uint64_t moves = 0;
    for (auto _ : state) {
        const auto rows = RunJobs<GameRow>(10'000, jobs, [&] {
            return [player = GamePlayer(variants, BotSettings{BotKind::Greedy})](int job, std::uint64_t& m) mutable {
                return player.Play(0, 1 + static_cast<std::uint64_t>(job), m);
            };
        });
        for (const auto& r : rows) moves += static_cast<std::uint64_t>(r.moves);
    }
    state.counters["workers"] = jobs;
    state.counters["moves_per_s"] = benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TenThousandGreedyGames)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
