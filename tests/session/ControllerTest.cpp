// The session controller and the theme manager through the real scene: a pause in the middle
// of a drag, ending and restarting games, received rotations arriving at the rotate buttons,
// and the look mapping across the start sequence and new games.
#include <algorithm>
#include <climits>

#include "SessionSceneFixture.h"

#include "core/HolderTile.h"
#include "core/SingleTile.h"
#include "platform/engine/Image.h"
#include "session/rules/ThemeRules.h"

namespace SessionTests {
namespace {

using Controller = SessionScene;

// The pause ends the stretch of play time and the resume starts a new one, so the 45 seconds
// between them aren't counted. The drag is cut without a drop.
TEST_F(Controller, AResumeDuringADragPutsThePieceBackAndCountsPlayTime) {
    Build();
    SetTray({MakeIntGrid({{1, 2}}), MakeIntGrid({{3}}), MakeIntGrid({{4}})});
    const int playBefore = profile->DataModel().playTimeThisMatch;
    clock.Advance(100);
    // The piece is held over cell (0, 0), where it would fit, so a release that still counted as a
    // drop would show on the board.
    const E::Vector2 finger = PressAndAim(Slot(0), 0, 0);
    ASSERT_TRUE(state->IsDrag());

    backend->InjectPause();
    // Injected events take effect when a frame runs, so each one is followed by frames before
    // anything is checked.
    Frames(1);
    EXPECT_EQ(profile->DataModel().playTimeThisMatch, playBefore + 100);
    clock.Advance(45);
    backend->InjectResume();
    Frames(2);
    EXPECT_FALSE(state->IsDrag());
    EXPECT_EQ(state->startPlayTime, static_cast<int>(clock.NowUnixSeconds()));

    // The finger is lifted only after the resume. This late release belongs to no drag and must
    // not place the piece; the frames after it give the piece time to get back to its slot.
    backend->InjectPointerUp(finger.x, finger.y);
    Frames(30);
    EXPECT_TRUE(Slot(0).IsActive()) << "the cut drag is a failed drop";
    EXPECT_EQ(FilledCells(), 0);
    EXPECT_EQ(state->moveCount, 0);
    EXPECT_EQ(score->Score(), 0);
}

// A lost game is ended by the out-of-space popup and restarted by the game-over popup; a reset
// does both at once. Either way the profile counts one game and the next starts clean.
class NextGame : public SessionScene, public ::testing::WithParamInterface<bool> {};

TEST_P(NextGame, EndsTheGameOnceAndStartsAFreshOne) {
    const bool reset = GetParam();
    Build();
    SetTray({MakeIntGrid({{1, 2}}), MakeIntGrid({{3}}), MakeIntGrid({{4}})});
    // One turn and one drop leave something in each value that the next game has to clear: turns
    // used, moves, score, filled cells and the stored game.
    ClickRotate(0);
    DragTo(Slot(0), 0, 0);
    ASSERT_EQ(state->moveCount, 1);
    ASSERT_TRUE(StoredGame().isSave);
    profile->DataModel().rotateItem = 10;
    profile->tempRotateClaimed = 4;  // received, not yet shown
    const int games = profile->DataModel().matchCount;

    if (reset) {
        state->WaitToRestartGame(true);
    } else {
        // A lost game takes two calls, the first ending it and the second starting the next. Only
        // one of them may count the game, or matchCount would rise by 2.
        state->SetupNewMatch(false);
        state->WaitToRestartGame(false);
    }
    Frames(40);

    EXPECT_EQ(profile->DataModel().matchCount, games + 1);
    EXPECT_EQ(state->isReset, reset);
    // The ended game's score, 1 from its single drop, moves here before the score is cleared.
    EXPECT_EQ(profile->DataModel().prevScore, 1);
    EXPECT_FALSE(StoredGame().isSave);
    EXPECT_EQ(FilledCells(), 0);
    EXPECT_EQ(score->Score(), 0);
    EXPECT_EQ(state->rotateAmountFree, state->MaxRotatePerMatch());
    EXPECT_EQ(state->rotateUsed, 0);
    EXPECT_EQ(state->moveCount, 0);
    EXPECT_FALSE(state->IsGameOver());
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Slot(i).IsActive()) << "slot " << i;
        // The 10 items already include the 4 received ones, so these are taken off until they have
        // been shown.
        EXPECT_EQ(RotateButtonOf(i).ShownAmount(), state->MaxRotatePerMatch() + 10 - 4)
            << "rotations still to arrive are not shown yet";
    }
}

