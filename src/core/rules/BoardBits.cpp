// Bitboard fit tests for boards of at most 8 x 8 cells.
#include "core/rules/BoardBits.h"

#include <bit>

namespace Brackle::Quillory::Main {

namespace {

constexpr std::uint64_t BIT_ONE = 1;
constexpr std::uint64_t EVERY_ROW = 0x0101010101010101ULL;  // column 0 of each row

// Bits of the first n rows (n in 1..8).
constexpr std::uint64_t FirstRows(int n) {
    return n >= BITBOARD_SIDE ? ~std::uint64_t{0} : (BIT_ONE << (n * BITBOARD_SIDE)) - 1;
}

}  // namespace

BoardBits BoardBits::From(const IntGrid& board) {
    BoardBits b;
    b.rows = board.Rows();
    b.cols = board.Cols();
    b.usable = b.rows <= BITBOARD_SIDE && b.cols <= BITBOARD_SIDE;
    if (!b.usable) return b;
    for (int i = 0; i < b.rows; ++i)
        for (int j = 0; j < b.cols; ++j)
            b.open |= static_cast<std::uint64_t>(board.Get(i, j) == 0) << (i * BITBOARD_SIDE + j);
    return b;
}

void BoardBits::Set(int row, int col, std::int32_t value) {
    if (!usable || row < 0 || row >= rows || col < 0 || col >= cols) return;
    const std::uint64_t bit = BIT_ONE << (row * BITBOARD_SIDE + col);
    open = value == 0 ? (open | bit) : (open & ~bit);
}

bool PieceMask(const IntGrid& piece, std::uint64_t& mask) {
    mask = 0;
    if (piece.Rows() > BITBOARD_SIDE || piece.Cols() > BITBOARD_SIDE) return false;
    for (int i = 0; i < piece.Rows(); ++i)
        for (int j = 0; j < piece.Cols(); ++j)
            mask |= static_cast<std::uint64_t>(piece.Get(i, j) != 0) << (i * BITBOARD_SIDE + j);
    return true;
}

bool PieceFitsSomewhere(const BoardBits& bits, const IntGrid& piece) {
    const int R = piece.Rows();
    const int C = piece.Cols();
    const int anchorRows = bits.rows - R + 1;
    const int anchorCols = bits.cols - C + 1;
    if (anchorRows <= 0 || anchorCols <= 0) return false;
    // A grid without cells fits at any anchor, as in the grid walk.
    if (R == 0 || C == 0) return true;
    // Anchors keep the whole piece inside the board, so no shift below wraps into the next row.
    std::uint64_t anchors = FirstRows(anchorRows) & (EVERY_ROW * ((BIT_ONE << anchorCols) - 1));
    for (int i = 0; i < R; ++i)
        for (int j = 0; j < C; ++j)
            if (piece.Get(i, j) != 0) anchors &= bits.open >> (i * BITBOARD_SIDE + j);
    return anchors != 0;
}

bool PieceFitsAtBits(const BoardBits& bits, std::uint64_t pieceMask, int row, int col) {
    if (pieceMask == 0) return false;
    // The tiles' own bounding box: empty rim cells may hang off the board.
    std::uint64_t colsUsed = pieceMask;
    colsUsed |= colsUsed >> 32;
    colsUsed |= colsUsed >> 16;
    colsUsed |= colsUsed >> 8;
    colsUsed &= 0xFF;
    const int top = std::countr_zero(pieceMask) / BITBOARD_SIDE;
    const int bottom = (std::bit_width(pieceMask) - 1) / BITBOARD_SIDE;
    const int left = std::countr_zero(colsUsed);
    const int right = std::bit_width(colsUsed) - 1;
    const int r0 = row + top;
    const int c0 = col + left;
    if (r0 < 0 || c0 < 0 || row + bottom >= bits.rows || col + right >= bits.cols) return false;
    const std::uint64_t placed = (pieceMask >> (top * BITBOARD_SIDE + left)) << (r0 * BITBOARD_SIDE + c0);
    return (placed & ~bits.open) == 0;
}

}  // namespace Brackle::Quillory::Main
