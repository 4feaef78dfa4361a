// Drop target, fit tests, placing and matching.
#include "core/rules/Placement.h"

#include <bit>
#include <cmath>
#include <stdexcept>

namespace Brackle::Quillory::Main {

namespace {

// Targets this far off the board can only come from a broken position; refusing them keeps the
// float-to-int conversion and the cell arithmetic defined.
constexpr float MAX_TARGET_MAGNITUDE = 1.0e6f;

// Bits taken from this very board: same size, and a size the bitboard can hold.
bool BitsServe(const IntGrid& board, const BoardBits& bits) {
    // Only the sizes are compared, so a stale set of the right size passes too. Whoever writes to
    // the board must pass the same changes to BoardBits::Set.
    return bits.usable && bits.rows == board.Rows() && bits.cols == board.Cols();
}

bool ToCellIndex(float v, int& out) {
    const float r = std::nearbyint(v);  // default rounding mode: half to even
    // The test comes before the cast because converting NaN, infinity or a value outside int's
    // range is undefined.
    if (!std::isfinite(r) || std::fabs(r) > MAX_TARGET_MAGNITUDE) return false;
    out = static_cast<int>(r);
    return true;
}

}  // namespace

// Inverts BoardLayout::CellCentre. The given point is the container's corner, so half a tile is
// added across and taken off downward to aim at the centre of the piece's first cell. With 8
// columns of 120 and the board at x = 0, a corner at x = -420 aims at -360, giving column 0.5,
// which rounds to 0; a corner at -300 gives 1.5, which rounds to 2.
DropTarget ComputeDropTarget(Vec2f p, Vec2f curLocalPos, const BoardLayout& layout) {
    const float tx = layout.settings.tileXSize;
    const float ty = layout.settings.tileYSize;
    // Kept as separate float steps so every build rounds the same way.
    const float originY = curLocalPos.y + layout.startingOffsetY;
    const float aimY = p.y - ty / 2.0f;
    const float rowF = (originY - aimY) / ty;
    const float aimX = p.x + tx / 2.0f;
    const float originX = curLocalPos.x + layout.startingOffsetX;
    const float colF = (aimX - originX) / tx;
    DropTarget t;
    t.valid = ToCellIndex(rowF, t.row) && ToCellIndex(colF, t.col);
    return t;
}

// A piece without tiles passes here, unlike in CheckDrop, since there is no cell to refuse it.
bool PieceFitsAt(const IntGrid& board, const IntGrid& piece, int row, int col) {
    for (int i = 0; i < piece.Rows(); ++i) {
        for (int j = 0; j < piece.Cols(); ++j) {
            if (piece.Get(i, j) == 0) continue;
            const int r = row + i;
            const int c = col + j;
            if (!board.IsIndexValid(r, c) || board.Get(r, c) != 0) return false;
        }
    }
    return true;
}

bool CheckDrop(const IntGrid& board, const IntGrid& piece, DropTarget target, std::vector<Cell>& litCells) {
    litCells.clear();
    if (!target.valid) return false;
    for (int i = 0; i < piece.Rows(); ++i) {
        for (int j = 0; j < piece.Cols(); ++j) {
            if (piece.Get(i, j) == 0) continue;
            const int r = target.row + i;
            const int c = target.col + j;
            if (!board.IsIndexValid(r, c) || board.Get(r, c) != 0) {
                // Drops the cells gathered before the blocked one, so a refused target never
                // leaves a partial list.
                litCells.clear();
                return false;
            }
            litCells.push_back({r, c});
        }
    }
    // A piece without a tile puts nothing down: no drop, no point for it.
    return !litCells.empty();
}

bool CheckDrop(const IntGrid& board, const BoardBits& bits, const IntGrid& piece, DropTarget target,
               std::vector<Cell>& litCells) {
    std::uint64_t mask = 0;
    if (!BitsServe(board, bits) || !PieceMask(piece, mask)) return CheckDrop(board, piece, target, litCells);
    litCells.clear();
    if (!target.valid || !PieceFitsAtBits(bits, mask, target.row, target.col)) return false;
    // Ascending bits are the piece's row-major order.
    for (std::uint64_t m = mask; m != 0; m &= m - 1) {
        // Bit 10 is piece cell (1, 2). The loop step m &= m - 1 then clears that lowest bit, so
        // each tile is visited once.
        const int b = std::countr_zero(m);
        litCells.push_back({target.row + b / BITBOARD_SIDE, target.col + b % BITBOARD_SIDE});
    }
    return true;
}

bool TutorialAccepts(std::span<const Cell> indexAccept, int row, int col) {
    for (const Cell c : indexAccept)
        if (c.x == row && c.y == col) return true;
    return false;
}

bool CheckCanPutGroupOnBoard(const IntGrid& board, const IntGrid& piece) {
    return CheckCanPutGroupOnBoard(board, BoardBits::From(board), piece);
}

bool CheckCanPutGroupOnBoard(const IntGrid& board, const BoardBits& bits, const IntGrid& piece) {
    return BitsServe(board, bits) ? PieceFitsSomewhere(bits, piece) : CheckCanPutGroupOnGrid(board, piece);
}

bool CheckCanPutGroupOnGrid(const IntGrid& board, const IntGrid& piece) {
    const int R = piece.Rows();
    const int C = piece.Cols();
    // A piece taller or wider than the board makes a limit negative, so the loops try no position
    // and the answer is false.
    for (int i = 0; i <= board.Rows() - R; ++i)
        for (int j = 0; j <= board.Cols() - C; ++j)
            if (PieceFitsAt(board, piece, i, j)) return true;
    return false;
}

int FirstPieceThatFits(const IntGrid& board, std::span<const IntGrid* const> pieces) {
    return FirstPieceThatFits(board, BoardBits::From(board), pieces);
}

int FirstPieceThatFits(const IntGrid& board, const BoardBits& bits, std::span<const IntGrid* const> pieces) {
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        const IntGrid* p = pieces[k];
        // The emptiness test must come first: a grid without cells would count as fitting and make
        // an empty slot look playable.
        if (p != nullptr && !p->IsEmpty() && CheckCanPutGroupOnBoard(board, bits, *p)) return static_cast<int>(k);
    }
    return -1;
}