// Bool() runs the test with false and then true; the names replace the plain indexes in the test
// list.
INSTANTIATE_TEST_SUITE_P(LostOrReset, NextGame, ::testing::Bool(), [](const auto& info) {
    return info.param ? std::string("reset") : std::string("lost");
});

// A reward is added to the profile at once but held back from the display while a popup is open.
// Closing the last popup sends it off in parts, and each part raises the shown amount when it
// lands.
TEST_F(Controller, RotationsReceivedUnderAPopupArriveWhenTheLastPopupCloses) {
    withEffects = true;
    Build();
    const int shown = RotateButtonOf(0).ShownAmount();
    std::vector<int> landed;
    const auto connection = state->onRotateEffectAdd.Connect([&](int amount) { landed.push_back(amount); });

    popups->ShowPopup(PUType::STAR_BOX);
    Seconds(0.5f);
    // With true the amount is also added to tempRotateClaimed, the part that isn't shown yet.
    profile->RotateChangeAmount(21, true);
    EXPECT_EQ(RotateButtonOf(0).ShownAmount(), shown) << "shown when it arrives";
    popups->ClosePopupByType(PUType::STAR_BOX);
    Seconds(0.2f);
    // The waiting amount is taken over as soon as the popup closes, well before the first part
    // lands, so a second closing couldn't send it again.
    EXPECT_EQ(profile->tempRotateClaimed, 0);
    EXPECT_TRUE(landed.empty());

    Seconds(4);
    // Sorted because the order of arrival doesn't matter. The 21 rotations travel as four parts, 5
    // + 5 + 5 + 6, with the remainder in one of them.
    std::sort(landed.begin(), landed.end());
    EXPECT_EQ(landed, (std::vector<int>{5, 5, 5, 6}));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(RotateButtonOf(i).ShownAmount(), shown + 21) << "slot " << i;
    EXPECT_EQ(state->RotateAmountTotal(), shown + 21);
    Seconds(3);  // the header's count-up of the last arrival
    EXPECT_EQ(rotateCounter->ShownAmount(), shown + 21) << "the header's counter counts every arrival";
}

// A turn while the header still counts a landed reward up: the counter ends on the new total.
TEST_F(Controller, ATurnDuringTheCounterCountUpLeavesItOnTheTotal) {
    withEffects = true;
    Build();
    SetTray({MakeIntGrid({{1, 2}}), MakeIntGrid({{3}}), MakeIntGrid({{4}})});
    ASSERT_EQ(rotateCounter->ShownAmount(), state->RotateAmountTotal());
    bool landed = false;
    const auto connection = state->onRotateEffectAdd.Connect([&](int) { landed = true; });
    popups->ShowPopup(PUType::STAR_BOX);
    Seconds(0.5f);
    profile->RotateChangeAmount(3, true);
    popups->ClosePopupByType(PUType::STAR_BOX);
    // Runs frame by frame and stops right at the landing, while the header is still counting. The
    // limit of 600 frames keeps a reward that never lands from hanging the test.
    for (int i = 0; i < 600 && !landed; ++i) Frames(1);
    ASSERT_TRUE(landed);
    ClickRotate(0);
    // Makes sure that the turn was really taken; otherwise the counter would end on the total
    // without the case being tested.
    ASSERT_EQ(Slot(0).CountRotate(), 1);
    Seconds(4);
    EXPECT_EQ(rotateCounter->ShownAmount(), state->RotateAmountTotal());
    EXPECT_EQ(RotateButtonOf(1).ShownAmount(), state->RotateAmountTotal());
}

