// Tile budgets, size split, obstacle cadence, refill and game over.
#include <array>
#include <climits>
#include <numeric>
#include <vector>

#include <gtest/gtest.h>

#include "core/rules/TrayRules.h"
#include "platform/engine/Clock.h"

namespace Brackle::Quillory::Main {
namespace {

struct ClampCase {
    int minIn, maxIn, minOut, maxOut;
};

TEST(TilesTotal, RemoteRangeIsMadeUsableForThreeSlots) {
    // A slot holds 1 to 4 tiles, so three slots can use totals from 3 to 12. A range wholly below
    // that collapses to 3..3, one wholly above it to 12..12.
    const ClampCase cases[] = {
        {7, 10, 7, 10},   // the defaults
        {10, 7, 7, 10},   // swapped
        {0, 20, 3, 12},   // clamped to [n, 4n]
        {1, 2, 3, 3},
        {13, 15, 12, 12},
    };
    for (const auto& c : cases) {
        const TilesTotalRange r = ClampTilesTotal(c.minIn, c.maxIn, 3);
        EXPECT_EQ(r.minTotal, c.minOut) << c.minIn << ".." << c.maxIn;
        EXPECT_EQ(r.maxTotal, c.maxOut) << c.minIn << ".." << c.maxIn;
    }
    // The fixed seed makes the draws repeatable. Both ends of the range may be drawn.
    Brackle::Engine::Random::Seed(3);
    for (int i = 0; i < 200; ++i) {
        const int t = DrawTilesTotal(7, 10, 3);
        EXPECT_GE(t, 7);
        EXPECT_LE(t, 10);
    }
}

// The arguments are the tiles left and the slots still to come. With 10 left and 2 to come, those
// two hold at most 8, so this slot needs at least 2. With 3 left and 2 to come, each of those
// needs 1, so this slot may take only 1.
TEST(TileBudget, SizeRangesLeaveRoomForTheLaterSlots) {
    EXPECT_EQ(AllowedSizes(10, 2).lo, 2);
    EXPECT_EQ(AllowedSizes(10, 2).hi, 4);
    EXPECT_EQ(AllowedSizes(8, 1).lo, 4);
    EXPECT_EQ(AllowedSizes(8, 1).hi, 4);
    EXPECT_EQ(AllowedSizes(3, 2).lo, 1);
    EXPECT_EQ(AllowedSizes(3, 2).hi, 1);
}

// Weights 1, 2, 3, 4 cut the draws into 0, 1..2, 3..5 and 6..9 for sizes 1 to 4. A narrower range
// counts only its own weights: sizes 2 to 4 sum to 9, and draw 2 is the first past size 2's share.
TEST(TileBudget, PickWalksUpFromTheLowestSize) {
    const std::array<int, 4> w{1, 2, 3, 4};
    const SizeRange all{1, 4};
    const int draws[] = {0, 1, 2, 3, 5, 6, 9};
    const int sizes[] = {1, 2, 2, 3, 3, 4, 4};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(PickSize(all, w, draws[i]), sizes[i]) << "d = " << draws[i];
    EXPECT_EQ(PickSize({2, 4}, w, 0), 2);
    EXPECT_EQ(PickSize({2, 4}, w, 2), 3);
    EXPECT_EQ(WeightSum({2, 4}, w), 9);
    EXPECT_EQ(PickSize({3, 3}, w, 0), 3);
}

// Weights come as a vector so that a test can also pass fewer than four.
std::array<int, 3> Split(int total, const std::vector<int>& weights) {
    std::array<int, 3> sizes{};
    SplitTileBudget(total, weights, sizes);
    for (int& s : sizes) s += 1;  // size index -> tiles
    return sizes;
}

TEST(TileBudget, TenTilesOverThreeSlots) {
    // Only size 2 weighted: the first slot takes 2, leaving 8 = 4 + 4 for the others.
    EXPECT_EQ(Split(10, {0, 1, 0, 0}), (std::array<int, 3>{2, 4, 4}));
    // All weights 0: every slot takes the lowest size it may.
    EXPECT_EQ(Split(10, {0, 0, 0, 0}), (std::array<int, 3>{2, 4, 4}));
    // The first slot may take 2 to 4 and takes 4. Of the 6 left the second may again take 4, so
    // the last gets the remaining 2, weighted or not.
    EXPECT_EQ(Split(10, {0, 0, 0, 1}), (std::array<int, 3>{4, 4, 2}));
    Brackle::Engine::Random::Seed(11);
    for (int i = 0; i < 300; ++i) {
        const auto s = Split(10, {5, 10, 30, 20});
        EXPECT_EQ(s[0] + s[1] + s[2], 10);
        // The other two slots hold 8 at most, so a first slot of 1 would lose a tile.
        EXPECT_GE(s[0], 2);
        for (int v : s) {
            EXPECT_GE(v, 1);
            EXPECT_LE(v, 4);
        }
    }
}

TEST(TileBudget, ThreeTilesAreThreeSingles) {
    EXPECT_EQ(Split(3, {1, 1, 1, 1}), (std::array<int, 3>{1, 1, 1}));
    // Two tiles must stay for the later slots, so even a weight on size 4 alone can't widen the
    // choice beyond 1.
    EXPECT_EQ(Split(3, {0, 0, 0, 9}), (std::array<int, 3>{1, 1, 1}));
}

TEST(TileBudget, TotalsOutsideTheSlotsAreKeptWithin) {
    // A total of 1 still gives each slot its one tile, and 20 stops at three full slots of 4.
    EXPECT_EQ(Split(1, {1, 1, 1, 1}), (std::array<int, 3>{1, 1, 1}));
    EXPECT_EQ(Split(20, {1, 1, 1, 1}), (std::array<int, 3>{4, 4, 4}));
    // The one weight given is for size 1, which the first slot may not take here, so the choice
    // falls back to the lowest allowed size.
    EXPECT_EQ(Split(10, {1}), (std::array<int, 3>{2, 4, 4})) << "missing weights count as 0";
    EXPECT_EQ(Split(10, {0, -5, 0, 0}), (std::array<int, 3>{2, 4, 4})) << "negative weights count as 0";
}

TEST(TileBudget, WeightsAtTheIntLimitDoNotOverflowTheirSum) {
    // Remote band weights: their sum is held at the limit, and the split still fills every slot.
    const std::vector<int> huge{INT_MAX, INT_MAX, INT_MAX, INT_MAX};
    // Adding these as plain ints would overflow, which is undefined behaviour in C++; the sum
    // stops at INT_MAX instead.
    EXPECT_EQ(WeightSum({1, 4}, huge), INT_MAX);
    Brackle::Engine::Random::Seed(5);
    for (int i = 0; i < 50; ++i) {
        const auto s = Split(10, huge);
        EXPECT_EQ(s[0] + s[1] + s[2], 10);
    }
}

TEST(ObstacleCadence, HealthCyclesOverTheObstaclePieces) {
    // Interval 10, band health 3: pieces 10, 20, 30, 40 carry 1, 2, 3, 1.
    const int health[] = {ObstacleHealthFor(10, 10, 3), ObstacleHealthFor(20, 10, 3), ObstacleHealthFor(30, 10, 3),
                          ObstacleHealthFor(40, 10, 3)};
    EXPECT_EQ(std::vector<int>(std::begin(health), std::end(health)), (std::vector<int>{1, 2, 3, 1}));
    EXPECT_EQ(ObstacleHealthFor(11, 10, 3), 0);
    EXPECT_EQ(ObstacleHealthFor(9, 10, 3), 0);
    // With interval 1 every piece is an obstacle piece, so the cycle over health 2 runs 1, 2, 1, 2
    // and the third piece is back at 1.
    EXPECT_EQ(ObstacleHealthFor(3, 1, 2), 1);
    EXPECT_EQ(ObstacleHealthFor(4, 1, 2), 2);
    EXPECT_EQ(ObstacleHealthFor(10, 10, 0), 0) << "band without obstacles";
    EXPECT_EQ(ObstacleHealthFor(10, 0, 3), 0) << "interval 0";
    EXPECT_EQ(ObstacleHealthFor(10, -5, 3), 0) << "negative interval";
}

// The arguments are the pieces dealt so far, the set size, the interval and the band's health. A
// piece already dealt doesn't count as coming.
TEST(ObstacleCadence, TutorialHookSeesTheNextSet) {
    EXPECT_TRUE(ObstacleComingInNextSet(8, 3, 10, 3));    // piece 10 is in 9..11
    EXPECT_TRUE(ObstacleComingInNextSet(7, 3, 10, 3));    // piece 10 is the last of 8..10
    EXPECT_FALSE(ObstacleComingInNextSet(10, 3, 10, 3));  // 11..13
    EXPECT_FALSE(ObstacleComingInNextSet(8, 3, 10, 0));
    EXPECT_FALSE(ObstacleComingInNextSet(8, 3, 0, 3));
}

// The count is passed by reference and falls with each placed piece; the call returns true when it
// reaches 0, the sign to deal the next set.
TEST(Refill, OnlyWhenTheLastPieceOfTheSetIsPlaced) {
    int remain = 3;
    EXPECT_FALSE(OnPiecePlaced(remain, false));
    EXPECT_FALSE(OnPiecePlaced(remain, false));
    EXPECT_TRUE(OnPiecePlaced(remain, false));
    EXPECT_EQ(remain, 0);
    remain = 1;
    EXPECT_FALSE(OnPiecePlaced(remain, true)) << "the tutorial fills the tray itself";
}

TEST(GameOver, PiecesThatFitOnlyAfterTurningDoNotSaveTheGame) {
    // Three rows of one column: the 1 x 2 bar is too wide as it lies and fits once turned upright.
    // The null entry is a used slot and is passed over.
    const IntGrid column(3, 1);
    const IntGrid bar = MakeIntGrid({{1, 1}});
    const IntGrid dot = MakeIntGrid({{1}});
    std::vector<const IntGrid*> tray{&bar, nullptr, &bar};
    EXPECT_TRUE(IsGameOver(column, tray, false));
    EXPECT_FALSE(IsGameOver(column, tray, true));
    tray[1] = &dot;
    EXPECT_FALSE(IsGameOver(column, tray, false));
    tray = {nullptr, nullptr, nullptr};
    EXPECT_TRUE(IsGameOver(column, tray, false)) << "an empty tray fits nowhere";
}

}  // namespace
}  // namespace Brackle::Quillory::Main

namespace Brackle::Quillory::Main {
namespace {

// The deal source is the same on every platform: its first values and the mapping onto a range
// are fixed here, and a source carried on from its state deals as the one it came from.
TEST(DealRandomTest, FixedNumbersEvenRangesAndAStateThatCarriesOn) {
    DealRandom zero(0);
    EXPECT_EQ(zero(), 0xE220A8397B1DCDAFULL);
    DealRandom r(7);
    int counts[3] = {};
    // The upper bound is exclusive, so the draws are 4, 5 and 6, about 1000 of each in 3000.
    for (int i = 0; i < 3000; ++i) ++counts[DrawRange(r, 4, 7) - 4];
    for (const int c : counts) EXPECT_NEAR(c, 1000, 120);
    // An empty range gives its lower bound.
    EXPECT_EQ(DrawRange(r, 5, 5), 5);
    DealRandom carried;
    // The state is taken after thousands of draws, so this shows a source continuing mid-sequence
    // and not merely starting from the same seed.
    carried.SetState(r.State());
    for (int i = 0; i < 50; ++i) ASSERT_EQ(DrawRange(carried, 0, 13), DrawRange(r, 0, 13)) << "draw " << i;
}

}  // namespace
}  // namespace Brackle::Quillory::Main
