// Shape parsing and random shape choice.
#include "core/rules/TilesShape.h"

#include <stdexcept>

#include "platform/engine/Clock.h"

namespace Brackle::Quillory::Main {

BoolGrid TilesShape::ParseTo2DArr() const {
    BoolGrid grid;
    ParseInto(grid);
    return grid;
}

void TilesShape::ParseInto(BoolGrid& grid) const {
    const int r = static_cast<int>(rows.size());
    // The first row is read only if there is one; a shape without rows gives a 0 x 0 grid.
    const int c = r == 0 ? 0 : static_cast<int>(rows[0].cols.size());
    grid.Resize(r, c, 0);
    for (int i = 0; i < r; ++i) {
        const auto& row = rows[static_cast<std::size_t>(i)].cols;
        // Checked before the unchecked reads below. On a throw, `grid` is already resized and
        // holds the earlier rows. Extra cells in a longer row are ignored.
        if (static_cast<int>(row.size()) < c) throw std::out_of_range("TilesShape: row shorter than the first");
        for (int j = 0; j < c; ++j) grid.Set(i, j, row[static_cast<std::size_t>(j)] ? 1 : 0);
    }
}

int TilesShape::TileCount() const {
    const BoolGrid g = ParseTo2DArr();
    int n = 0;
    // Counting on the parsed grid leaves out cells beyond the first row's width.
    for (auto v : g.Data()) n += v ? 1 : 0;
    return n;
}

TilesShape MakeTilesShape(const std::vector<std::vector<int>>& rowsOfFlags) {
    TilesShape shape;
    for (const auto& r : rowsOfFlags) {
        Cols c;
        // A new Cols already holds one unset cell; without the clear, flags 1, 1 would become 0,
        // 1, 1.
        c.cols.clear();
        for (int v : r) c.cols.push_back(v != 0);
        shape.rows.push_back(std::move(c));
    }
    return shape;
}

const TilesShape& TileShapArr::GetRandom() const { return GetRandom(SharedDealRandom()); }

const TilesShape& TileShapArr::GetRandom(DealRandom& random) const {
    // There must be an entry to draw from. The returned reference points into tilesShapes, so it
    // lasts only while that vector is unchanged.
    if (tilesShapes.empty()) throw std::out_of_range("TileShapArr: no shapes");
    const int i = DrawRange(random, 0, static_cast<int>(tilesShapes.size()));
    return tilesShapes[static_cast<std::size_t>(i)];
}

}  // namespace Brackle::Quillory::Main