// A free-rotation grant at the int limit (set on the manager, as a scene may) plus rotation
// items and rewards: the totals stay at the limit instead of wrapping, and a turn is allowed.
TEST_F(Controller, RotationTotalsAtTheIntLimitNeitherOverflowNorRefuseATurn) {
    // Set before Build, because the first game takes its free rotations while the scene is built.
    freeRotatePerMatch = INT_MAX;
    profile->DataModel().rotateItem = 100;
    Build();
    SetTray({MakeIntGrid({{1, 2}}), MakeIntGrid({{3}}), MakeIntGrid({{4}})});
    EXPECT_EQ(state->rotateAmountFree, INT_MAX);
    EXPECT_EQ(state->RotateAmountTotal(), INT_MAX);
    EXPECT_EQ(RotateButtonOf(0).ShownAmount(), INT_MAX);
    EXPECT_EQ(profile->DataModel().thisMatchRotateAmount, INT_MAX);

    ClickRotate(0);
    EXPECT_EQ(Slot(0).CountRotate(), 1) << "the turn is taken";
    // The turn is paid from the free rotations. INT_MAX - 1 plus 100 items is still beyond the
    // limit, so the total doesn't move.
    EXPECT_EQ(state->rotateAmountFree, INT_MAX - 1);
    EXPECT_EQ(state->RotateAmountTotal(), INT_MAX);

    // A reward on an item count already at the limit.
    profile->DataModel().rotateItem = INT_MAX - 10;
    // 30 more would pass the limit by 20; the count stops at INT_MAX and doesn't turn negative.
    profile->RotateChangeAmount(30, true);
    EXPECT_EQ(profile->DataModel().rotateItem, INT_MAX);
    profile->tempRotateClaimed = INT_MAX;
    profile->RotateChangeAmount(30, true);
    EXPECT_EQ(profile->tempRotateClaimed, INT_MAX);
    // The new game adds a full free grant to a full item count, the largest sum these totals can
    // meet.
    state->WaitToRestartGame(true);
    Frames(40);
    EXPECT_EQ(state->RotateAmountTotal(), INT_MAX);
}

TEST_F(Controller, RotateButtonsShowTheTotalWithBadgeAndColours) {
    Build();
    // Without free rotations the button shows the item count alone.
    state->SetRotateAmountFree(0);
    struct Case {
        int items;
        float badgeWidth;
        bool active;
        int fontSize;  // smaller for longer numbers, so they stay inside the badge
    };
    // The counts sit on both sides of each change: the badge widens between 99 and 100, the font
    // shrinks there and again between 999 and 1000, and the button becomes active at 1.
    const Case cases[] = {{0, 50, false, 32},  {1, 50, true, 32},    {99, 50, true, 32},
                          {100, 70, true, 24}, {999, 70, true, 24}, {1000, 70, true, 19}};
    for (const Case& c : cases) {
        // The call takes a difference, so going from 1 to 99 adds 98. With false the amount is
        // shown at once and nothing waits to arrive.
        profile->RotateChangeAmount(c.items - profile->DataModel().rotateItem, false);
        RotateBtn& b = RotateButtonOf(0);
        EXPECT_EQ(b.ShownAmount(), c.items);
        EXPECT_FLOAT_EQ(b.rectSize->RectSize().x, c.badgeWidth) << c.items;
        EXPECT_EQ(b.imgBG->sprite, c.active ? b.settings.sprBGActive : b.settings.sprBGDeactive) << c.items;
        EXPECT_EQ(b.txtAmount->color, c.active ? b.settings.txtActiveColor : b.settings.txtDeactiveColor) << c.items;
        EXPECT_EQ(b.txtAmount->fontSize, c.fontSize) << c.items;
    }
}

// ---- Themes.

using Themes = SessionScene;

// Only for filled cells, as the tile is used without a check. The reference is to the live sprite,
// so copy it to compare with a later state.
const std::string& IconAt(HolderBar& board, int row, int col) {
    return board.holdersDataCom.Get(row, col)->tile->imgIcon->sprite;
}

// Tile values start at 1 and the mapping at 0. If tileRandomArr began 2, 0, 1, value 1 would have
// the look of config 2. A value outside the mapping throws from at().
const std::string& LookOf(const ThemeManager& themes, int value) {
    return themes.CurTileTheme()
        ->tileConfigs.at(static_cast<std::size_t>(themes.tileRandomArr.at(value - 1)))
        .icon;
}

