#pragma once
// Open cells of a board of at most 8 x 8 cells as one 64-bit word (bit row * 8 + col), so the
// fit test and the drag check test a whole piece with a few shifts and ANDs instead of walking
// the grid. Cells that are occupied or not a cell are blocked; so is every bit outside the
// board's rows and columns. Larger boards are not usable and keep the grid path.
#include <cstdint>

#include "core/rules/Grid.h"

namespace Brackle::Quillory::Main {

inline constexpr int BITBOARD_SIDE = 8;

struct BoardBits {
    std::uint64_t open = 0;  // bit row * 8 + col: the cell holds 0
    int rows = 0;
    int cols = 0;
    bool usable = false;  // the board fits in 8 x 8

    // Reads the whole board; a board larger than 8 x 8 gives an unusable set.
    static BoardBits From(const IntGrid& board);
    // Follows one cell's new value; cells outside the board are ignored.
    void Set(int row, int col, std::int32_t value);
};

// A piece's non-zero cells as a mask at bit i * 8 + j, for pieces of at most 8 x 8 cells.
// False for larger pieces.
bool PieceMask(const IntGrid& piece, std::uint64_t& mask);

// True if the piece, with its full row and column count, fits at some top-left position inside
// the board (the same question as the grid walk, answered for all anchors at once). `bits`
// must be usable.
bool PieceFitsSomewhere(const BoardBits& bits, const IntGrid& piece);

// The fit part of the drag check: every non-zero piece cell lands on an open cell when the
// piece's top-left is at (row, col); `pieceMask` comes from PieceMask. False for a piece
// without tiles. `bits` must be usable.
bool PieceFitsAtBits(const BoardBits& bits, std::uint64_t pieceMask, int row, int col);

}  // namespace Brackle::Quillory::Main
