#pragma once
// How a set of pieces is dealt: the tile total, its split into piece sizes by the band's
// weights, and per slot a shape of that size and its kinds (with an obstacle on every
// obstacleInterval-th piece), all drawn from one random source in one order. The match value and
// the running tray both deal through here, so the same source state gives the same set.
#include <cstdint>
#include <span>
#include <vector>

#include "core/rules/DealRandom.h"
#include "core/rules/DifficultyBand.h"
#include "core/rules/Grid.h"
#include "core/rules/TilesShape.h"

namespace Brackle::Quillory::Main {

struct DealRules {
    int slotCount = 3;
    int minTilesTotal = 7;
    int maxTilesTotal = 10;
    int obstacleInterval = 10;
    std::span<const TileShapArr> tileShapes;  // entry k: the shapes with k + 1 tiles
};

// Reusable work lists of a deal.
struct DealWork {
    std::vector<int> sizes;
    BoolGrid shape;
    std::vector<int> kinds;
};

// The first draws of a set: the tile total and its split into piece sizes (into work.sizes).
// True when one of the set's pieces will be an obstacle's turn.
bool DrawSetSizes(const DealRules& rules, const Difficulty& band, int piecesDealt, DealRandom& random, DealWork& work);

// Then the pieces of those sizes into `out` (one per slot); `piecesDealt` counts the match's
// pieces on. A scripted match lays out its own pieces and skips this part (the sizes are still
// drawn, as they always were). Bit i of the result: the band had fewer kinds than piece i
// needed, so they were handed out again. Fails (std::out_of_range) on a size without shapes.
std::uint32_t DealPieces(const DealRules& rules, const Difficulty& band, int& piecesDealt, DealRandom& random,
                         DealWork& work, std::span<IntGrid> out);

}  // namespace Brackle::Quillory::Main
