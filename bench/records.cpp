// Record codec cost: encode and decode of the player profile and of a full saved game
// (8 x 8 board, three pieces), with heap allocations per operation as a counter.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "data/SaveGameModel.h"
#include "data/UserDataModel.h"

namespace {

using namespace Brackle::Quillory::Main;

UserDataModel Profile() {
    UserDataModel m;
    m.rotateItem = 7;
    m.matchCount = 42;
    m.coin = 250;
    m.screenDPI = 440.5f;
    m.prevScore = 1234;
    return m;
}

// Fills a checkerboard: cells with an odd r + c take `value`, the others stay 0. Piece(2, 2, 1)
// gives {0, 1}, {1, 0}, and Piece(1, 3, 2) gives {0, 2, 0}.
RowInt Piece(int rows, int cols, int value) {
    IntGrid g(rows, cols);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) g.Set(r, c, (r + c) % 2 ? value : 0);
    return RowInt::Serialize(g);
}

SaveGameModel FullGame() {
    SaveGameModel m;
    m.isSave = true;
    IntGrid board(8, 8);
    // Values cycle through -1 to 4: the first row is -1, 0, 1, 2, 3, 4, -1, 0 and the second
    // starts at 8 % 6 - 1 = 1. The board is the same on every run, so results stay comparable.
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) board.Set(r, c, (r * 8 + c) % 6 - 1);
    m.holderArr = RowInt::Serialize(board);
    m.listGroup = GroupsSerialize{std::vector<GroupSerialize>{
        GroupSerialize{Piece(2, 2, 1), 0}, GroupSerialize{Piece(1, 3, 2), 1}, GroupSerialize{Piece(3, 1, 3), 2}}};
    m.freeRotate = 3;
    m.score = 4321;
    return m;
}

// The allocation counter is read right before and after EncodeRecord, so only its allocations are
// summed. `out` is a new object in every iteration, so no buffer is carried over, and freeing it
// is part of the measured time.
template <class B>
void Encode(benchmark::State& state, const B& record) {
    long long allocs = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const long long before = BenchAllocations::count.load(std::memory_order_relaxed);
        auto out = EncodeRecord(record);
        allocs += BenchAllocations::count.load(std::memory_order_relaxed) - before;
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    // kAvgIterations divides the sum by the iteration count when reporting: 3,000 allocations over
    // 1,000 iterations show as 3. The byte count below is a plain value, the size of the last
    // encoding.
    state.counters["allocs/encode"] = benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
    state.counters["bytes"] = static_cast<double>(bytes);
}

// Encodes once before the loop, so only decoding is timed, along with destroying the decoded
// record at the end of each iteration.
template <class B>
void Decode(benchmark::State& state, const B& record) {
    const auto bytes = EncodeRecord(record);
    long long allocs = 0;
    for (auto _ : state) {
        const long long before = BenchAllocations::count.load(std::memory_order_relaxed);
        B decoded = DecodeRecord<B>(bytes);
        allocs += BenchAllocations::count.load(std::memory_order_relaxed) - before;
        benchmark::DoNotOptimize(&decoded);
    }
    state.counters["allocs/decode"] = benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
}

// The temporary record lives until the whole Encode call ends, so the reference stays valid
// through the loop, and building it is not timed.
void BM_EncodeProfile(benchmark::State& state) { Encode(state, Profile()); }
void BM_DecodeProfile(benchmark::State& state) { Decode(state, Profile()); }
void BM_EncodeSavedGame(benchmark::State& state) { Encode(state, FullGame()); }
void BM_DecodeSavedGame(benchmark::State& state) { Decode(state, FullGame()); }

BENCHMARK(BM_EncodeProfile);
BENCHMARK(BM_DecodeProfile);
BENCHMARK(BM_EncodeSavedGame);
BENCHMARK(BM_DecodeSavedGame);

}  // namespace

BENCHMARK_MAIN();
