#pragma once
// How the tray makes a set of pieces: the total tile budget and its split into piece sizes by
// the band's weights, which pieces carry an obstacle and with what health, when the tray is
// refilled, and when the game is over.
#include <span>

#include "core/rules/BoardBits.h"
#include "core/rules/DealRandom.h"
#include "core/rules/Grid.h"

namespace Brackle::Quillory::Main {

inline constexpr int MAX_PIECE_TILES = 4;

struct TilesTotalRange {
    int minTotal = 0;
    int maxTotal = 0;
};

// The remote range, made usable for n slots: a minimum above the maximum is swapped, and both
// ends are kept within [n, 4n] so every slot can get between 1 and 4 tiles.
TilesTotalRange ClampTilesTotal(int minTilesTotal, int maxTilesTotal, int slotCount);
// Uniform draw from the clamped range, both ends included.
// The first draws from the process-wide random source, the second from a match's own.
int DrawTilesTotal(int minTilesTotal, int maxTilesTotal, int slotCount);
int DrawTilesTotal(int minTilesTotal, int maxTilesTotal, int slotCount, DealRandom& random);

struct SizeRange {
    int lo = 1;
    int hi = 1;
};
// Sizes one slot may take with `total` tiles left and `slotsAfter` slots still to serve.
SizeRange AllowedSizes(int total, int slotsAfter);

// Picks a size among lo..hi from draw d in [0, sum of weights): walks up from lo subtracting
// weights. weights[s - 1] is the weight of size s; missing or negative weights count as 0, and
// a weight sum of 0 takes lo.
int PickSize(SizeRange range, std::span<const int> weights, int d);
int WeightSum(SizeRange range, std::span<const int> weights);

// Splits `total` over the slots (out.size() of them); out[i] gets the size index s - 1 of slot
// i. The total is first kept within [n, 4n].
void SplitTileBudget(int total, std::span<const int> shapeRate, std::span<int> sizeIndexOut);
void SplitTileBudget(int total, std::span<const int> shapeRate, std::span<int> sizeIndexOut, DealRandom& random);

// Health of the c-th piece of the game (1-based): every obstacleInterval-th piece carries an
// obstacle whose health cycles 1, 2, ..., H. 0 when it carries none (no interval, no health).
int ObstacleHealthFor(int pieceOrdinal, int obstacleInterval, int bandObstacleHealth);

// True if one of the next `slotCount` pieces after `totalGroupCreate` will carry an obstacle.
bool ObstacleComingInNextSet(int totalGroupCreate, int slotCount, int obstacleInterval, int bandObstacleHealth);

// Counts a placed piece down; true when the set is used up and a full new set must be made.
// A scripted tutorial match refills the tray itself.
bool OnPiecePlaced(int& groupRemain, bool scriptedMatch);

// No piece left in the tray fits anywhere in its current orientation (rotations do not save
// a game). A scripted tutorial match never ends this way.
// `bits`, when given, must follow `board` (the board component keeps them in step).
bool IsGameOver(const IntGrid& board, std::span<const IntGrid* const> activePieces, bool scriptedMatch);
bool IsGameOver(const IntGrid& board, const BoardBits& bits, std::span<const IntGrid* const> activePieces,
                bool scriptedMatch);

}  // namespace Brackle::Quillory::Main
