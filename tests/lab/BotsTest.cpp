// The bots' choice of a drop, on small boards where the right answer is plain.
#include <gtest/gtest.h>

#include "lab/Bots.h"

namespace Brackle::Quillory::Lab {
namespace {

using Main::IntGrid;
using Main::MakeIntGrid;

IntGrid Board(std::vector<std::vector<std::int32_t>> rows) { return MakeIntGrid(rows); }

IntGrid Empty(int n) { return IntGrid(n, n, 0); }

TEST(LabBots, GreedyTakesTheDropThatReleasesMost) {
    IntGrid board = Empty(6);
    board.Set(0, 0, 1);
    board.Set(0, 1, 1);  // a third 1 beside them releases three
    board.Set(5, 0, 3);  // a lone 3: another beside it makes only a pair
    const IntGrid two = MakeIntGrid({{2}});
    const IntGrid one = MakeIntGrid({{1}});
    const IntGrid three = MakeIntGrid({{3}});
    const IntGrid* tray[] = {&two, &three, &one};
    DropPlanner planner;
    const auto c = planner.Greedy(board, tray, 0);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->slot, 2);
    EXPECT_EQ(c->released, 3);
    EXPECT_EQ(c->row, 0);
    EXPECT_EQ(c->col, 2);
}

TEST(LabBots, GreedyBreaksTiesToTheFullestLine) {
    // Row 4 holds five unmatched tiles; a lone 9 releases nothing anywhere, so it goes where a
    // line is fullest: the first open cell of row 4.
    IntGrid board = Empty(6);
    for (int c = 0; c < 5; ++c) board.Set(4, c, 1 + c % 2);
    const IntGrid nine = MakeIntGrid({{9}});
    const IntGrid* tray[] = {nullptr, &nine, nullptr};
    DropPlanner planner;
    const auto c = planner.Greedy(board, tray, 3);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->released, 0);
    EXPECT_EQ(c->lineFill, 6);
    EXPECT_EQ(c->slot, 1);
    EXPECT_EQ(c->turns, 0);  // a 1 x 1 piece never turns
    EXPECT_EQ(c->row, 4);
    EXPECT_EQ(c->col, 5);
}

TEST(LabBots, TurnsAreLookedAtOnlyWhenAllowed) {
    // Only the upright form of the pair reaches under the lone 1 at the corner.
    const IntGrid board = Board({{1, 2, 0, 0},  //
                                 {0, 2, 0, 0},
                                 {0, 0, 0, 0},
                                 {0, 0, 0, 0}});
    const IntGrid pair = MakeIntGrid({{1, 1}});
    const IntGrid* tray[] = {&pair};
    DropPlanner planner;
    const auto flat = planner.Greedy(board, tray, 0);
    ASSERT_TRUE(flat);
    EXPECT_EQ(flat->released, 0);
    const auto turned = planner.Greedy(board, tray, 3);
    ASSERT_TRUE(turned);
    EXPECT_EQ(turned->released, 3);
    EXPECT_EQ(turned->turns, 1);
    EXPECT_EQ(turned->row, 1);
    EXPECT_EQ(turned->col, 0);
    EXPECT_EQ(planner.Turned(pair, 1), MakeIntGrid({{1}, {1}}));
}

TEST(LabBots, AnyDropIsLegalAndNothingFitsOnAFullBoard) {
    const IntGrid board = Board({{1, 0, 2},  //
                                 {0, 3, 0},
                                 {4, 0, 5}});
    const IntGrid pair = MakeIntGrid({{7, 8}});
    const IntGrid one = MakeIntGrid({{6}});
    const IntGrid* tray[] = {&pair, &one, nullptr};
    DropPlanner planner;
    LabRandom rng(5);
    bool sawOne = false;
    for (int i = 0; i < 50; ++i) {
        const auto c = planner.AnyDrop(board, tray, rng);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->slot, 1);  // the pair fits nowhere
        EXPECT_EQ(board.Get(c->row, c->col), 0);
        sawOne = true;
    }
    EXPECT_TRUE(sawOne);
    const IntGrid full(3, 3, 1);
    EXPECT_FALSE(planner.AnyDrop(full, tray, rng));
    EXPECT_FALSE(planner.Greedy(full, tray, 3));
}

}  // namespace
}  // namespace Brackle::Quillory::Lab
