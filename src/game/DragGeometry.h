#pragma once
// Where a dragged piece is and where it must be to land on a board cell, in world space: what
// a driver that plays with pointer events (the simulator, the browser test) aims with.
#include "core/GroupTiles.h"
#include "core/HolderBar.h"
#include "platform/engine/MathTypes.h"

namespace Brackle::Quillory::Main {

// Top-left corner of a piece's tile container (the drag's reference point).
Brackle::Engine::Vector3 PieceTopLeftWorld(const GroupTiles& piece);
// Where that corner must be for the piece's top-left cell to land on board cell (row, col):
// the top-left corner of the cell, the centre of the rounding basin of the drop target.
Brackle::Engine::Vector3 CellTopLeftWorld(const HolderBar& board, int row, int col);

}  // namespace Brackle::Quillory::Main
