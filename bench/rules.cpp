// The hot paths of a move on an 8 x 8 board: the drag check (drop target + fit test) that runs
// on every drag movement, the fit test of the three tray pieces after every move, and the
// release of a drop. Each reports heap allocations per operation, which must stay at 0. The
// fit test runs over a set of random boards of several fill levels with random trays, so the
// branch predictor cannot learn one board; its Grid twin times the grid walk the bitboard
// replaced on the same boards.
#include <cstdint>
#include <random>
#include <span>
#include <vector>

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "core/rules/BoardBits.h"
#include "core/rules/BoardLayout.h"
#include "core/rules/Placement.h"
#include "core/rules/TrayRules.h"

namespace {

using namespace Brackle::Quillory::Main;

// A mid-game board: scattered creatures and obstacles, the lower right still open.
IntGrid MidGameBoard() {
    return MakeIntGrid({{1, 2, 0, 3, 0, 4, 0, 5},
                        {0, 3, 1, 0, 2, 0, 6, 0},
                        {4, 0, -2, 5, 0, 1, 0, 2},
                        {0, 6, 0, 0, 3, 0, 4, 0},
                        {2, 0, 5, 1, 0, 0, 0, 0},
                        {0, 1, 0, -1, 0, 0, 0, 0},
                        {3, 0, 4, 0, 0, 0, 0, 0},
                        {0, 5, 0, 2, 0, 0, 0, 0}});
}

// A board where none of the pieces fits: every position is tried.
IntGrid CrowdedBoard() {
    IntGrid b = MidGameBoard();
    for (int r = 4; r < 8; ++r)
        for (int c = 4; c < 8; ++c) b.Set(r, c, (r + c) % 2 == 0 ? 1 : 0);
    return b;
}

void Report(benchmark::State& state, long long before) {
    state.counters["allocs_per_op"] = benchmark::Counter(static_cast<double>(BenchAllocations::count.load() - before),
                                                         benchmark::Counter::kAvgIterations);
}

template <bool onBits>
void DragCheck(benchmark::State& state) {
    const IntGrid board = MidGameBoard();
    const BoardBits bits = BoardBits::From(board);
    const IntGrid piece = MakeIntGrid({{1, 1}, {0, 1}});
    const BoardLayout layout = MakeBoardLayout(BoardLayoutSettings{}, 8, 8);
    const Vec2f boardPos{0.0f, 400.0f};
    std::vector<Cell> lit;
    lit.reserve(16);
    float x = -480.0f;
    float y = boardPos.y;
    const long long before = BenchAllocations::count.load();
    for (auto _ : state) {
        // A finger sweeping across the board row by row, on and off it.
        x += 7.25f;
        if (x > 480.0f) {
            x = -480.0f;
            y = y < boardPos.y - 1000.0f ? boardPos.y : y - 45.5f;
        }
        const DropTarget t = ComputeDropTarget({x, y}, boardPos, layout);
        if constexpr (onBits)
            benchmark::DoNotOptimize(CheckDrop(board, bits, piece, t, lit));
        else
            benchmark::DoNotOptimize(CheckDrop(board, piece, t, lit));
    }
    Report(state, before);
}
void BM_DragCheck(benchmark::State& state) { DragCheck<true>(state); }
BENCHMARK(BM_DragCheck);
void BM_DragCheckGrid(benchmark::State& state) { DragCheck<false>(state); }
BENCHMARK(BM_DragCheckGrid);

// The authored piece shapes of up to four tiles, diagonal pairs included.
std::vector<IntGrid> TrayShapes() {
    return {MakeIntGrid({{1}}),
            MakeIntGrid({{1, 1}}),
            MakeIntGrid({{1}, {1}}),
            MakeIntGrid({{1, 0}, {0, 1}}),
            MakeIntGrid({{0, 1}, {1, 0}}),
            MakeIntGrid({{1, 1, 1}}),
            MakeIntGrid({{1}, {1}, {1}}),
            MakeIntGrid({{1, 1}, {1, 0}}),
            MakeIntGrid({{0, 1}, {1, 1}}),
            MakeIntGrid({{1, 1, 1, 1}}),
            MakeIntGrid({{1}, {1}, {1}, {1}}),
            MakeIntGrid({{1, 1}, {1, 1}}),
            MakeIntGrid({{1, 1, 1}, {0, 1, 0}}),
            MakeIntGrid({{0, 1}, {1, 1}, {0, 1}}),
            MakeIntGrid({{1, 0}, {1, 0}, {1, 1}}),
            MakeIntGrid({{0, 0, 1}, {1, 1, 1}}),
            MakeIntGrid({{0, 1, 1}, {1, 1, 0}}),
            MakeIntGrid({{1, 0}, {1, 1}, {0, 1}})};
}

// 1,024 random 8 x 8 boards, a quarter each at 30, 55, 75 and 90 % full (creatures and
// obstacles), each with a tray of three random shapes; the same set on every run.
struct BoardSet {
    std::vector<IntGrid> shapes = TrayShapes();
    std::vector<IntGrid> boards;
    std::vector<BoardBits> bits;
    std::vector<const IntGrid*> trays;  // three per board

