// Drop targets, fit tests, group search order, release order numbers and obstacle damage.
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "core/rules/BoardLayout.h"
#include "core/rules/Placement.h"
#include "rules/BoardFixture.h"

namespace Brackle::Quillory::Main {
namespace {

using Testing::DropRun;

// Default 8 x 8 board at (0, 0): startingOffsetX = -420, startingOffsetY = -80, so
// col = (x + 480) / 120 and row = (-20 - y) / 120.
BoardLayout Board8() { return MakeBoardLayout(BoardLayoutSettings{}, 8, 8); }

// Each row pairs a group position with the cell it must aim at. The name becomes the test's
// suffix, so it has to be unique and made of letters, digits and underscores. The row may be -1,
// because a target can lie outside the board.
struct TargetCase {
    const char* name;
    Vec2f groupPos;
    int row;
    int col;
};

class DropTargetTest : public ::testing::TestWithParam<TargetCase> {};

TEST_P(DropTargetTest, RoundsHalfToEven) {
    const TargetCase& c = GetParam();
    const DropTarget t = ComputeDropTarget(c.groupPos, {0.0f, 0.0f}, Board8());
    ASSERT_TRUE(t.valid);
    EXPECT_EQ(t.row, c.row);
    EXPECT_EQ(t.col, c.col);
}

// The cases on either side of a tie show that only the exact half is special: -179 gives 301 /
// 120, just over 2.5, and -181 gives 299 / 120, just under. The last case gives (-20 - 100) / 120
// = -1 and is still a valid target; refusing a row outside the board is left to CheckDrop.
INSTANTIATE_TEST_SUITE_P(
    Rounding, DropTargetTest,
    ::testing::Values(TargetCase{"exact_cell", {-420.0f + -60.0f + 120.0f * 3.0f, -20.0f - 120.0f * 5.0f}, 5, 3},
                      TargetCase{"col_2_5_goes_to_2", {-180.0f, -20.0f}, 0, 2},
                      TargetCase{"col_3_5_goes_to_4", {-60.0f, -20.0f}, 0, 4},
                      TargetCase{"col_minus_0_5_goes_to_0", {-540.0f, -20.0f}, 0, 0},
                      TargetCase{"row_1_5_goes_to_2", {-480.0f, -200.0f}, 2, 0},
                      TargetCase{"row_0_5_goes_to_0", {-480.0f, -80.0f}, 0, 0},
                      TargetCase{"row_2_5_goes_to_2", {-480.0f, -320.0f}, 2, 0},
                      TargetCase{"just_above_half_goes_up", {-179.0f, -20.0f}, 0, 3},
                      TargetCase{"just_below_half_goes_down", {-181.0f, -20.0f}, 0, 2},
                      TargetCase{"above_board_row_minus_1", {-480.0f, 100.0f}, -1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DropTarget, SinglePrecisionDecidesTheHalf) {
    // In float steps the column comes out exactly 2.5 (-> 2); the same inputs in double give
    // 2.50000005 (-> 3).
    const DropTarget t = ComputeDropTarget({-179.89999389648438f, -20.0f}, {0.1f, 0.0f}, Board8());
    // Relative to the board, x is about -179.999994. Floats near 180 are roughly 0.000015 apart,
    // so the result snaps to -180 and (-180 + 480) / 120 is an exact tie. Widening any step to
    // double would change the cell the player gets.
    ASSERT_TRUE(t.valid);
    EXPECT_EQ(t.col, 2);
}

TEST(DropTarget, InvertsTheCellLayoutForEveryCell) {
    // With zero tile offsets the top-left corner of a tile centred on a cell aims at that cell.
    BoardLayoutSettings s;
    s.tileYOffset = 0.0f;
    // The padding and the board position are deliberately uneven, so CellCentre and
    // ComputeDropTarget have to apply the same shifts. Rounding absorbs differences below half a
    // cell, 60 units; leaving out the 250.25 in one of them would move the row by two.
    s.verticalPaddingTop = 37.0f;
    const BoardLayout layout = MakeBoardLayout(s, 8, 8);
    const Vec2f boardPos{13.5f, 250.25f};
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            const Vec2f centre = layout.CellCentre(boardPos, r, c);
            // Half a cell of 120 is 60. The corner lies to the left of the centre and above it,
            // and y grows upward while rows count downward, hence minus on x and plus on y.
            const DropTarget t = ComputeDropTarget({centre.x - 60.0f, centre.y + 60.0f}, boardPos, layout);
            ASSERT_TRUE(t.valid);
            EXPECT_EQ(t.row, r);
            EXPECT_EQ(t.col, c);
        }
    }
}

TEST(DropTarget, BrokenPositionsAreNoTarget) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(ComputeDropTarget({nan, 0.0f}, {}, Board8()).valid);
    EXPECT_FALSE(ComputeDropTarget({0.0f, inf}, {}, Board8()).valid);
    // This value is finite, but its column would be about 2.5e28, far beyond an int. Converting
    // such a float to int is undefined in C++, so a check for NaN and infinity alone would not be
    // enough.
    EXPECT_FALSE(ComputeDropTarget({3.0e30f, 0.0f}, {}, Board8()).valid);
    std::vector<Cell> lit;
    // Row 0, column 0 of an empty board would take this single tile, so the refusal can come only
    // from the valid flag. CheckDrop has to look at it before it uses the row and column.
    EXPECT_FALSE(CheckDrop(IntGrid(8, 8), MakeIntGrid({{1}}), {0, 0, false}, lit));
}

// In these grids 0 is a free cell, a positive number a creature and a negative one an obstacle.
// CheckDrop lays the piece with its top-left cell on the target and writes the cells its tiles
// would cover, row by row, into lit.
TEST(CheckDrop, AcceptsOnlyFreeCellsInsideTheBoard) {
    const IntGrid board = MakeIntGrid({{0, 0, 0}, {0, 5, -1}, {0, 0, 0}});
    const IntGrid bar = MakeIntGrid({{1, 1}});
    const IntGrid hook = MakeIntGrid({{2, 0}, {2, 2}});  // its empty corner may sit on anything
    std::vector<Cell> lit;

    EXPECT_TRUE(CheckDrop(board, bar, {0, 1, true}, lit));
    EXPECT_EQ(lit, (std::vector<Cell>{{0, 1}, {0, 2}}));

    // The bar would cover columns 2 and 3 of a board that ends at column 2. Its first tile does
    // land on a free cell, so lit must not keep a partial result.
    EXPECT_FALSE(CheckDrop(board, bar, {0, 2, true}, lit)) << "sticks out on the right";
    // The list still held two cells from the accepted drop before. A refusal has to clear it, or a
    // caller lighting these cells would show a place where the piece cannot go.
    EXPECT_TRUE(lit.empty());
    EXPECT_FALSE(CheckDrop(board, bar, {-1, 0, true}, lit)) << "held above the board";
    EXPECT_FALSE(CheckDrop(board, bar, {1, 0, true}, lit)) << "creature in the way";
    EXPECT_FALSE(CheckDrop(board, MakeIntGrid({{1}}), {1, 2, true}, lit)) << "obstacle in the way";
    EXPECT_TRUE(lit.empty());

    EXPECT_TRUE(CheckDrop(MakeIntGrid({{0, 9}, {0, 0}}), hook, {0, 0, true}, lit)) << "empty piece cell over a creature";
    EXPECT_EQ(lit, (std::vector<Cell>{{0, 0}, {1, 0}, {1, 1}}));

    // A piece with nothing to place would pass a plain cell-by-cell test, since no tile ever
    // collides. Both forms of it, a grid of size zero and a grid of zeros, have to be refused.
    EXPECT_FALSE(CheckDrop(board, IntGrid(), {0, 0, true}, lit)) << "a piece without cells";
    EXPECT_FALSE(CheckDrop(board, MakeIntGrid({{0, 0}}), {0, 0, true}, lit)) << "a piece without tiles";
}

TEST(CheckDrop, ScriptedMoveAcceptsOnlyItsTargets) {
    const std::vector<Cell> accept{{2, 3}, {0, 1}};
    EXPECT_TRUE(TutorialAccepts(accept, 2, 3));
    EXPECT_TRUE(TutorialAccepts(accept, 0, 1));
    // The entries are row first, then column, so the mirrored pair (3, 2) does not match (2, 3).
    EXPECT_FALSE(TutorialAccepts(accept, 3, 2));
    // An empty list accepts nothing; it does not mean that the move is unrestricted.
    EXPECT_FALSE(TutorialAccepts({}, 0, 0));
}

// The visited grid is addressed with board coordinates, so it must have the board's size. A
// mismatch throws before the search can touch a cell the smaller grid does not have.
TEST(CountNeighborhood, RefusesAVisitedGridOfAnotherSize) {
    const IntGrid board = MakeIntGrid({{1, 1}, {1, 0}});
    BoolGrid small(1, 1);
    std::vector<Cell> list;
    EXPECT_THROW(CountNeighborhood(board, 1, 0, 0, small, list), std::invalid_argument);
    BoolGrid fits(2, 2);
    EXPECT_EQ(CountNeighborhood(board, 1, 0, 0, fits, list), 3);
    // Cell (0, 1) holds the right kind, but the call before already marked it in the same grid.
    // That shared grid is what keeps one group from being counted again from another of its cells.
    EXPECT_EQ(CountNeighborhood(board, 1, 0, 1, fits, list), 0) << "already visited";
}

TEST(CheckCanPutGroupOnBoard, FindsAnyFittingPosition) {
    const IntGrid diagonal = MakeIntGrid({{1, 0}, {0, 1}});
    EXPECT_TRUE(CheckCanPutGroupOnBoard(MakeIntGrid({{3, 3, 3}, {3, 3, 0}, {3, 3, 3}}), MakeIntGrid({{1}})));
    // The only cell without a creature holds -1. An obstacle fills its cell just as a creature
    // does, so a test for values above 0 would wrongly find room here.
    EXPECT_FALSE(CheckCanPutGroupOnBoard(MakeIntGrid({{3, 3, 3}, {3, 3, -1}, {3, 3, 3}}), MakeIntGrid({{1}})));
    // The free cells are (1, 1) and (2, 2), so the diagonal fits with its corner on (1, 1). In the
    // next check two cells are free as well, but side by side: the shape has to fit, not just the
    // number of tiles.
    EXPECT_TRUE(CheckCanPutGroupOnBoard(MakeIntGrid({{3, 3, 3}, {3, 0, 3}, {3, 3, 0}}), diagonal));
    EXPECT_FALSE(CheckCanPutGroupOnBoard(MakeIntGrid({{3, 3, 3}, {3, 0, 0}, {3, 3, 3}}), diagonal));
    // A piece of width 3 has no starting column on a board of width 2, and the same goes for the
    // rows below. The search must handle a negative number of starting positions without reading
    // past the grid.
    EXPECT_FALSE(CheckCanPutGroupOnBoard(IntGrid(2, 2), MakeIntGrid({{1, 1, 1}}))) << "wider than the board";
    EXPECT_FALSE(CheckCanPutGroupOnBoard(IntGrid(2, 2), MakeIntGrid({{1}, {1}, {1}}))) << "taller than the board";
}

TEST(FirstPieceThatFits, SkipsEmptySlotsAndKeepsSlotOrder) {
    const IntGrid board = MakeIntGrid({{0, 0}, {4, 4}});
    const IntGrid column = MakeIntGrid({{1}, {1}});
    const IntGrid bar = MakeIntGrid({{1, 1}});
    const IntGrid empty;
    // The tray only points at the grids, which have to outlive it. A null pointer is a slot
    // without a piece, and a grid without cells is passed over in the same way.
    std::vector<const IntGrid*> tray{nullptr, &column, &empty, &bar};
    // The column needs two free rows and the board has one, so the bar is the first to fit. The
    // result is its index in the tray with the skipped slots counted, so it can be used directly
    // as a slot number; -1 stands for no fit.
    EXPECT_EQ(FirstPieceThatFits(board, tray), 3);
    tray = {&column, &column};
    EXPECT_EQ(FirstPieceThatFits(board, tray), -1);
    EXPECT_FALSE(AnyPieceFits(board, tray));
}

// The size is asserted first because a shorter list would be read past its end in the loop. An
// ASSERT in a helper leaves only the helper, so the calling test runs on after a failure.
void ExpectEffects(const MatchWork& w, const std::vector<float>& expected) {
    ASSERT_EQ(w.released.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(w.released[i].multiplyEffect, expected[i], 1e-5f) << "released cell " << i;
}

TEST(Matching, ThreeInARowReleasesAndTwoDoNot) {
    DropRun three({{2, 2, 0}, {0, 0, 0}, {0, 0, 0}});
    three.Drop({{2}}, 0, 2);
    EXPECT_EQ(three.board, IntGrid(3, 3));
    ASSERT_EQ(three.work.matches.size(), 1u);
    // The match starts with two tiles on the board and one dropped, which reaches the minimum of
    // three. The second run below ends with two in line, and there the placed tile simply stays.
    EXPECT_EQ(three.work.matches[0].count, 3);
    EXPECT_EQ(three.work.matches[0].value, 2);
    // Search from the placed cell: down, up, right, left — so the release runs right to left.
    EXPECT_EQ(three.work.checkedListScore, (std::vector<Cell>{{0, 2}, {0, 1}, {0, 0}}));
    // Within a group the number is the position in the release order, counted from 0, so the
    // placed tile goes first and the others follow outward from it.
    ExpectEffects(three.work, {0.0f, 1.0f, 2.0f});
    EXPECT_EQ(three.work.ReleasedCount(), 3);

    DropRun two({{2, 0, 0}, {0, 0, 0}});
    two.Drop({{2}}, 0, 1);
    EXPECT_EQ(two.board, MakeIntGrid({{2, 2, 0}, {0, 0, 0}}));
    EXPECT_TRUE(two.work.matches.empty());
    EXPECT_EQ(two.work.ReleasedCount(), 0);
}

TEST(Matching, DiagonalsAndOtherKindsDoNotJoin) {
    DropRun run({{2, 0, 0}, {0, 2, 0}, {0, 0, 0}});
    run.Drop({{2}}, 2, 2);
    EXPECT_EQ(run.board, MakeIntGrid({{2, 0, 0}, {0, 2, 0}, {0, 0, 2}}));
    EXPECT_EQ(run.work.ReleasedCount(), 0);

    // The two tiles of kind 2 share a row, but the 3 between them ends the search, as it only
    // steps to direct neighbours of the same kind.
    DropRun mixed({{2, 3, 0}, {0, 0, 0}});
    mixed.Drop({{2}}, 0, 2);
    EXPECT_EQ(mixed.work.ReleasedCount(), 0);
}

TEST(Matching, PlacedTileJoinsAGroupAlreadyOnTheBoard) {
    // Neither pair of 3s is enough on its own. The placed tile touches both, and the search
    // through it collects 1 + 2 + 2 = 5 cells into a single match.
    DropRun run({{3, 3, 0, 0}, {0, 0, 3, 0}, {0, 0, 3, 0}});
    run.Drop({{3}}, 0, 2);
    EXPECT_EQ(run.board, IntGrid(3, 4));
    ASSERT_EQ(run.work.matches.size(), 1u);
    EXPECT_EQ(run.work.matches[0].count, 5);
    // Depth first: down the column to its end, then back up and left along the row.
    EXPECT_EQ(run.work.checkedListScore, (std::vector<Cell>{{0, 2}, {1, 2}, {2, 2}, {0, 1}, {0, 0}}));
}

TEST(Matching, TwoGroupsInOneDropGetOffsetReleaseNumbers) {
    DropRun run({{1, 0, 0, 0}, {0, 0, 0, 0}, {1, 2, 0, 0}, {0, 2, 0, 0}});
    run.Drop({{1, 2}}, 1, 0);
    EXPECT_EQ(run.board, IntGrid(4, 4));
    ASSERT_EQ(run.work.matches.size(), 2u);
    EXPECT_EQ(run.work.matches[0].value, 1);
    EXPECT_EQ(run.work.matches[0].first, 0);
    EXPECT_EQ(run.work.matches[1].value, 2);
    // A match does not hold its own cells: first and count mark its stretch of checkedListScore.
    // The first group fills entries 0 to 2, so the second begins at 3.
    EXPECT_EQ(run.work.matches[1].first, 3);
    EXPECT_EQ(run.work.checkedListScore,
              (std::vector<Cell>{{1, 0}, {2, 0}, {0, 0}, {1, 1}, {2, 1}, {3, 1}}));
    // The second group starts 0.3 later than the first and then counts up by 1 as well, giving
    // 0.3, 1.3 and 2.3. The two groups overlap instead of running one after the other.
    ExpectEffects(run.work, {0.0f, 1.0f, 2.0f, 0.3f, 1.3f, 2.3f});
}

TEST(Matching, BothPlacedTilesInOneGroupReleaseItOnce) {
    // Both placed tiles belong to one group: it is released once, from the first placed cell.
    DropRun run({{0, 0, 0}, {4, 0, 0}});
    // The search from (0, 0) already reaches (0, 1), the other placed cell. When that cell's turn
    // comes it is marked as visited, so no second match is added.
    run.Drop({{4, 4}}, 0, 0);
    ASSERT_EQ(run.work.matches.size(), 1u);
    EXPECT_EQ(run.work.checkedListScore, (std::vector<Cell>{{0, 0}, {1, 0}, {0, 1}}));
}

// An obstacle's health is stored as a negative board value: -3 has three points left, and each hit
// moves it one step toward 0, which is a free cell.
struct ObstacleCase {
    const char* name;
    int before;
    int after;
    bool hides;
    int stars;  // from a tile set up with 3 stars
};

class ObstacleStepTest : public ::testing::TestWithParam<ObstacleCase> {};

TEST_P(ObstacleStepTest, LosesOneHealthPointPerDropHoweverManyTilesTouchIt) {
    const ObstacleCase& c = GetParam();
    // The L-shaped group (0,1) (0,2) (1,2) touches the obstacle at (1,1) twice.
    DropRun run({{0, 2, 2}, {0, c.before, 0}, {0, 0, 0}});
    run.Drop({{2}}, 1, 2);
    EXPECT_EQ(run.board.Get(1, 1), c.after);
    ASSERT_EQ(run.work.ReleasedCount(), 4) << "three matched tiles and the obstacle, counted once";
    // Obstacles are appended after all matched tiles, so the single one hit here is the last
    // entry.
    const ReleasedCell& hit = run.work.released.back();
    EXPECT_EQ(hit.cell, (Cell{1, 1}));
    EXPECT_TRUE(hit.isObstacle);
    EXPECT_EQ(hit.valueBefore, c.before);
    EXPECT_EQ(hit.hidesTile, c.hides);
    EXPECT_EQ(hit.multiplyEffect, 0.0f);
    // Stars depend on the value before the hit. Only -1 is broken by it and gives up its 3 stars;
    // -3 and -2 give none yet.
    EXPECT_EQ(StarsReleased(hit.valueBefore, 3), c.stars);
}

INSTANTIATE_TEST_SUITE_P(Health, ObstacleStepTest,
                         ::testing::Values(ObstacleCase{"three_to_two", -3, -2, false, 0},
                                           ObstacleCase{"two_to_one", -2, -1, false, 0},
                                           ObstacleCase{"one_breaks", -1, 0, true, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ObstacleStep, OrderFollowsMatchedCellsAndNeighbourOrder) {
    // The three 5s already form a line, yet they stay until the drop: the search starts at placed
    // cells and does not scan the board for old groups.
    DropRun run({{0, -2, 0, -1}, {5, 5, 5, 0}, {0, 0, -3, 0}});
    run.Drop({{5}}, 1, 3);
    // Matched in order (1,3) (1,2) (1,1) (1,0). Obstacles, per matched cell looking down, up,
    // right, left: (0,3) above (1,3), (2,2) below (1,2), (0,1) above (1,1).
    ASSERT_EQ(run.work.ReleasedCount(), 7);
    // The first four entries are the matched tiles, so the obstacles start at index 4.
    const std::vector<Cell> hits(run.work.checkedListScore.begin() + 4, run.work.checkedListScore.end());
    EXPECT_EQ(hits, (std::vector<Cell>{{0, 3}, {2, 2}, {0, 1}}));
    // Obstacles have their own numbering, which restarts at 0 and rises by 0.3 per obstacle,
    // whereas the tiles before them rise by 1.
    ExpectEffects(run.work, {0.0f, 1.0f, 2.0f, 3.0f, 0.0f, 0.3f, 0.6f});
    EXPECT_EQ(run.board, MakeIntGrid({{0, -1, 0, 0}, {0, 0, 0, 0}, {0, 0, -2, 0}}));
}

TEST(ObstacleStep, NoMatchLeavesObstaclesAlone) {
    DropRun run({{-1, 0, 0}, {0, 0, 0}});
    // The pair lies right beside the obstacle but is one tile short of a match. Damage comes from
    // released tiles, not from placing a tile next to an obstacle.
    run.Drop({{1, 1}}, 0, 1);
    EXPECT_EQ(run.board, MakeIntGrid({{-1, 1, 1}, {0, 0, 0}}));
    EXPECT_EQ(run.work.ReleasedCount(), 0);
    EXPECT_TRUE(run.work.released.empty());
}

TEST(ObstacleStep, ObstaclesNeverMatchEachOther) {
    // The two obstacles are equal neighbours, but the search begins at the placed 1, which has no
    // partner.
    DropRun run({{-1, -1, 0}, {0, 0, 0}});
    run.Drop({{1}}, 1, 2);
    EXPECT_EQ(run.board, MakeIntGrid({{-1, -1, 0}, {0, 0, 1}}));
    EXPECT_EQ(run.work.ReleasedCount(), 0);
}

TEST(Matching, GroupCentreIsTheMeanOfItsCells) {
    DropRun run({{2, 2, 0}, {0, 0, 0}});
    run.Drop({{2}}, 0, 2);
    const BoardLayout layout = MakeBoardLayout(BoardLayoutSettings{}, 2, 3);  // columns at -120, 0, 120
    const MatchGroup& g = run.work.matches[0];
    const std::span<const Cell> cells(run.work.checkedListScore.data() + g.first, static_cast<std::size_t>(g.count));
    // The three centres average to x = 0 and y = -80; adding the board position (10, 100) gives
    // (10, 20).
    EXPECT_EQ(AverageCellCentre(layout, {10.0f, 100.0f}, cells), (Vec2f{10.0f, 20.0f}));
    // No cells means no mean: the result is the zero vector, without a division by 0 and without
    // the board position added.
    EXPECT_EQ(AverageCellCentre(layout, {10.0f, 100.0f}, {}), (Vec2f{}));
}

// The offset is index - (count - 1) / 2 in floating point. For two stars that is 0 - 0.5 and 1 -
// 0.5; integer division would put the first star on the centre.
TEST(Stars, FanOutCentredOnTheTile) {
    EXPECT_EQ(StarOffsetUnit(3, 0), -1.0f);
    EXPECT_EQ(StarOffsetUnit(3, 1), 0.0f);
    EXPECT_EQ(StarOffsetUnit(3, 2), 1.0f);
    EXPECT_EQ(StarOffsetUnit(2, 0), -0.5f);
    EXPECT_EQ(StarOffsetUnit(2, 1), 0.5f);
    EXPECT_EQ(StarOffsetUnit(1, 0), 0.0f);
}

}  // namespace
}  // namespace Brackle::Quillory::Main
