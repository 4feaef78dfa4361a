#pragma once
// The rule core of a move: where a dragged piece lands (single precision, round half to even),
// whether it fits there or anywhere, writing it into the board, and what the drop releases —
// groups of three or more edge-touching equal creatures, searched in a fixed order that gives
// every released tile its release order number, then one health point off each obstacle next
// to a released tile. Everything works on the integer grid; nothing here allocates once the
// work buffers have been sized with the board.
#include <span>
#include <vector>

#include "core/rules/BoardBits.h"
#include "core/rules/BoardLayout.h"
#include "core/rules/Grid.h"

namespace Brackle::Quillory::Main {

struct DropTarget {
    int row = 0;
    int col = 0;
    bool valid = false;  // false when the position cannot name a cell (not finite, absurdly far)
};

// `groupPos`: the top-left corner of the dragged piece's tile container, in the board's parent
// space; `curLocalPos`: the board's position in that space.
DropTarget ComputeDropTarget(Vec2f groupPos, Vec2f curLocalPos, const BoardLayout& layout);

// Every non-zero piece cell lands inside the board on a cell holding 0.
bool PieceFitsAt(const IntGrid& board, const IntGrid& piece, int row, int col);

// The drag check: refused targets leave `litCells` empty; accepted ones list the target cells
// in the piece's row-major order. A piece without a tile is never accepted.
// Walks the grid; the overload with the board's bits answers the same on the bitboard when the
// bits are usable and the piece fits in 8 x 8, and falls back to the grid walk otherwise.
bool CheckDrop(const IntGrid& board, const IntGrid& piece, DropTarget target, std::vector<Cell>& litCells);
bool CheckDrop(const IntGrid& board, const BoardBits& bits, const IntGrid& piece, DropTarget target,
               std::vector<Cell>& litCells);

// A scripted tutorial move accepts only its listed target positions (x = row, y = column).
bool TutorialAccepts(std::span<const Cell> indexAccept, int row, int col);

// True if the piece, as currently turned, fits at some top-left position (rows first, then
// columns, both ascending). Runs on the bitboard when the board fits in 8 x 8: the overload
// without bits reads them from the board first; `bits` must follow `board`.
bool CheckCanPutGroupOnBoard(const IntGrid& board, const IntGrid& piece);
bool CheckCanPutGroupOnBoard(const IntGrid& board, const BoardBits& bits, const IntGrid& piece);
// The grid walk itself, for boards larger than 8 x 8.
bool CheckCanPutGroupOnGrid(const IntGrid& board, const IntGrid& piece);

// Index of the first piece (in slot order) that fits somewhere, or -1. Null entries and empty
// grids are empty slots.
int FirstPieceThatFits(const IntGrid& board, std::span<const IntGrid* const> pieces);
int FirstPieceThatFits(const IntGrid& board, const BoardBits& bits, std::span<const IntGrid* const> pieces);
inline bool AnyPieceFits(const IntGrid& board, std::span<const IntGrid* const> pieces) {
    return FirstPieceThatFits(board, pieces) >= 0;
}
inline bool AnyPieceFits(const IntGrid& board, const BoardBits& bits, std::span<const IntGrid* const> pieces) {
    return FirstPieceThatFits(board, bits, pieces) >= 0;
}

// Writes the piece's non-zero cells at (row, col) and lists them, row by row, in `placed`.
// The target must have been accepted by CheckDrop.
void PlacePiece(IntGrid& board, const IntGrid& piece, int row, int col, std::vector<Cell>& placed);

// One tile released by a drop, in release order.
struct ReleasedCell {
    Cell cell;
    int valueBefore = 0;          // board value before the drop's release (creature kind or -health)
    float multiplyEffect = 0.0f;  // release order number handed to the tile
    bool isObstacle = false;
    bool hidesTile = false;       // a creature, or an obstacle on its last health point
};

// One matched group: `count` cells starting at `first` in DropResult::released.
struct MatchGroup {
    int count = 0;
    int value = 0;
    int first = 0;
};

// Work area and result of one drop; sized once with the board and reused.
struct MatchWork {
    BoolGrid isChecked;
    std::vector<Cell> spreadList;
    std::vector<Cell> checkedListScore;  // matched cells in match order, then obstacles hit
    std::vector<Cell> nearbyTilesScore;
    std::vector<ReleasedCell> released;  // parallel to checkedListScore
    std::vector<MatchGroup> matches;

    void Prepare(int rowNumber, int colNumber);
    // Cells released by the drop (matched tiles plus obstacles hit): what the score manager gets.
    int ReleasedCount() const { return static_cast<int>(checkedListScore.size()); }
};

// Group search from (row, col): appends the 4-connected cells equal to `value` that are not yet
// marked, depth first, neighbours in the order down, up, right, left; returns how many.
// `isChecked` must have the board's size.
int CountNeighborhood(const IntGrid& board, int value, int row, int col, BoolGrid& isChecked,
                      std::vector<Cell>& listNeighbors);

// Carries out the release part of a drop whose tiles have been written (PlacePiece): finds the
// groups from the placed cells in order, releases them (board cells become 0), then takes one
// health point off every obstacle touching a released tile. `countEffect` spaces the release
// order numbers of successive groups.
void ResolveDrop(IntGrid& board, std::span<const Cell> placed, float countEffect, MatchWork& work);

// Mean of the cell centres, in the board's parent space: where a group's score shows, and where
// the move's score text rises (all released cells). (0, 0) for no cells.
Vec2f AverageCellCentre(const BoardLayout& layout, Vec2f curLocalPos, std::span<const Cell> cells);

// Stars a hit obstacle releases: all the stars its tile was set up with, when the hit broke it.
inline int StarsReleased(int valueBeforeHit, int starCount) { return valueBeforeHit == -1 ? starCount : 0; }
// Sideways offset unit of star u of n, fanned out centred on the tile: (1 - n) / 2 + u.
inline float StarOffsetUnit(int starCount, int u) {
    return (1.0f - static_cast<float>(starCount)) / 2.0f + static_cast<float>(u);
}

}  // namespace Brackle::Quillory::Main
