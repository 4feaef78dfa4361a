// Tile budget, size split, obstacle cadence, refill and game over.
#include "core/rules/TrayRules.h"

#include <algorithm>
#include <utility>

#include "core/rules/Placement.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Saturating.h"

namespace Brackle::Quillory::Main {

TilesTotalRange ClampTilesTotal(int minTilesTotal, int maxTilesTotal, int slotCount) {
    // Swapping first keeps the result ordered: 20 and 5 with three slots become 5 and 12. A
    // negative slot count is treated as 0, which gives 0 to 0.
    if (minTilesTotal > maxTilesTotal) std::swap(minTilesTotal, maxTilesTotal);
    const int n = std::max(slotCount, 0);
    const int lo = n;
    const int hi = MAX_PIECE_TILES * n;
    return {std::clamp(minTilesTotal, lo, hi), std::clamp(maxTilesTotal, lo, hi)};
}

DealRandom& SharedDealRandom() {
    // Built and seeded on the first call, then shared by every overload that takes no random
    // source, so each draw moves the sequence on for the others.
    static DealRandom shared(Brackle::Engine::Random::Generator()());
    return shared;
}

int DrawTilesTotal(int minTilesTotal, int maxTilesTotal, int slotCount) {
    return DrawTilesTotal(minTilesTotal, maxTilesTotal, slotCount, SharedDealRandom());
}

int DrawTilesTotal(int minTilesTotal, int maxTilesTotal, int slotCount, DealRandom& random) {
    const TilesTotalRange r = ClampTilesTotal(minTilesTotal, maxTilesTotal, slotCount);
    // The draw's upper bound is exclusive, hence the + 1 to make maxTotal reachable.
    return DrawRange(random, r.minTotal, r.maxTotal + 1);
}

SizeRange AllowedSizes(int total, int slotsAfter) {
    // The low end leaves later slots no more than they can hold, the high end leaves them one tile
    // each. With 10 tiles and two slots after, the sizes are 2 to 4.
    return {std::max(total - MAX_PIECE_TILES * slotsAfter, 1), std::min(total - slotsAfter, MAX_PIECE_TILES)};
}

namespace {
int WeightOf(std::span<const int> weights, int size) {
    const auto i = static_cast<std::size_t>(size - 1);
    // A size below 1 would wrap to a huge or wrong index, so it is refused here along with sizes
    // past the end of the weights.
    if (size < 1 || i >= weights.size()) return 0;
    return std::max(weights[i], 0);
}
}  // namespace

int WeightSum(SizeRange range, std::span<const int> weights) {
    int w = 0;
    // Saturating: the weights are remote band values.
    for (int s = range.lo; s <= range.hi; ++s) w = Brackle::Engine::SaturatingAdd(w, WeightOf(weights, s));
    return w;
}

// With sizes 1 to 3, weights 5, 0, 2 and d = 5, size 1 leaves d at 0, size 2 cannot take it, and 3
// is returned. The last size needs no test, as it gets whatever draw remains.
int PickSize(SizeRange range, std::span<const int> weights, int d) {
    if (range.lo >= range.hi) return range.lo;
    for (int s = range.lo; s < range.hi; ++s) {
        const int w = WeightOf(weights, s);
        if (d < w) return s;
        d -= w;
    }
    return range.hi;
}

void SplitTileBudget(int total, std::span<const int> shapeRate, std::span<int> sizeIndexOut) {
    SplitTileBudget(total, shapeRate, sizeIndexOut, SharedDealRandom());
}

void SplitTileBudget(int total, std::span<const int> shapeRate, std::span<int> sizeIndexOut, DealRandom& random) {
    const int n = static_cast<int>(sizeIndexOut.size());
    // This keeps every later range non-empty and makes the sizes add up to the total. For 7 tiles
    // over three slots, taking 4 and then 1 leaves 2, and the last slot's range is exactly 2 to 2.
    total = std::clamp(total, n, MAX_PIECE_TILES * n);
    for (int i = 0; i < n; ++i) {
        const SizeRange range = AllowedSizes(total, n - 1 - i);
        int s = range.lo;
        // A slot with a single possible size uses no draw, so the random sequence advances only
        // where there is a choice. A zero weight sum also skips the draw, which would have an
        // empty range.
        if (range.lo < range.hi) {
            const int w = WeightSum(range, shapeRate);
            s = w <= 0 ? range.lo : PickSize(range, shapeRate, DrawRange(random, 0, w));
        }
        sizeIndexOut[static_cast<std::size_t>(i)] = s - 1;
        total -= s;
    }
}

int ObstacleHealthFor(int pieceOrdinal, int obstacleInterval, int bandObstacleHealth) {
    if (bandObstacleHealth <= 0 || obstacleInterval <= 0 || pieceOrdinal <= 0) return 0;
    if (pieceOrdinal % obstacleInterval != 0) return 0;
    // With interval 5 and a band health of 3, pieces 5, 10, 15 and 20 get 1, 2, 3 and 1; the
    // remainder 0 stands for full health.
    const int q = pieceOrdinal / obstacleInterval;
    const int h = q % bandObstacleHealth;
    return h == 0 ? bandObstacleHealth : h;
}

bool ObstacleComingInNextSet(int totalGroupCreate, int slotCount, int obstacleInterval, int bandObstacleHealth) {
    if (bandObstacleHealth <= 0 || obstacleInterval <= 0) return false;
    // Counting starts at 1 because totalGroupCreate pieces are already made: after 8, with three
    // slots and interval 5, piece 10 gives true.
    for (int k = 1; k <= slotCount; ++k)
        if ((totalGroupCreate + k) % obstacleInterval == 0) return true;
    return false;
}

bool OnPiecePlaced(int& groupRemain, bool scriptedMatch) {
    // The count goes down in a scripted match too; only the refill signal is held back.
    groupRemain -= 1;
    return !scriptedMatch && groupRemain <= 0;
}

bool IsGameOver(const IntGrid& board, std::span<const IntGrid* const> activePieces, bool scriptedMatch) {
    if (scriptedMatch) return false;
    // An empty tray also counts as game over here, since nothing in it fits, so a used-up set must
    // be refilled before this is asked.
    return !AnyPieceFits(board, activePieces);
}

bool IsGameOver(const IntGrid& board, const BoardBits& bits, std::span<const IntGrid* const> activePieces,
                bool scriptedMatch) {
    if (scriptedMatch) return false;
    return !AnyPieceFits(board, bits, activePieces);
}

}  // namespace Brackle::Quillory::Main
