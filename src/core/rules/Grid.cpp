// Building value grids from nested rows (authored pieces, tutorial trays, tests).
#include "core/rules/Grid.h"

namespace Brackle::Quillory::Main {

// Copies nested rows into a grid, taking the column count from the first row. No rows give a 0 x 0
// grid; a later row that is longer or shorter throws, because Set would not catch a wrong index.
IntGrid MakeIntGrid(const std::vector<std::vector<std::int32_t>>& rowsOfValues) {
    const int r = static_cast<int>(rowsOfValues.size());
    const int c = r == 0 ? 0 : static_cast<int>(rowsOfValues[0].size());
    IntGrid grid(r, c);
    for (int i = 0; i < r; ++i) {
        if (static_cast<int>(rowsOfValues[static_cast<std::size_t>(i)].size()) != c)
            throw std::invalid_argument("MakeIntGrid: rows of different lengths");
        for (int j = 0; j < c; ++j) grid.Set(i, j, rowsOfValues[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]);
    }
    return grid;
}

}  // namespace Brackle::Quillory::Main