    BoardSet() {
        std::mt19937 gen(1024);
        const int fills[] = {30, 55, 75, 90};
        for (int k = 0; k < 1024; ++k) {
            const auto fill = static_cast<unsigned>(fills[k % 4]);
            IntGrid b(8, 8, 0);
            for (int r = 0; r < 8; ++r)
                for (int c = 0; c < 8; ++c)
                    if (gen() % 100 < fill) b.Set(r, c, gen() % 10 == 0 ? -2 : 1 + static_cast<int>(gen() % 6));
            boards.push_back(b);
            bits.push_back(BoardBits::From(b));
            for (int s = 0; s < 3; ++s) trays.push_back(&shapes[gen() % shapes.size()]);
        }
    }
};

const BoardSet& Boards() {
    static const BoardSet set;
    return set;
}

template <bool onBits>
void FitTestRandomBoards(benchmark::State& state) {
    const BoardSet& set = Boards();
    std::size_t k = 0;
    const long long before = BenchAllocations::count.load();
    for (auto _ : state) {
        const IntGrid& board = set.boards[k];
        for (std::size_t s = 0; s < 3; ++s) {
            const IntGrid& piece = *set.trays[3 * k + s];
            if constexpr (onBits)
                benchmark::DoNotOptimize(CheckCanPutGroupOnBoard(board, set.bits[k], piece));
            else
                benchmark::DoNotOptimize(CheckCanPutGroupOnGrid(board, piece));
        }
        k = (k + 1) % set.boards.size();
    }
    Report(state, before);
}
void BM_FitTestThreePieces(benchmark::State& state) { FitTestRandomBoards<true>(state); }
BENCHMARK(BM_FitTestThreePieces);
void BM_FitTestThreePiecesGrid(benchmark::State& state) { FitTestRandomBoards<false>(state); }
BENCHMARK(BM_FitTestThreePiecesGrid);

// The game-over test as the tray runs it: the board's bits read afresh from the grid, then the
// tray's pieces in slot order.
void BM_GameOverTest(benchmark::State& state) {
    const BoardSet& set = Boards();
    std::size_t k = 0;
    const long long before = BenchAllocations::count.load();
    for (auto _ : state) {
        const std::span<const IntGrid* const> tray(set.trays.data() + 3 * k, 3);
        benchmark::DoNotOptimize(IsGameOver(set.boards[k], tray, false));
        k = (k + 1) % set.boards.size();
    }
    Report(state, before);
}
BENCHMARK(BM_GameOverTest);

// The worst case: a board where none of the pieces fits, so every position is tried.
void BM_FitTestThreePiecesNoneFits(benchmark::State& state) {
    const IntGrid board = CrowdedBoard();
    const BoardBits bits = BoardBits::From(board);
    const IntGrid a = MakeIntGrid({{1, 1, 1, 1}});
    const IntGrid b = MakeIntGrid({{2, 2}, {2, 2}});
    const IntGrid c = MakeIntGrid({{3, 0}, {3, 3}});
    const IntGrid* tray[] = {&a, &b, &c};
    if (AnyPieceFits(board, tray)) state.SkipWithError("the crowded board must fit nothing");
    const long long before = BenchAllocations::count.load();
    for (auto _ : state) {
        for (const IntGrid* p : tray) benchmark::DoNotOptimize(CheckCanPutGroupOnBoard(board, bits, *p));
    }
    Report(state, before);
}
BENCHMARK(BM_FitTestThreePiecesNoneFits);

void BM_DropAndRelease(benchmark::State& state) {
    const IntGrid start = MakeIntGrid({{1, 1, 0, 0, 0, 0, 0, 0},
                                       {0, 0, 0, 0, 0, 0, 0, 0},
                                       {1, 2, 0, 0, 0, 0, 0, 0},
                                       {-2, 2, 0, 0, 0, 0, 0, 0},
                                       {0, 0, 0, 0, 0, 0, 0, 0},
                                       {0, 0, 0, 0, 0, 0, 0, 0},
                                       {0, 0, 0, 0, 0, 0, 0, 0},
                                       {0, 0, 0, 0, 0, 0, 0, 0}});
    const IntGrid piece = MakeIntGrid({{1, 2}});
    IntGrid board = start;
    MatchWork work;
    work.Prepare(8, 8);
    std::vector<Cell> placed;
    placed.reserve(16);
    const long long before = BenchAllocations::count.load();
    for (auto _ : state) {
        board = start;  // same size: the storage is reused
        PlacePiece(board, piece, 1, 0, placed);
        ResolveDrop(board, placed, 0.3f, work);
        benchmark::DoNotOptimize(work.ReleasedCount());
    }
    Report(state, before);
}
BENCHMARK(BM_DropAndRelease);

}  // namespace

BENCHMARK_MAIN();
