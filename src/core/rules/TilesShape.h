#pragma once
// Piece and board shapes as authored: rows of boolean columns. Decides how a shape becomes a
// grid (every row is read at the width of the first) and how a random shape of a size is drawn.
#include <vector>

#include "core/rules/DealRandom.h"
#include "core/rules/Grid.h"

namespace Brackle::Quillory::Main {

struct Cols {
    std::vector<bool> cols{false};  // a fresh row holds one unset cell
};

struct TilesShape {
    std::vector<Cols> rows;

    // rows.size() x rows[0].cols.size(); cell [i, j] = rows[i].cols[j]. A row shorter than the
    // first fails the operation rather than reading past its end.
    BoolGrid ParseTo2DArr() const;
    // The same into `grid`, whose storage is reused (a piece is dealt every move).
    void ParseInto(BoolGrid& grid) const;
    // Number of set cells.
    int TileCount() const;
};

// Builds a shape from 0/1 rows (authoring and tests).
TilesShape MakeTilesShape(const std::vector<std::vector<int>>& rowsOfFlags);

struct TileShapArr {
    std::vector<TilesShape> tilesShapes;

    // Uniformly random entry; fails when there is none.
    const TilesShape& GetRandom() const;
    // The same from a match's own random source.
    const TilesShape& GetRandom(DealRandom& random) const;
};

}  // namespace Brackle::Quillory::Main
