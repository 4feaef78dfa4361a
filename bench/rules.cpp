// The hot paths of a move on an 8 x 8 board: the drag check (drop target + fit test) that runs
// on every drag movement, the fit test of the three tray pieces after every move, and the
// release of a drop. Each reports heap allocations per operation, which must stay at 0.
#include <vector>

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "core/rules/BoardLayout.h"
#include "core/rules/Placement.h"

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

void BM_DragCheck(benchmark::State& state) {
    const IntGrid board = MidGameBoard();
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
        benchmark::DoNotOptimize(CheckDrop(board, piece, t, lit));
    }
    Report(state, before);
}
BENCHMARK(BM_DragCheck);

void FitThree(benchmark::State& state, const IntGrid& board, bool noneMayFit) {
    const IntGrid a = MakeIntGrid({{1, 1, 1, 1}});
    const IntGrid b = MakeIntGrid({{2, 2}, {2, 2}});
    const IntGrid c = MakeIntGrid({{3, 0}, {3, 3}});
    const IntGrid* tray[] = {&a, &b, &c};
    if (noneMayFit && AnyPieceFits(board, tray)) state.SkipWithError("the crowded board must fit nothing");
    const long long before = BenchAllocations::count.load();
    for (auto _ : state) {
        for (const IntGrid* p : tray) benchmark::DoNotOptimize(CheckCanPutGroupOnBoard(board, *p));
    }
    Report(state, before);
}

void BM_FitTestThreePieces(benchmark::State& state) { FitThree(state, MidGameBoard(), false); }
BENCHMARK(BM_FitTestThreePieces);

void BM_FitTestThreePiecesNoneFits(benchmark::State& state) { FitThree(state, CrowdedBoard(), true); }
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
