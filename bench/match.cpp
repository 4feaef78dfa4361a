// A whole move on the match value, without any engine: the drop, its release, the score and
// streak, the refill when the set is used up and the game-over test. Whole seeded games are
// recorded first (a simple player picks each drop); the timed loop plays them again from their
// seeds, so it measures the moves and not the player. Target: at most 0.5 us and no allocation
// per move.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "AllocationCounter.h"
#include "match/Match.h"
#include "session/MatchContent.h"

namespace {

using namespace Brackle::Quillory::Main;


struct Move {
    int slot, row, col;
};

struct Game {
    std::uint64_t seed;
    std::vector<Move> moves;
};

// Equal creatures next to the piece's tiles: the player prefers drops that release something.
int Neighbours(const IntGrid& board, const IntGrid& piece, int row, int col) {
    int n = 0;
    for (int i = 0; i < piece.Rows(); ++i)
        for (int j = 0; j < piece.Cols(); ++j) {
            const int v = piece.Get(i, j);
            if (v <= 0) continue;
            const int dr[4] = {1, -1, 0, 0}, dc[4] = {0, 0, 1, -1};
            for (int k = 0; k < 4; ++k) {
                const int r = row + i + dr[k], c = col + j + dc[k];
                if (board.IsIndexValid(r, c) && board.Get(r, c) == v) ++n;
            }
        }
    return n;
}

std::vector<Game> RecordGames(const MatchRules& rules, int count) {
    std::vector<Game> games;
    Match match(rules);
    for (int g = 0; g < count; ++g) {
        Game game{static_cast<std::uint64_t>(1000 + g), {}};
        match.Start(MatchStart{.matchNumber = 10}, game.seed);
        while (!match.IsGameOver()) {
            Move best{-1, 0, 0};
            int bestScore = -1;
            for (int s = 0; s < static_cast<int>(match.Tray().size()); ++s) {
                const TrayPiece& p = match.Tray()[static_cast<std::size_t>(s)];
                if (!p.active) continue;
                for (int r = -3; r < match.Board().Rows(); ++r)
                    for (int c = -3; c < match.Board().Cols(); ++c) {
                        if (!match.Accepts(s, r, c)) continue;
                        const int score = Neighbours(match.Board(), p.cells, r, c);
                        if (score > bestScore) best = {s, r, c}, bestScore = score;
                    }
            }
            if (best.slot < 0 || !match.Drop(best.slot, best.row, best.col).accepted) break;
            game.moves.push_back(best);
        }
        games.push_back(std::move(game));
    }
    return games;
}

void BM_MatchWholeMove(benchmark::State& state) {
    const MatchRules rules = LoadMatchRules();
    const std::vector<Game> games = RecordGames(rules, 16);
    // One iteration is one move; the first move of a game starts it from its seed (a start
    // every game's worth of moves, so its share per move is small).
    struct Step {
        const Game* start;
        Move move;
    };
    std::vector<Step> steps;
    for (const Game& g : games)
        for (std::size_t i = 0; i < g.moves.size(); ++i) steps.push_back({i == 0 ? &g : nullptr, g.moves[i]});
    Match match(rules);
    // Every buffer reaches its size in a first pass.
    for (const Step& s : steps) {
        if (s.start) match.Start(MatchStart{.matchNumber = 10}, s.start->seed);
        match.Drop(s.move.slot, s.move.row, s.move.col);
    }
    std::size_t next = 0;
    const long long before = BenchAllocations::count.load();
    for (auto _ : state) {
        const Step& s = steps[next];
        if (s.start) match.Start(MatchStart{.matchNumber = 10}, s.start->seed);
        benchmark::DoNotOptimize(match.Drop(s.move.slot, s.move.row, s.move.col).accepted);
        if (++next == steps.size()) next = 0;
    }
    const benchmark::Counter allocs = BenchAllocations::PerIteration(state, before);
    state.counters["allocs_per_op"] = allocs;
    state.counters["moves_recorded"] = static_cast<double>(steps.size());
}
BENCHMARK(BM_MatchWholeMove);

// One quarter turn and back four times (a first turn spends, a fourth refunds).
void BM_MatchRotate(benchmark::State& state) {
    Match match(LoadMatchRules());
    match.Start(MatchStart{.matchNumber = 10}, 5);
    int slot = 0;
    for (int s = 0; s < static_cast<int>(match.Tray().size()); ++s)
        if (CanEverRotate(match.Tray()[static_cast<std::size_t>(s)].cells.Rows(),
                          match.Tray()[static_cast<std::size_t>(s)].cells.Cols()))
            slot = s;
    for (int i = 0; i < 4; ++i) match.Rotate(slot);
    const long long before = BenchAllocations::count.load();
    for (auto _ : state) benchmark::DoNotOptimize(match.Rotate(slot).accepted);
    state.counters["allocs_per_op"] = BenchAllocations::PerIteration(state, before);
}
BENCHMARK(BM_MatchRotate);

}  // namespace

BENCHMARK_MAIN();
