// The bitboard fit test and drag check against the grid walk: same answers and the same lit
// cells on random boards of every fill level, with holes and obstacles, for every piece shape of
// up to four tiles (turned or not, with empty rim cells) and for pieces with empty inner cells.
// Boards larger than 8 x 8 must keep the grid walk.
#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/rules/BoardBits.h"
#include "core/rules/Placement.h"
#include "core/rules/TrayRules.h"

namespace Brackle::Quillory::Main {
namespace {

// Deterministic draws in [0, n) on every standard library.
struct Draw {
    std::mt19937 gen;
    explicit Draw(unsigned seed) : gen(seed) {}
    int Below(int n) { return static_cast<int>(gen() % static_cast<unsigned>(n)); }
    bool Chance(int percent) { return Below(100) < percent; }
};

// Every arrangement of 1 to 4 tiles inside 4 x 4 cells, cut to its bounding box: a superset of
// the authored piece shapes (diagonal ones included) and of all their turns.
std::vector<IntGrid> AllSmallShapes() {
    std::set<std::vector<std::vector<std::int32_t>>> seen;
    std::vector<IntGrid> out;
    for (unsigned cells = 1; cells < (1u << 16); ++cells) {
        if (__builtin_popcount(cells) > 4) continue;
        auto on = [&](int r, int c) { return ((cells >> (r * 4 + c)) & 1u) != 0; };
        int top = 4, bottom = -1, left = 4, right = -1;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                if (on(r, c)) top = std::min(top, r), bottom = std::max(bottom, r), left = std::min(left, c),
                              right = std::max(right, c);
        std::vector<std::vector<std::int32_t>> rows;
        for (int r = top; r <= bottom; ++r) {
            rows.emplace_back();
            for (int c = left; c <= right; ++c) rows.back().push_back(on(r, c) ? 1 + (r + c) % 5 : 0);
        }
        if (seen.insert(rows).second) out.push_back(MakeIntGrid(rows));
    }
    return out;
}

// The shape with a ring of empty cells on the chosen sides.
IntGrid Padded(const IntGrid& shape, int top, int left, int bottom, int right) {
    IntGrid p(shape.Rows() + top + bottom, shape.Cols() + left + right, 0);
    for (int i = 0; i < shape.Rows(); ++i)
        for (int j = 0; j < shape.Cols(); ++j) p.Set(i + top, j + left, shape.Get(i, j));
    return p;
}

std::vector<IntGrid> TestPieces(Draw& draw) {
    std::vector<IntGrid> pieces = AllSmallShapes();
    const std::size_t plain = pieces.size();
    for (std::size_t k = 0; k < plain; k += 3)
        pieces.push_back(Padded(pieces[k], draw.Below(2), draw.Below(2), draw.Below(2), draw.Below(2)));
    // Empty inner cells, sparse masks, a piece without tiles and one wider than any small board.
    for (int k = 0; k < 40; ++k) {
        IntGrid p(1 + draw.Below(5), 1 + draw.Below(5), 0);
        for (int i = 0; i < p.Rows(); ++i)
            for (int j = 0; j < p.Cols(); ++j)
                if (draw.Chance(40)) p.Set(i, j, draw.Chance(15) ? -2 : 1 + draw.Below(6));
        pieces.push_back(p);
    }
    pieces.push_back(IntGrid(2, 2, 0));
    pieces.push_back(MakeIntGrid({{1, 1, 1, 1, 1, 1, 1, 1}}));
    pieces.push_back(MakeIntGrid({{1}, {1}, {1}, {1}, {1}, {1}, {1}, {1}}));
    pieces.push_back(MakeIntGrid({{0, 0, 0, 0, 0, 0, 0, 0, 1}}));
    return pieces;
}

// Filled cells hold creatures or obstacles; holes are not cells at all.
IntGrid RandomBoard(Draw& draw, int rows, int cols, int fillPercent, int holePercent) {
    IntGrid b(rows, cols, 0);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) {
            if (draw.Chance(holePercent)) b.Set(i, j, -1);
            else if (draw.Chance(fillPercent)) b.Set(i, j, draw.Chance(10) ? -1 - draw.Below(3) : 1 + draw.Below(6));
        }
    return b;
}

std::string Show(const IntGrid& g) {
    std::string s;
    for (int i = 0; i < g.Rows(); ++i) {
        for (int j = 0; j < g.Cols(); ++j) s += g.Get(i, j) == 0 ? '.' : (g.Get(i, j) < 0 ? '#' : 'o');
        s += '\n';
    }
    return s;
}

struct BoardSize {
    int rows;
    int cols;
};

TEST(BitboardFit, MatchesTheGridWalkOnRandomBoards) {
    Draw draw(20261224);
    const std::vector<IntGrid> pieces = TestPieces(draw);
    const BoardSize sizes[] = {{8, 8}, {8, 8}, {7, 5}, {5, 8}, {8, 3}, {1, 1}, {2, 8}, {9, 9}, {8, 10}, {11, 7}};
    const int fills[] = {0, 20, 55, 80, 95, 100};
    const int holes[] = {0, 15};
    std::vector<Cell> litBits, litGrid;
    int fitsSeen = 0, refusalsSeen = 0, dropsAccepted = 0;
    long boardNo = 0;
    for (const BoardSize size : sizes) {
        for (const int fill : fills) {
            for (const int hole : holes) {
                for (int rep = 0; rep < 2; ++rep) {
                    const IntGrid board = RandomBoard(draw, size.rows, size.cols, fill, hole);
                    ++boardNo;
                    const BoardBits bits = BoardBits::From(board);
                    ASSERT_EQ(bits.usable, size.rows <= 8 && size.cols <= 8) << size.rows << " x " << size.cols;
                    for (const IntGrid& piece : pieces) {
                        const bool grid = CheckCanPutGroupOnGrid(board, piece);
                        ASSERT_EQ(CheckCanPutGroupOnBoard(board, piece), grid) << Show(board) << "piece\n" << Show(piece);
                        ASSERT_EQ(CheckCanPutGroupOnBoard(board, bits, piece), grid) << Show(board) << "piece\n"
                                                                                     << Show(piece);
                        (grid ? fitsSeen : refusalsSeen) += 1;
                        // Every drop target, for a rotating share of the pieces on each board of
                        // the first round, so each piece meets several kinds of board.
                        if (rep != 0 || (&piece - pieces.data() + boardNo) % 20 != 0) continue;
                        ASSERT_FALSE(CheckDrop(board, bits, piece, {0, 0, false}, litBits));
                        EXPECT_TRUE(litBits.empty());
                        for (int row = -5; row <= size.rows + 1; ++row) {
                            for (int col = -5; col <= size.cols + 1; ++col) {
                                const DropTarget t{row, col, true};
                                const bool g = CheckDrop(board, piece, t, litGrid);
                                ASSERT_EQ(CheckDrop(board, bits, piece, t, litBits), g)
                                    << "target " << row << ", " << col << "\n" << Show(board) << "piece\n" << Show(piece);
                                ASSERT_EQ(litBits, litGrid) << "target " << row << ", " << col;
                                dropsAccepted += g;
                            }
                        }
                    }
                }
            }
        }
    }
    // The random boards must exercise both answers, or the comparison proves little.
    EXPECT_GT(fitsSeen, 0);
    EXPECT_GT(refusalsSeen, 0);
    EXPECT_GT(dropsAccepted, 0);
}

TEST(BitboardFit, TrayAnswersMatchTheGridWalk) {
    Draw draw(7);
    const std::vector<IntGrid> pieces = TestPieces(draw);
    for (int k = 0; k < 400; ++k) {
        const BoardSize size = k % 5 == 0 ? BoardSize{9, 8} : BoardSize{8, 8};
        const IntGrid board = RandomBoard(draw, size.rows, size.cols, 40 + draw.Below(61), draw.Below(10));
        const BoardBits bits = BoardBits::From(board);
        const IntGrid* tray[3];
        int expected = -1;
        for (int s = 0; s < 3; ++s) {
            tray[s] = draw.Chance(10) ? nullptr : &pieces[static_cast<std::size_t>(draw.Below(static_cast<int>(pieces.size())))];
            if (expected < 0 && tray[s] && !tray[s]->IsEmpty() && CheckCanPutGroupOnGrid(board, *tray[s])) expected = s;
        }
        ASSERT_EQ(FirstPieceThatFits(board, tray), expected) << Show(board);
        ASSERT_EQ(FirstPieceThatFits(board, bits, tray), expected) << Show(board);
        ASSERT_EQ(IsGameOver(board, bits, tray, false), expected < 0);
        ASSERT_EQ(IsGameOver(board, tray, false), expected < 0);
        EXPECT_FALSE(IsGameOver(board, bits, tray, true));
    }
}

// The bits of the last column and the first column of the next row are neighbours: a piece
// shifted past the right edge must not come back on the left.
TEST(BitboardFit, NothingWrapsIntoTheNextRow) {
    IntGrid board(8, 8, 3);
    board.Set(2, 7, 0);
    board.Set(3, 0, 0);
    const BoardBits bits = BoardBits::From(board);
    const IntGrid bar = MakeIntGrid({{1, 1}});
    const IntGrid stairs = MakeIntGrid({{0, 1}, {1, 0}});  // (2,7)+(3,6) or, wrapped, (2,7)+(3,0)
    std::vector<Cell> lit;
    EXPECT_FALSE(CheckCanPutGroupOnBoard(board, bits, bar));
    EXPECT_FALSE(CheckDrop(board, bits, bar, {2, 7, true}, lit));
    EXPECT_FALSE(CheckDrop(board, bits, stairs, {2, 6, true}, lit));
    EXPECT_FALSE(CheckCanPutGroupOnBoard(board, bits, MakeIntGrid({{1, 0, 0, 0, 0, 0, 0, 0, 1}})));
    // A narrower board: the columns past its right edge are blocked too.
    IntGrid narrow(3, 5, 0);
    const BoardBits narrowBits = BoardBits::From(narrow);
    EXPECT_FALSE(CheckDrop(narrow, narrowBits, bar, {0, 4, true}, lit));
    EXPECT_FALSE(CheckCanPutGroupOnBoard(narrow, narrowBits, MakeIntGrid({{1, 1, 1, 1, 1, 1}})));
    EXPECT_TRUE(CheckDrop(narrow, narrowBits, bar, {2, 3, true}, lit));
    EXPECT_EQ(lit, (std::vector<Cell>{{2, 3}, {2, 4}}));
}

TEST(BitboardFit, CellUpdatesFollowTheGrid) {
    Draw draw(99);
    IntGrid board = RandomBoard(draw, 7, 8, 50, 10);
    BoardBits bits = BoardBits::From(board);
    for (int k = 0; k < 500; ++k) {
        const int r = draw.Below(7), c = draw.Below(8);
        const int v = draw.Chance(50) ? 0 : (draw.Chance(20) ? -1 - draw.Below(3) : 1 + draw.Below(6));
        board.Set(r, c, v);
        bits.Set(r, c, v);
        ASSERT_EQ(bits.open, BoardBits::From(board).open) << "after cell " << r << ", " << c << " = " << v;
    }
    const std::uint64_t before = bits.open;
    bits.Set(7, 0, 0);
    bits.Set(0, 8, 0);
    bits.Set(-1, 0, 0);
    EXPECT_EQ(bits.open, before) << "cells outside the board stay blocked";
}

TEST(BitboardFit, BitsOfAnotherBoardAreNotUsed) {
    // A board larger than 8 x 8 has no usable bits; bits of a different size fall back to the grid.
    const IntGrid big(9, 9, 0);
    EXPECT_FALSE(BoardBits::From(big).usable);
    const BoardBits small = BoardBits::From(IntGrid(3, 3, 5));
    EXPECT_TRUE(CheckCanPutGroupOnBoard(big, small, MakeIntGrid({{1, 1, 1, 1, 1, 1, 1, 1, 1}})));
    std::vector<Cell> lit;
    EXPECT_TRUE(CheckDrop(big, small, MakeIntGrid({{1}}), {8, 8, true}, lit));
    EXPECT_EQ(lit, (std::vector<Cell>{{8, 8}}));
}

}  // namespace
}  // namespace Brackle::Quillory::Main