void PlacePiece(IntGrid& board, const IntGrid& piece, int row, int col, std::vector<Cell>& placed) {
    placed.clear();
    for (int i = 0; i < piece.Rows(); ++i) {
        for (int j = 0; j < piece.Cols(); ++j) {
            const int v = piece.Get(i, j);
            if (v == 0) continue;
            // At throws for a cell off the board, but an occupied cell would be overwritten
            // silently; that is why CheckDrop has to accept the target first.
            board.At(row + i, col + j) = v;
            placed.push_back({row + i, col + j});
        }
    }
}

// A board cell enters each of these lists at most once per drop, so one slot per cell is enough
// capacity and ResolveDrop's appends do not reallocate.
void MatchWork::Prepare(int rowNumber, int colNumber) {
    isChecked.Resize(rowNumber, colNumber, 0);
    const auto cells = static_cast<std::size_t>(rowNumber) * static_cast<std::size_t>(colNumber);
    spreadList.reserve(cells);
    checkedListScore.reserve(cells);
    nearbyTilesScore.reserve(cells);
    released.reserve(cells);
    matches.reserve(cells);
}

// Flood fill by recursion, as deep as the group is large at worst. The marks outlive the call:
// starting again from a cell of a group already searched returns 0, so a group is counted once
// however many placed tiles belong to it.
int CountNeighborhood(const IntGrid& board, int value, int row, int col, BoolGrid& isChecked,
                      std::vector<Cell>& listNeighbors) {
    if (isChecked.Rows() != board.Rows() || isChecked.Cols() != board.Cols())
        throw std::invalid_argument("CountNeighborhood: visited grid of another size");
    // The bounds test must stay first, because Get does not check its index.
    if (!board.IsIndexValid(row, col) || board.Get(row, col) != value || isChecked.Get(row, col)) return 0;
    // Marking before the recursive calls stops neighbours from calling back into this cell without
    // end.
    isChecked.Set(row, col, 1);
    listNeighbors.push_back({row, col});
    int n = 1;
    n += CountNeighborhood(board, value, row + 1, col, isChecked, listNeighbors);
    n += CountNeighborhood(board, value, row - 1, col, isChecked, listNeighbors);
    n += CountNeighborhood(board, value, row, col + 1, isChecked, listNeighbors);
    n += CountNeighborhood(board, value, row, col - 1, isChecked, listNeighbors);
    return n;
}

