// The controller's match value through the real scene: every action is applied to it (or, where
// the scene laid the match out itself, it follows) and told once through onMatchOutcome; after
// each the value shows the scene's board, score, streak and tray. A scene that drifts from the
// value stops a debug build.
#include "SessionSceneFixture.h"

#include "core/HolderBar.h"

namespace SessionTests {
namespace {

using MatchValue = SessionScene;

// The value's board, score, streak and tray are the scene's.
void ExpectSameAsScene(const Match& m, HolderBar& board, CreateGroupZone& tray, ScoreManager& score,
                       const std::string& when) {
    EXPECT_EQ(m.Board(), board.HoldersDataInt()) << when;
    EXPECT_EQ(m.Score(), score.Score()) << when;
    EXPECT_EQ(m.Streak(), score.StreakBonus()) << when;
    EXPECT_EQ(m.ReleasingMoves(), score.MatchCount()) << when;
    for (std::size_t i = 0; i < m.Tray().size(); ++i) {
        const GroupTiles& piece = *tray.GroupTilesInfo().at(i);
        EXPECT_EQ(m.Tray()[i].active, piece.IsActive()) << when << ", slot " << i;
        if (piece.IsActive()) {
            EXPECT_EQ(m.Tray()[i].cells, piece.TileArrDataInt()) << when << ", slot " << i;
        }
    }
}

TEST_F(MatchValue, EveryActionReachesTheValueAndIsToldOnce) {
    Build();
    ASSERT_NE(state->MatchValue(), nullptr) << "the screen hands the controller its rules";
    std::vector<MatchAction> told;
    std::vector<int> released;
    const E::ScopedConnection c = state->onMatchOutcome.Connect([&](const MatchOutcome& o) {
        told.push_back(o.action);
        released.push_back(static_cast<int>(o.released.size()));
    });
    const Match& m = *state->MatchValue();

    SetTray({MakeIntGrid({{1, 1, 1}}), MakeIntGrid({{2, 2, 2}}), MakeIntGrid({{3, 3}})});
    ExpectSameAsScene(m, *board, *tray, *score, "a written tray");
    DragTo(Slot(0), 0, 0);
    DragTo(Slot(1), 2, 0);
    ExpectSameAsScene(m, *board, *tray, *score, "two releasing drops");
    ASSERT_EQ(m.Streak(), 2);
    Slot(2).RotateClockwise();
    Frames(30);
    EXPECT_EQ(m.Tray()[2].turns, 1);
    ExpectSameAsScene(m, *board, *tray, *score, "a turn");
    Seconds(7);  // the streak's countdown runs out
    EXPECT_EQ(m.Streak(), 0);
    state->WaitToRestartGame(true);
    ExpectSameAsScene(m, *board, *tray, *score, "a restart");
    EXPECT_EQ(m.Score(), 0);

    const std::vector<MatchAction> expected{MatchAction::Scripted, MatchAction::Drop,      MatchAction::Drop,
                                            MatchAction::Rotate,   MatchAction::StreakEnd, MatchAction::Restart};
    EXPECT_EQ(told, expected);
    ASSERT_EQ(released.size(), expected.size());
    EXPECT_EQ(released[1], 3);
    EXPECT_EQ(released[2], 3);
}

TEST_F(MatchValue, RotationItemsReceivedDuringTheMatchReachTheValueBeforeItsNextTurn) {
    Build();
    const Match& m = *state->MatchValue();
    SetTray({MakeIntGrid({{1, 2}}), MakeIntGrid({{3, 4}}), MakeIntGrid({{5}})});
    const int items = profile->DataModel().rotateItem;
    profile->RotateChangeAmount(4, false);
    Slot(0).RotateClockwise();
    Frames(30);
    EXPECT_EQ(m.Rotations().rotateItem, items + 4);
    EXPECT_EQ(m.Rotations().RotateAmountTotal(), state->RotateAmountTotal());
}

#ifndef NDEBUG
TEST_F(MatchValue, ABoardWrittenBehindTheValuesBackStopsADebugBuild) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            Build();
            SetTray({MakeIntGrid({{1}}), MakeIntGrid({{2}}), MakeIntGrid({{3}})});
            board->CreateTile(4, 4, 4, 0, 0);  // not followed
            DragTo(Slot(0), 0, 0);
        },
        "the match value and the scene differ in the board");
}
#endif

}  // namespace
}  // namespace SessionTests
