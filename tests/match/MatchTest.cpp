// The match value on its own: refusals, what a drop and a turn report, scripted matches, a
// resumed game, and that a copy of a match plays on exactly as the original.
#include <gtest/gtest.h>

#include <functional>

#include "match/Match.h"

namespace Brackle::Quillory::Main {
namespace {

// A 4 x 4 board and shapes of every size, with one band: pieces of kinds 1..2.
MatchRules SmallRules() {
    // Small enough to lay out by hand, yet complete enough for the Match constructor to accept.
    MatchRules r;
    r.boardShape.Resize(4, 4, 1);
    // The list at index i holds the shapes of i + 1 tiles. With one shape per size, the size alone
    // decides the shape.
    const std::vector<std::vector<std::vector<int>>> shapes = {
        {{{1}}}, {{{1, 1}}}, {{{1, 1, 1}}}, {{{1, 1}, {1, 1}}}};
    for (const auto& s : shapes) r.tileShapes.push_back(TileShapArr{{MakeTilesShape(s)}});
    Difficulty band;
    band.scoreBelow = -1;
    band.shapeRate = {1, 1, 1, 1};
    band.types = 2;
    band.duplicateItem = 4;
    // Both lists get the same band, so it makes no difference to the tests which one a match draws
    // from.
    r.easyBands = r.normalBands = {band};
    r.minTilesTotal = 3;
    r.maxTilesTotal = 6;
    // A single free rotation lets a test run out of them after one paid turn.
    r.freeRotatePerMatch = 1;
    return r;
}

// SetUp starts a match, which deals a random set; Lay then replaces board and tray, so a test
// knows every cell and still plays a running match.
class MatchFixture : public ::testing::Test {
protected:
    Match match{SmallRules()};
    void SetUp() override { match.Start(MatchStart{.matchNumber = 10}, 3); }
    // Lays out a known tray and board (a scripted match would do the same).
    void Lay(const std::vector<std::vector<int>>& b, std::vector<IntGrid> pieces) {
        match.LayOutBoard(MakeIntGrid(b));
        match.LayOutTray(pieces);
    }
};

// The constructor checks the rules, so a match that could never deal or place a piece does not
// come into being.
TEST(MatchRulesCheck, RulesNoMatchCanBePlayedWithAreRefused) {
    const std::vector<std::function<void(MatchRules&)>> breaks = {
        [](MatchRules& r) { r.boardShape.Resize(0, 0); },
        [](MatchRules& r) { r.slotCount = 0; },
        [](MatchRules& r) { r.easyBands.clear(); },
        [](MatchRules& r) { r.tileShapes.pop_back(); },
        [](MatchRules& r) { r.tileShapes[2].tilesShapes.clear(); },
    };
    for (const auto& b : breaks) {
        // A fresh copy for each case, so that exactly one rule is broken at a time.
        MatchRules r = SmallRules();
        b(r);
        EXPECT_THROW(Match{r}, std::invalid_argument);
    }
}

TEST_F(MatchFixture, RefusedDropsSayWhyAndChangeNothing) {
    Lay({{0, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}, {MakeIntGrid({{1, 2}}), MakeIntGrid({{2}})});
    const IntGrid before = match.Board();
    struct Case {
        int slot, row, col;
        MatchRefusal why;
    };
    // Two pieces are laid in three slots: slot 3 does not exist, while slot 2 exists but is empty.
    // The pair in slot 0 hits the tile at (1, 1) when dropped at (1, 0), and from (0, 3) it runs
    // over the right edge.
    for (const Case& c : {Case{3, 0, 0, MatchRefusal::NoSuchSlot}, Case{-1, 0, 0, MatchRefusal::NoSuchSlot},
                          Case{2, 0, 0, MatchRefusal::EmptySlot}, Case{0, 1, 0, MatchRefusal::DoesNotFit},
                          Case{0, 0, 3, MatchRefusal::DoesNotFit}, Case{0, -1, 0, MatchRefusal::DoesNotFit}}) {
        const MatchOutcome& o = match.Drop(c.slot, c.row, c.col);
        EXPECT_FALSE(o.accepted);
        EXPECT_EQ(o.refusal, c.why) << c.slot << " at " << c.row << "," << c.col;
        // Accepts has to agree with Drop, and it can be asked afterwards because a refused drop
        // leaves the match as it was.
        EXPECT_FALSE(match.Accepts(c.slot, c.row, c.col));
    }
    EXPECT_EQ(match.Board(), before);
    EXPECT_EQ(match.Moves(), 0);
    EXPECT_EQ(match.Score(), 0);
}

TEST_F(MatchFixture, ADropReportsItsCellsReleasesPointsAndTheStreak) {
    // Two 1s waiting for a third, an obstacle next to them.
    Lay({{1, 1, 0, -2}, {0, 0, 0, 0}, {2, 0, 0, 0}, {0, 0, 0, 0}},
        {MakeIntGrid({{1}}), MakeIntGrid({{2, 2}}), MakeIntGrid({{1}})});
    const MatchOutcome& first = match.Drop(0, 0, 2);
    // The 1 at (0, 2) completes the row of three and touches the obstacle at (0, 3).
    ASSERT_TRUE(first.accepted);
    EXPECT_EQ(first.placed, (std::vector<Cell>{{0, 2}}));
    ASSERT_EQ(first.groups.size(), 1u);
    EXPECT_EQ(first.groups[0].count, 3);
    EXPECT_EQ(first.obstacleHits, 1);
    // The obstacle counts among the released cells although it is still standing: three tiles and
    // one hit make 4.
    EXPECT_EQ(first.released.size(), 4u);
    EXPECT_EQ(match.Board().Get(0, 3), -1) << "one health point off the obstacle";
    EXPECT_EQ(first.putDownPoints, 1);
    EXPECT_EQ(first.points, 4);
    // One release starts the count but is not yet reported as a streak.
    EXPECT_EQ(first.streak, 1);
    EXPECT_FALSE(first.isStreak);
    EXPECT_TRUE(first.bestRaised);
    // One put-down point and four release points.
    EXPECT_EQ(match.Score(), 5);

    // The second releasing move in a row multiplies.
    // A drop that completes nothing ends it.
    const MatchOutcome& second = match.Drop(1, 3, 2);
    // The pair covers (3, 2) and (3, 3), out of reach of the 2 at (2, 0), so it stays a group of
    // two and releases nothing.
    ASSERT_TRUE(second.accepted);
    EXPECT_EQ(second.points, 0);
    EXPECT_TRUE(second.streakBroken);
    EXPECT_EQ(match.Streak(), 0);
    EXPECT_EQ(match.Moves(), 2);
}

TEST_F(MatchFixture, TheLastPieceOfASetDealsANewOneAndAFullBoardEndsTheMatch) {
    // The only open cell is (0, 0), and the 1 has no equal neighbour there, so the drop fills the
    // board for good.
    Lay({{0, 3, 4, 3}, {3, 4, 3, 4}, {4, 3, 4, 3}, {3, 4, 3, 4}}, {MakeIntGrid({{1}})});
    const MatchOutcome& o = match.Drop(0, 0, 0);
    ASSERT_TRUE(o.accepted);
    // The new set is dealt before the end is judged: the tray is full again, but none of its three
    // pieces has a cell to go to.
    EXPECT_EQ(o.dealt, 3);
    EXPECT_TRUE(o.gameOver);
    EXPECT_TRUE(match.IsGameOver());
    for (const TrayPiece& p : match.Tray()) EXPECT_TRUE(p.active);
    // The end of the match is the reason given, even though the cell is taken as well.
    EXPECT_EQ(match.Drop(0, 0, 0).refusal, MatchRefusal::GameOver);

    // The next match: empty board, a new set, the best kept, the random source going on.
    const int best = match.Best();
    const MatchOutcome& next = match.Restart(11, true);
    EXPECT_EQ(next.dealt, 3);
    EXPECT_FALSE(match.IsGameOver());
    EXPECT_EQ(match.Best(), best);
    EXPECT_EQ(match.Score(), 0);
    for (int v : match.Board().Data()) EXPECT_EQ(v, 0);
}

// A rotation is paid per piece and not per turn: the first turn away from the starting position
// costs one, and the turn that brings the piece back returns it.
TEST_F(MatchFixture, AFirstTurnSpendsAFourthRefundsAndAnUnpaidTurnIsRefused) {
    Lay({{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {MakeIntGrid({{1, 2}}), MakeIntGrid({{2}}), MakeIntGrid({{2, 1, 2}})});
    // A single tile looks the same either way, so it is refused and the one rotation stays
    // unspent.
    EXPECT_EQ(match.Rotate(1).refusal, MatchRefusal::NeverTurns);
    const MatchOutcome& turn = match.Rotate(0);
    ASSERT_TRUE(turn.accepted);
    EXPECT_EQ(turn.turnCost, TurnCost::Spend);
    // A clockwise quarter turn: the left cell moves to the top.
    EXPECT_EQ(match.Tray()[0].cells, MakeIntGrid({{1}, {2}}));
    EXPECT_EQ(match.Rotations().rotateAmountFree, 0);
    // No rotation left: another unturned piece may not turn, the turned one goes on for free.
    EXPECT_EQ(match.Rotate(2).refusal, MatchRefusal::NoRotationLeft);
    EXPECT_EQ(match.Rotate(0).turnCost, TurnCost::None);
    EXPECT_EQ(match.Rotate(0).turnCost, TurnCost::None);
    // Over the four turns the free amount goes from 1 to 0, 0, 0 and back to 1.
    EXPECT_EQ(match.Rotate(0).turnCost, TurnCost::Refund);
    EXPECT_EQ(match.Tray()[0].cells, MakeIntGrid({{1, 2}}));
    EXPECT_EQ(match.Rotations().rotateAmountFree, 1);
}

TEST_F(MatchFixture, AScriptedMatchTakesOnlyItsAnchorsNeverRefillsAndNeverEnds) {
    const std::vector<Cell> anchors = {{2, 1}};
    match.SetScripted(true, anchors);
    Lay({{0, 3, 4, 3}, {3, 4, 3, 4}, {4, 0, 4, 3}, {3, 4, 3, 4}}, {MakeIntGrid({{1}}), MakeIntGrid({{2}})});
    // The cell is open and the single tile would fit, so the list of anchors is the only reason to
    // refuse it.
    EXPECT_EQ(match.Drop(0, 0, 0).refusal, MatchRefusal::NotScriptedCell);
    const MatchOutcome& o = match.Drop(0, 2, 1);
    ASSERT_TRUE(o.accepted);
    EXPECT_EQ(o.streak, 0) << "no streak in a scripted match";
    EXPECT_FALSE(o.gameOver);
    EXPECT_EQ(o.dealt, 0);
    // The used slot stays empty while the other piece waits in its own slot, so slot numbers hold
    // through the script.
    EXPECT_FALSE(match.Tray()[0].active);
    EXPECT_TRUE(match.Tray()[1].active);
}

TEST(MatchResumeTest, AStoredGameGoesOnWhereItStoodAndAnEmptyStoredTrayGetsANewSet) {
    Match match(SmallRules());
    MatchResume saved;
    // The stored board is smaller than the 4 x 4 one; its cells keep their row and column.
    saved.board = MakeIntGrid({{1, 0}, {0, -2}});
    // A piece of zeros stands for a slot already played, so it comes back inactive and one piece
    // is left.
    saved.pieces = {MakeIntGrid({{0, 0}}), MakeIntGrid({{2, 1}})};
    // Turns are kept within one full circle: 5 becomes 1.
    saved.turns = {0, 5};
    saved.score = 40;
    saved.moves = 12;
    saved.rotateFree = -1;
    // The stored best of 30 lies under the stored score of 40, so the match takes 40.
    match.Resume(MatchStart{.matchNumber = 10, .best = 30, .rotateItems = 2}, saved, 1);
    EXPECT_EQ(match.Board().Get(0, 0), 1);
    EXPECT_EQ(match.Board().Get(1, 1), -2);
    EXPECT_FALSE(match.Tray()[0].active);
    EXPECT_TRUE(match.Tray()[1].active);
    EXPECT_EQ(match.Tray()[1].turns, 1);
    EXPECT_EQ(match.Best(), 40) << "the best is never below a stored game's score";
    EXPECT_EQ(match.Moves(), 12);
    EXPECT_EQ(match.PiecesLeft(), 1);

    // With no pieces stored there would be nothing to play, so Resume deals a full set, and the
    // last outcome reports it.
    saved.pieces.clear();
    match.Resume(MatchStart{.matchNumber = 10}, saved, 1);
    EXPECT_EQ(match.PiecesLeft(), 3);
    EXPECT_EQ(match.Last().dealt, 3);
}

TEST(MatchCopy, ACopyDealsAndPlaysOnExactlyAsTheOriginal) {
    Match a(SmallRules());
    a.Start(MatchStart{.matchNumber = 10}, 99);
    // The copy is taken after the first deal and must carry the state of the random source too, or
    // the two would part at the next set.
    Match b = a;
    // Plays the first drop that a accepts, by slot, row and column, and repeats it on b, for 40
    // moves at most.
    for (int move = 0; move < 40 && !a.IsGameOver(); ++move) {
        bool dropped = false;
        for (int s = 0; s < 3 && !dropped; ++s)
            for (int r = 0; r < 4 && !dropped; ++r)
                for (int c = 0; c < 4 && !dropped; ++c)
                    if (a.Accepts(s, r, c)) {
                        EXPECT_TRUE(a.Drop(s, r, c).accepted);
                        EXPECT_TRUE(b.Drop(s, r, c).accepted);
                        dropped = true;
                    }
        // While the match runs, some piece must fit without being turned.
        ASSERT_TRUE(dropped || a.IsGameOver());
        ASSERT_EQ(a.Board(), b.Board());
        // Comparing the trays after each move catches a difference in dealing as soon as a new set
        // appears.
        for (std::size_t i = 0; i < 3; ++i) ASSERT_EQ(a.Tray()[i].cells, b.Tray()[i].cells);
        ASSERT_EQ(a.Score(), b.Score());
    }
}

}  // namespace
}  // namespace Brackle::Quillory::Main