namespace {

// Releases one group; the release order number of a tile is its place in the group plus the
// offset of the groups matched before it.
void ScoringMatch(IntGrid& board, MatchWork& w, float offset) {
    for (std::size_t k = 0; k < w.spreadList.size(); ++k) {
        const Cell c = w.spreadList[k];
        const int v = board.Get(c.x, c.y);
        w.checkedListScore.push_back(c);
        // With countEffect 3, the tiles of the first group are numbered 0, 1, 2 and those of the
        // second 3, 4, 5.
        w.released.push_back({c, v, static_cast<float>(k) + offset, false, true});
        board.Set(c.x, c.y, 0);
    }
}

// Accepts only negative cells not yet marked. The mark keeps an obstacle that touches several
// matched cells from being listed, and so hit, more than once.
void TakeObstacle(const IntGrid& board, MatchWork& w, int r, int c) {
    if (!board.IsIndexValid(r, c) || board.Get(r, c) >= 0 || w.isChecked.Get(r, c)) return;
    w.nearbyTilesScore.push_back({r, c});
    w.isChecked.Set(r, c, 1);
}

// One health point off each obstacle touching a matched cell, once per drop.
void SpreadScoreEffect(IntGrid& board, MatchWork& w, float countEffect) {
    w.nearbyTilesScore.clear();
    for (const Cell m : w.spreadList) {
        TakeObstacle(board, w, m.x + 1, m.y);
        TakeObstacle(board, w, m.x - 1, m.y);
        TakeObstacle(board, w, m.x, m.y + 1);
        TakeObstacle(board, w, m.x, m.y - 1);
    }
    for (std::size_t k = 0; k < w.nearbyTilesScore.size(); ++k) {
        const Cell c = w.nearbyTilesScore[k];
        const int v = board.Get(c.x, c.y);
        // Obstacles are numbered from 0 again, spaced by countEffect, rather than continuing after
        // the creatures.
        w.released.push_back({c, v, countEffect * static_cast<float>(k), true, v == -1});
        // Health is stored negated, so adding 1 is the hit: -3 becomes -2, and -1 becomes 0, which
        // opens the cell.
        board.Set(c.x, c.y, v + 1);
        w.checkedListScore.push_back(c);
    }
}

}  // namespace

// Works in two passes, groups first and obstacles second, so the obstacle pass sees the matched
// cells of the whole drop together. Only the grid changes here: a BoardBits kept beside it must be
// updated for the cells in checkedListScore. The results stay in the work area until the next call
// clears them.
void ResolveDrop(IntGrid& board, std::span<const Cell> placed, float countEffect, MatchWork& w) {
    if (w.isChecked.Rows() != board.Rows() || w.isChecked.Cols() != board.Cols())
        w.Prepare(board.Rows(), board.Cols());
    w.isChecked.Fill(0);
    w.checkedListScore.clear();
    w.spreadList.clear();
    w.matches.clear();
    w.released.clear();
    w.nearbyTilesScore.clear();

    int m = 0;
    for (const Cell c : placed) {
        w.spreadList.clear();
        const int v = board.At(c.x, c.y);
        // A placed cell released with an earlier tile's group now reads 0 and is skipped. Putting
        // two tiles of kind 2 beside a third finds 3 from the first tile, while the second starts
        // no group.
        if (v > 0 && CountNeighborhood(board, v, c.x, c.y, w.isChecked, w.spreadList) > 2) {
            // Must be read before ScoringMatch appends, so that it points at the group's first
            // entry in released.
            const int first = static_cast<int>(w.released.size());
            ScoringMatch(board, w, countEffect * static_cast<float>(m));
            w.matches.push_back({static_cast<int>(w.spreadList.size()), v, first});
            ++m;
        }
    }

    // Clears the marks of the group search, including those of groups too small to match; from
    // here on they mean matched or already hit.
    w.isChecked.Fill(0);
    // The copy holds the cells of all groups, where spreadList had held just the last one
    // searched. SpreadScoreEffect reads it while adding the obstacles to checkedListScore.
    w.spreadList.assign(w.checkedListScore.begin(), w.checkedListScore.end());
    for (const Cell c : w.spreadList) w.isChecked.Set(c.x, c.y, 1);
    if (!w.matches.empty()) SpreadScoreEffect(board, w, countEffect);
}

Vec2f AverageCellCentre(const BoardLayout& layout, Vec2f curLocalPos, std::span<const Cell> cells) {
    // Returning early avoids dividing by a count of zero below.
    if (cells.empty()) return {};
    Vec2f sum;
    for (const Cell c : cells) {
        const Vec2f p = layout.CellCentre(curLocalPos, c.x, c.y);
        sum.x += p.x;
        sum.y += p.y;
    }
    const auto n = static_cast<float>(cells.size());
    return {sum.x / n, sum.y / n};
}

}  // namespace Brackle::Quillory::Main
