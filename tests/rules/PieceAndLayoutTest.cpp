// Shapes, board and piece layout, filling a piece and turning it.
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "core/rules/BoardLayout.h"
#include "core/rules/PieceRules.h"
#include "core/rules/TilesShape.h"
#include "platform/engine/Clock.h"

namespace Brackle::Quillory::Main {
namespace {

// The first row sets the grid width, so the two kinds of ragged input end differently: a longer
// row loses its extra cells, while a shorter one throws because a cell is missing. A shape without
// rows parses to an empty grid, but picking at random from an empty list throws.
TEST(TilesShape, ParsesRowsAtTheWidthOfTheFirst) {
    EXPECT_EQ(Cols{}.cols, std::vector<bool>{false});
    const BoolGrid g = MakeTilesShape({{1, 0, 1}, {0, 1, 1}}).ParseTo2DArr();
    ASSERT_EQ(g.Rows(), 2);
    ASSERT_EQ(g.Cols(), 3);
    // Data() is row-major: the first three values are row 0, the last three row 1.
    EXPECT_EQ(g.Data(), (std::vector<std::uint8_t>{1, 0, 1, 0, 1, 1}));
    EXPECT_EQ(MakeTilesShape({{1, 1}, {1, 1, 1}}).ParseTo2DArr().Cols(), 2) << "longer rows are cut";
    EXPECT_THROW(MakeTilesShape({{1, 1}, {1}}).ParseTo2DArr(), std::out_of_range);
    EXPECT_TRUE(TilesShape{}.ParseTo2DArr().IsEmpty());
    EXPECT_THROW(TileShapArr{}.GetRandom(), std::out_of_range);
}

TEST(BoardLayout, CellCentresAndFrame) {
    const BoardLayout one = MakeBoardLayout(BoardLayoutSettings{}, 1, 1);
    EXPECT_EQ(one.startingOffsetX, 0.0f);
    EXPECT_EQ(one.CellLocalPos(0, 0), (Vec2f{0.0f, -80.0f}));

    BoardLayoutSettings padded;
    padded.horizontalPadding = 15.0f;
    const BoardLayout two = MakeBoardLayout(padded, 3, 2);
    // Columns lie 120 apart, so two of them plus 15 of padding on each side give 2 * 120 + 2 * 15
    // = 270.
    EXPECT_EQ(two.frameSize, (Vec2f{270.0f, 390.0f}));
    EXPECT_EQ(two.gridContainerPos, (Vec2f{0.0f, -20.0f}));
    EXPECT_EQ(two.CellLocalPos(0, 0).x, -60.0f);
    EXPECT_EQ(two.CellLocalPos(0, 1).x, 60.0f);
    EXPECT_EQ(two.CellLocalPos(2, 1), (Vec2f{60.0f, -320.0f}));
    // The board position is added to the local one: 100 + 60 = 160 and 50 - 320 = -270. Y grows
    // upwards, so lower rows have smaller values.
    EXPECT_EQ(two.CellCentre({100.0f, 50.0f}, 2, 1), (Vec2f{160.0f, -270.0f}));
}

// Tiles are spread evenly around x = 0 and y = 29. Two stacked tiles therefore sit 60 above and
// below that height, at 89 and -31.
TEST(PieceLayout, TilesAroundTheCentreWithTheOffsets) {
    const PieceLayout l = PieceLayoutFrom(BoardLayoutSettings{});
    EXPECT_EQ(PieceTileLocalPos(l, 1, 2, 0, 0), (Vec2f{-60.0f, 29.0f}));
    EXPECT_EQ(PieceTileLocalPos(l, 1, 2, 0, 1), (Vec2f{60.0f, 29.0f}));
    EXPECT_EQ(PieceTileLocalPos(l, 2, 1, 0, 0), (Vec2f{0.0f, 89.0f}));
    EXPECT_EQ(PieceTileLocalPos(l, 2, 1, 1, 0), (Vec2f{0.0f, -31.0f}));
    EXPECT_EQ(PieceContainerSize(l, 1, 2), (Vec2f{240.0f, 149.0f}));
    // Half the size goes left and up from the centre: 10 - 120 = -110 and 10 + 74.5 = 84.5.
    EXPECT_EQ(PieceTopLeftFromCentre({10.0f, 10.0f}, {240.0f, 149.0f}), (Vec2f{-110.0f, 84.5f}));
}

TEST(BuildPieceValues, KindsWithoutReplacementAndTheObstacleFirst) {
    IntGrid out;
    std::vector<int> work;
    Brackle::Engine::Random::Seed(7);
    BuildPieceValues(MakeTilesShape({{1, 1}, {1, 1}}).ParseTo2DArr(), 1, 4, 0, out, work);
    EXPECT_EQ(out, MakeIntGrid({{1, 1}, {1, 1}}));

    const BoolGrid corner = MakeTilesShape({{0, 1}, {1, 1}}).ParseTo2DArr();
    for (int round = 0; round < 50; ++round) {
        // Three kinds, once each, for the two cells left after the obstacle: which kinds come out
        // varies by round, so only their range and difference can be checked.
        BuildPieceValues(corner, 3, 1, 2, out, work);
        EXPECT_EQ(out.Get(0, 0), 0);
        EXPECT_EQ(out.Get(0, 1), -2) << "first set cell in row-major order";
        std::vector<int> kinds{out.Get(1, 0), out.Get(1, 1)};
        std::sort(kinds.begin(), kinds.end());
        EXPECT_NE(kinds[0], kinds[1]) << "each kind at most duplicateItem (1) times";
        EXPECT_GE(kinds[0], 1);
        EXPECT_LE(kinds[1], 3);
    }
    for (int round = 0; round < 50; ++round) {
        // Two kinds twice each make exactly four values for four cells, so the counts are fixed
        // whatever the order.
        BuildPieceValues(MakeTilesShape({{1, 1, 1, 1}}).ParseTo2DArr(), 2, 2, 0, out, work);
        EXPECT_EQ(std::count(out.Data().begin(), out.Data().end(), 1), 2);
        EXPECT_EQ(std::count(out.Data().begin(), out.Data().end(), 2), 2);
    }
}

TEST(BuildPieceValues, TooFewKindsAreHandedOutAgainAndReported) {
    // A malformed band must still give a playable piece.
    struct Case {
        int types, duplicateItem;
        int minKind, maxKind;
    };
    // The bar needs three values, but types * duplicateItem gives 2, 2, 0 and -15. With no
    // positive number of types, kind 1 is still handed out.
    const Case cases[] = {{1, 2, 1, 1}, {2, 1, 1, 2}, {0, 0, 1, 1}, {-3, 5, 1, 1}};
    IntGrid out;
    std::vector<int> work;
    const BoolGrid bar = MakeTilesShape({{1, 1, 1}}).ParseTo2DArr();
    for (const Case& c : cases) {
        EXPECT_FALSE(BuildPieceValues(bar, c.types, c.duplicateItem, 0, out, work)) << c.types << " x " << c.duplicateItem;
        for (int v : out.Data()) {
            EXPECT_GE(v, c.minKind);
            EXPECT_LE(v, c.maxKind);
        }
    }
    EXPECT_TRUE(BuildPieceValues(bar, 3, 1, 0, out, work));
    // One kind twice is enough here, because the obstacle takes one of the three cells.
    EXPECT_TRUE(BuildPieceValues(bar, 1, 2, 4, out, work)) << "the obstacle cell needs no kind";
}

// Cell (r, c) moves to (c, rows - 1 - r) and the dimensions swap: in this 2 x 3 piece, (1, 2) goes
// to (2, 0).
TEST(RotateClockwise, MovesCellsAndFourTurnsRestore) {
    const IntGrid piece = MakeIntGrid({{1, 2, 3}, {4, 5, 6}});
    IntGrid a, b;
    RotateClockwise(piece, a);
    EXPECT_EQ(a, MakeIntGrid({{4, 1}, {5, 2}, {6, 3}}));
    EXPECT_EQ(a.Get(0, 1), piece.Get(0, 0));
    EXPECT_EQ(a.Get(2, 0), piece.Get(1, 2));
    // The two grids swap roles so that no call reads the grid it writes. With the turn above this
    // makes four, ending in b.
    RotateClockwise(a, b);
    RotateClockwise(b, a);
    RotateClockwise(a, b);
    EXPECT_EQ(b, piece);
}

TEST(RotateTap, WhatATapDoes) {
    // Size is decided before stock: a single tile ignores the tap even with 5 rotations left.
    EXPECT_EQ(DecideRotateTap(1, 1, 0, 5), RotateTap::Ignore);
    EXPECT_FALSE(CanEverRotate(1, 1));
    EXPECT_TRUE(CanEverRotate(1, 2));
    EXPECT_EQ(DecideRotateTap(1, 2, 0, 0), RotateTap::OutOfRotate);
    EXPECT_EQ(DecideRotateTap(1, 2, 1, 0), RotateTap::Turn) << "a turned piece may go on for free";
    EXPECT_EQ(DecideRotateTap(2, 2, 0, 1), RotateTap::Turn);
}

// The count is updated in place and wraps to 0 on the fourth turn, when the piece is back as it
// started. The fifth turn therefore spends again.
TEST(AfterQuarterTurn, SpendsOnTheFirstAndRefundsOnTheFourth) {
    int count = 0;
    const TurnCost expected[] = {TurnCost::Spend, TurnCost::None, TurnCost::None, TurnCost::Refund, TurnCost::Spend};
    const int counts[] = {1, 2, 3, 0, 1};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(AfterQuarterTurn(count), expected[i]) << "turn " << i + 1;
        EXPECT_EQ(count, counts[i]);
    }
}

}  // namespace
}  // namespace Brackle::Quillory::Main
