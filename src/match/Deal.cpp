/*
 * Deals a set in two steps that share DealWork. DrawSetSizes draws the tile total and leaves one
 * size index per slot in work.sizes; DealPieces then turns these into pieces with values. They
 * must run in that order on the same random source, since each draw moves it on.
 */
#include "match/Deal.h"

#include <stdexcept>
#include <string>

#include "core/rules/PieceRules.h"
#include "core/rules/TrayRules.h"

namespace Brackle::Quillory::Main {

bool DrawSetSizes(const DealRules& rules, const Difficulty& band, int piecesDealt, DealRandom& random, DealWork& work) {
    work.sizes.resize(static_cast<std::size_t>(rules.slotCount));
    const int total = DrawTilesTotal(rules.minTilesTotal, rules.maxTilesTotal, rules.slotCount, random);
    SplitTileBudget(total, band.shapeRate, work.sizes, random);
    return ObstacleComingInNextSet(piecesDealt, rules.slotCount, rules.obstacleInterval, band.obstacleHealth);
}

std::uint32_t DealPieces(const DealRules& rules, const Difficulty& band, int& piecesDealt, DealRandom& random,
                         DealWork& work, std::span<IntGrid> out) {
    std::uint32_t shortOfKinds = 0;
    for (std::size_t i = 0; i < out.size() && i < work.sizes.size(); ++i) {
        // Raised before the health lookup, so pieces are numbered from 1 when the obstacle
        // interval is applied.
        piecesDealt += 1;
        const int health = ObstacleHealthFor(piecesDealt, rules.obstacleInterval, band.obstacleHealth);
        const int sizeIndex = work.sizes[i];
        if (sizeIndex < 0 || sizeIndex >= static_cast<int>(rules.tileShapes.size()))
            throw std::out_of_range("Deal: no shapes of size index " + std::to_string(sizeIndex));
        rules.tileShapes[static_cast<std::size_t>(sizeIndex)].GetRandom(random).ParseInto(work.shape);
        // A false result only marks the piece and dealing goes on. The remainder keeps the shift
        // inside the 32-bit mask, so piece 32 would share bit 0.
        if (!BuildPieceValues(work.shape, band.types, band.duplicateItem, health, out[i], work.kinds, random))
            shortOfKinds |= 1u << (i % 32);
    }
    return shortOfKinds;
}

}  // namespace Brackle::Quillory::Main
