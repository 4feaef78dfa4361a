// Rotation balance, star box openings and the theme look mapping.
#include <algorithm>
#include <array>
#include <numeric>
#include <vector>

#include <gtest/gtest.h>

#include "core/rules/PieceRules.h"
#include "platform/engine/Clock.h"
#include "session/rules/RotationRules.h"
#include "session/rules/StarBoxRules.h"
#include "session/rules/ThemeRules.h"

namespace Brackle::Quillory::Main {
namespace {

// A tray piece's rotate button: tap, and if it turns, pay what the turn costs.
struct RotatingPiece {
    // Advanced by AfterQuarterTurn, as nothing in this struct writes it. At 0 the piece is
    // unturned, and only then does a tap need a rotation in the balance.
    int countRotate = 0;
    bool Tap(RotationBalance& b) {
        if (DecideRotateTap(2, 2, countRotate, b.RotateAmountTotal()) != RotateTap::Turn) return false;
        // The first quarter turn spends a rotation, the second and third are free, and the fourth
        // brings the piece back to its start and refunds the first.
        switch (AfterQuarterTurn(countRotate)) {
            case TurnCost::Spend: DecreaseRotateOnRotate(b); break;
            case TurnCost::Refund: IncreaseRotateOnRotate(b); break;
            case TurnCost::None: break;
        }
        return true;
    }
};

TEST(RotationBalance, BorrowingFromItemsIsChargedOnePerDrop) {
    // The total is free rotations plus items. Two turns take the free count from 0 to -2 while the
    // items stay at 2, so the total is 0 although no item has been taken yet.
    RotationBalance b{0, 2, 0, 0};
    RotatingPiece first, second, third;
    EXPECT_TRUE(first.Tap(b));
    EXPECT_TRUE(second.Tap(b));
    EXPECT_EQ(b.rotateAmountFree, -2);
    EXPECT_EQ(b.RotateAmountTotal(), 0);
    EXPECT_FALSE(third.Tap(b)) << "an unturned piece needs a positive total";
    EXPECT_TRUE(first.Tap(b)) << "a turned piece turns on for free";

    // Each settlement moves one rotation of debt: the free count rises by 1 and the items fall by
    // 1, so the total stays the same. Once the free count is back at 0, further calls change
    // nothing.
    EXPECT_EQ(SettleBorrowedRotation(b), Settle::Charged);
    EXPECT_EQ(b.rotateAmountFree, -1);
    EXPECT_EQ(b.rotateItem, 1);
    EXPECT_EQ(SettleBorrowedRotation(b), Settle::Charged);
    EXPECT_EQ(b.rotateAmountFree, 0);
    EXPECT_EQ(b.rotateItem, 0);
    EXPECT_EQ(SettleBorrowedRotation(b), Settle::None);
    EXPECT_EQ(b.rotateItem, 0);
    EXPECT_EQ(b.rotateUsed, 2);
}

// A resumed game still owing a rotation to a profile that no longer has the items.
TEST(RotationBalance, ABorrowedRotationWithoutItemsIsForgiven) {
    RotationBalance b{-2, 0, 2, 0};
    // The debt shrinks by one here too, but there is no item to take. Without this the total would
    // stay below 0 and block later turns.
    EXPECT_EQ(SettleBorrowedRotation(b), Settle::Forgiven);
    EXPECT_EQ(b.rotateAmountFree, -1);
    EXPECT_EQ(b.rotateItem, 0) << "the items never go below 0";
    EXPECT_EQ(SettleBorrowedRotation(b), Settle::Forgiven);
    EXPECT_EQ(SettleBorrowedRotation(b), Settle::None);
    EXPECT_EQ(b.RotateAmountTotal(), 0);
}

TEST(RotationBalance, NoRotationsLeft) {
    RotationBalance b{0, 0, 0, 0};
    RotatingPiece unturned;
    EXPECT_FALSE(unturned.Tap(b));
    // Starting at one quarter turn, its next turn is free, so a total of 0 does not stop it.
    // Otherwise a piece could get stuck halfway.
    RotatingPiece turned{1};
    EXPECT_TRUE(turned.Tap(b));
    EXPECT_EQ(b.RotateAmountTotal(), 0);
}

TEST(RotationBalance, FourTurnsCostNothingAndMoveTheHintCounter) {
    RotationBalance b{5, 0, 0, 3};
    RotatingPiece p;
    EXPECT_TRUE(p.Tap(b));
    EXPECT_EQ(b.rotateAmountFree, 4);
    EXPECT_EQ(b.tutorialRotate, 2);
    EXPECT_EQ(b.rotateUsed, 1);
    // Three more taps complete the circle. The last one undoes all three changes of the first: the
    // free count, the hint counter and the used count.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(p.Tap(b));
    EXPECT_EQ(b.rotateAmountFree, 5);
    EXPECT_EQ(b.tutorialRotate, 3);
    EXPECT_EQ(b.rotateUsed, 0);
}

TEST(RotationBalance, NewGameForgivesUnchargedBorrowing) {
    RotationBalance b{-2, 3, 4, 0};
    // The free count is set to 5, not added to; adding would give 3 and carry the debt into the
    // new game. The items are kept.
    NewGameRotations(b, 5);
    EXPECT_EQ(b.rotateAmountFree, 5);
    EXPECT_EQ(b.rotateItem, 3);
    EXPECT_EQ(b.rotateUsed, 0);
}

TEST(RotationArrival, EffectsAndShares) {
    const int received[] = {0, 1, 9, 10, 14, 15, 19, 20, 1000};
    // One effect per five rotations, at least 1 and at most 4, and none for 0. So 9 still gives 1
    // and 1000 gives no more than 20 does.
    const int effects[] = {0, 1, 1, 2, 2, 3, 3, 4, 4};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(RotateEffectCount(received[i]), effects[i]) << received[i];
    EXPECT_EQ(RotateEffectAngle(1, 0), 0.0f);
    // The effects are 45 degrees apart and centred on 0, which makes a single one go straight.
    EXPECT_EQ(RotateEffectAngle(3, 0), -45.0f);
    EXPECT_EQ(RotateEffectAngle(3, 1), 0.0f);
    EXPECT_EQ(RotateEffectAngle(3, 2), 45.0f);

    std::array<int, 4> four{};
    // Each share is the rest divided by the remaining places, rounded up: 21 / 4 gives 6, then 15
    // / 3 gives 5, and so on. The shares add up to the full amount, with the larger ones first.
    SplitRoundedUp(21, four);
    EXPECT_EQ(four, (std::array<int, 4>{6, 5, 5, 5}));
    std::array<int, 2> two{};
    SplitRoundedUp(11, two);
    EXPECT_EQ(two, (std::array<int, 2>{6, 5}));
}

TEST(StarBox, ThirtyFiveStarsOnNeedsTenAndTwenty) {
    const std::vector<int> needs{10, 20};
    EXPECT_TRUE(CanOpenBox(35, needs, 0));
    // The first box takes 10 of the 35 stars and the second 20, which leaves 5. The index stays at
    // the last box, which then needs 20 again.
    const StarBoxOpening o = CountOpenings(35, needs, 0);
    EXPECT_EQ(o.openings, 2);
    EXPECT_EQ(o.starCount, 5);
    EXPECT_EQ(o.curStarBox, 1);
    EXPECT_FALSE(CanOpenBox(o.starCount, needs, o.curStarBox));
    // A fixed seed makes the draws repeatable. Two openings of 3 to 7 each give 6 to 14.
    Brackle::Engine::Random::Seed(5);
    std::vector<bool> seen(15, false);
    for (int i = 0; i < 500; ++i) {
        const int r = RollStarBoxReward(o.openings);
        // These bounds are asserted before r is used as an index, as seen has entries only up to
        // 14.
        ASSERT_GE(r, 6);
        ASSERT_LE(r, 14);
        seen[static_cast<std::size_t>(r)] = true;
    }
    EXPECT_TRUE(seen[6] && seen[14]) << "both ends of 3..7 are drawn";
    const StarBoxReward opened = OpenStarBox(35, needs, 0);
    EXPECT_EQ(opened.opening.openings, 2);
    EXPECT_GE(opened.rotate, 6);
    EXPECT_LE(opened.rotate, 14);
    // Nine stars do not reach the first need of 10, so no box opens and no reward is drawn.
    EXPECT_EQ(OpenStarBox(9, needs, 0).rotate, 0);
}

TEST(StarBox, LastBoxRepeats) {
    const std::vector<int> needs{10, 20};
    const StarBoxOpening o = CountOpenings(70, needs, 0);
    EXPECT_EQ(o.openings, 4);  // 10, then 20 three times
    EXPECT_EQ(o.starCount, 0);
    EXPECT_EQ(o.curStarBox, 1);
    // One star short of the last need opens nothing.
    EXPECT_EQ(CountOpenings(19, needs, 1).openings, 0);
    EXPECT_EQ(CountOpenings(4, needs, 0).starCount, 4);
}

TEST(StarBox, BrokenNeedsCannotStallOrReadOutside) {
    const std::vector<int> zero{0};
    const StarBoxOpening o = CountOpenings(3, zero, 0);
    EXPECT_EQ(o.openings, 3) << "a need of 0 costs one star per opening";
    EXPECT_EQ(o.starCount, 0);
    // Without any needs there is no box to open, however many stars there are, and no entry may be
    // read.
    EXPECT_FALSE(CanOpenBox(100, std::vector<int>{}, 0));
    EXPECT_EQ(CountOpenings(100, std::vector<int>{}, 0).openings, 0);
    EXPECT_EQ(ClampStarBoxIndex(5, std::vector<int>{10, 20}), 1);
    EXPECT_EQ(ClampStarBoxIndex(-1, std::vector<int>{10, 20}), 0);
    // Stepping through the openings one at a time would take two billion passes here. The count
    // still fits a 32-bit int, whose largest value is 2147483647.
    EXPECT_EQ(CountOpenings(2000000000, std::vector<int>{1}, 0).openings, 2000000000);
}

TEST(StarBox, ViewNumbers) {
    EXPECT_EQ(StarBoxToastText(10), "Collect 10 stars to open box");
    EXPECT_FLOAT_EQ(StarBoxFill(4, 10), 0.4f);
    EXPECT_EQ(RewardIconX(0, 1, 400.0f), 0.0f);
    // Icons are spread around the middle with the given spacing: (0 - 0.5) x 400 = -200 for the
    // first of two.
    EXPECT_EQ(RewardIconX(0, 2, 400.0f), -200.0f);
    EXPECT_EQ(RewardIconX(1, 2, 400.0f), 200.0f);
}

TEST(Themes, IndexClampedToTheThemesThereAre) {
    EXPECT_EQ(ClampThemeIndex(7, 3), 2);
    EXPECT_EQ(ClampThemeIndex(-1, 3), 0);
    EXPECT_EQ(ClampThemeIndex(1, 3), 1);
    // Clamping needs at least one theme. With none there is no valid index, so NO_LOOK is returned
    // instead of 0.
    EXPECT_EQ(ClampThemeIndex(1, 0), NO_LOOK);
    EXPECT_EQ(NextThemeIndex(2, 3), 0);
}

TEST(Themes, ShuffleStaysAPermutation) {
    std::array<int, 6> map{};
    ResetLookMapping(map);
    EXPECT_EQ(map, (std::array<int, 6>{0, 1, 2, 3, 4, 5}));
    Brackle::Engine::Random::Seed(9);
    bool changed = false;
    for (int game = 0; game < 200; ++game) {
        Randomize(map);
        // Only a copy is sorted, so the shuffled mapping carries on into the next round. If the
        // sorted copy is 0 to 5, no look was lost or used twice.
        std::array<int, 6> sorted = map;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, (std::array<int, 6>{0, 1, 2, 3, 4, 5}));
        // A single shuffle may well leave the order as it was, so one change in 200 rounds is
        // enough.
        changed = changed || map != std::array<int, 6>{0, 1, 2, 3, 4, 5};
    }
    EXPECT_TRUE(changed);
}

TEST(Themes, OutOfRangeLookupsGiveNoLook) {
    const std::array<int, 3> map{2, 0, 1};
    // Creature kinds start at 1 and the mapping at 0, so kind 1 reads map[0] = 2. Kind 0 is a free
    // cell and has no look.
    EXPECT_EQ(LookForCreature(map, 1, 3), 2);
    EXPECT_EQ(LookForCreature(map, 3, 3), 1);
    EXPECT_EQ(LookForCreature(map, 0, 3), NO_LOOK);
    EXPECT_EQ(LookForCreature(map, -2, 3), NO_LOOK);
    EXPECT_EQ(LookForCreature(map, 4, 3), NO_LOOK) << "more kinds than looks";
    EXPECT_EQ(LookForCreature(map, 1, 2), NO_LOOK) << "mapped look beyond the theme";
    // Obstacle values count down from -1, so -3 becomes index 2. Positive values are creatures and
    // give NO_LOOK.
    EXPECT_EQ(ObstacleConfigIndex(-3, 3), 2);
    EXPECT_EQ(ObstacleConfigIndex(-1, 3), 0);
    EXPECT_EQ(ObstacleConfigIndex(-4, 3), NO_LOOK);
    EXPECT_EQ(ObstacleConfigIndex(2, 3), NO_LOOK);
    // Star numbers start at 1 as well, so 3 is the last of three entries.
    EXPECT_EQ(StarSprIndex(3, 3), 2);
    EXPECT_EQ(StarSprIndex(0, 3), NO_LOOK);
    // This index starts at 0, so 3 is already one past the end.
    EXPECT_EQ(ConfigIndexOrNone(3, 3), NO_LOOK);
}

}  // namespace
}  // namespace Brackle::Quillory::Main