// Writes a saved game with values 1 to 3 on the board, 4 and 5 in the tray and an empty third
// slot. Call it before Build, which restores the game from it.
void StoreBoard(SaveGameModel& m) {
    IntGrid grid(8, 8, 0);
    grid.Set(0, 0, 1);
    grid.Set(0, 1, 2);
    grid.Set(1, 0, 3);
    m.isSave = true;
    m.holderArr = RowInt::Serialize(grid);
    m.listGroup = GroupsSerialize{std::vector<GroupSerialize>{
        {RowInt::Serialize(MakeIntGrid({{4}})), 0}, {RowInt::Serialize(MakeIntGrid({{5}})), 0}, {}}};
}

TEST_F(Themes, AResumedBoardHasLooksAndKeepsThemThroughTheDelayedApply) {
    StoreBoard(saved->DataModel());
    Build();
    ASSERT_EQ(themes->IndexTheme(), 2);
    const std::vector<int> mapping = themes->tileRandomArr;
    for (int v = 1; v <= 3; ++v) EXPECT_FALSE(LookOf(*themes, v).empty());
    EXPECT_EQ(IconAt(*board, 0, 0), LookOf(*themes, 1));
    EXPECT_EQ(IconAt(*board, 0, 1), LookOf(*themes, 2));
    EXPECT_EQ(IconAt(*board, 1, 0), LookOf(*themes, 3));
    ASSERT_EQ(Slot(0).TileArrDataInt(), MakeIntGrid({{4}}));
    // A copy, taken before the theme is applied again, so the last check compares with the look
    // the piece had in the tray.
    const std::string piece = LookOf(*themes, 4);

    // Long enough for the start sequence to apply the theme a second time. A new shuffle at that
    // point would change the looks of tiles the player already sees.
    Seconds(1.5f);
    EXPECT_EQ(themes->tileRandomArr, mapping) << "the same theme keeps its mapping";
    EXPECT_EQ(IconAt(*board, 0, 0), LookOf(*themes, 1));
    DragTo(Slot(0), 4, 4);
    EXPECT_EQ(IconAt(*board, 4, 4), piece) << "a dropped piece keeps its look";
}

TEST_F(Themes, AThemeIndexArrivingLateSetsUpShownTilesAgain) {
    StoreBoard(saved->DataModel());
    Build();
    // The index changes after the board is shown but before the delayed apply, so the tiles were
    // first set up with the old theme and must follow the new one.
    remote->themeIndex = 0;
    Seconds(1.5f);
    EXPECT_EQ(themes->IndexTheme(), 0);
    EXPECT_EQ(themes->CurTileTheme(), &themes->tileThemes[0]);
    EXPECT_EQ(IconAt(*board, 0, 0), LookOf(*themes, 1));
    EXPECT_EQ(IconAt(*board, 1, 0), LookOf(*themes, 3));
}

TEST_F(Themes, EveryNewGameClampsTheIndexAndShufflesAPermutation) {
    Build();
    struct Case {
        int remoteIndex, used;
    };
    // Three themes exist, so 7 is brought down to 2 and -1 up to 0.
    const Case cases[] = {{7, 2}, {-1, 0}, {1, 1}};
    for (const Case& c : cases) {
        remote->themeIndex = c.remoteIndex;
        themes->RestartGame();
        EXPECT_EQ(themes->IndexTheme(), c.used) << c.remoteIndex;
        // Sorting a copy gives 0, 1, 2 and so on exactly when each look occurs once, whatever the
        // shuffle did. A repeated look would make two tile values indistinguishable.
        std::vector<int> sorted = themes->tileRandomArr;
        std::sort(sorted.begin(), sorted.end());
        std::vector<int> identity(static_cast<std::size_t>(themes->CurTileTheme()->TileConfigCount()));
        ResetLookMapping(identity);
        EXPECT_EQ(sorted, identity);
    }
    // The argument is the tile value minus 1. Both ends just outside the configs return null and
    // don't throw.
    EXPECT_EQ(themes->GetTileConfigFromTheme(-1), nullptr) << "value 0 has no look";
    EXPECT_EQ(themes->GetTileConfigFromTheme(themes->CurTileTheme()->TileConfigCount()), nullptr)
        << "more kinds than looks";
    // Stars count from 1 as well, so the third one is at index 2.
    EXPECT_EQ(themes->GetStarSpr(3), themes->CurTileTheme()->starSprs.at(2));
}

}  // namespace
}  // namespace SessionTests
