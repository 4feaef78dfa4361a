// The tray and its pieces in a real scene: building pieces from a band, refilling a set,
// the end of the game, turning a piece, the fit display, and resuming a stored game.
#include <algorithm>
#include <array>

#include "core/CoreSceneFixture.h"
#include "core/FakeLesson.h"
#include "data/RowInt.h"
#include "session/RotateBtn.h"
#include "session/SessionContent.h"
#include "ui/hud/SessionViews.h"

namespace CoreTests {
namespace {

using TrayScene = CoreScene;

// Counts the cells that are not 0. Obstacles are stored as negative values, so they count as tiles
// too.
int CountTiles(const IntGrid& g) {
    return static_cast<int>(std::count_if(g.Data().begin(), g.Data().end(), [](int v) { return v != 0; }));
}

// The band limits each piece to 1 to 4 tiles, while the built-in remote values limit the sum over
// the three slots, so both ranges are checked.
TEST_F(TrayScene, StartFillsEverySlotWithinTheTileBudget) {
    Build(TestBand(1, 4));
    int total = 0;
    for (int i = 0; i < 3; ++i) {
        GroupTiles& piece = Slot(i);
        ASSERT_TRUE(piece.IsActive());
        EXPECT_TRUE(piece.isAnimationEnd);
        const int n = CountTiles(piece.TileArrDataInt());
        EXPECT_GE(n, 1);
        EXPECT_LE(n, 4);
        total += n;
        // Views and values agree; one kind only with this band.
        for (int r = 0; r < piece.TileArrDataInt().Rows(); ++r) {
            for (int c = 0; c < piece.TileArrDataInt().Cols(); ++c) {
                const int v = piece.TileArrDataInt().Get(r, c);
                SingleTile* t = piece.TileArrDataCom().Get(r, c);
                // With a single kind and no obstacles a cell may hold only 0 or 1: a 2 or a -1
                // would be compared with 1 and fail.
                EXPECT_EQ(v == 0 ? 0 : 1, v);
                // The view grid must hold null exactly where the value grid holds 0, or the two
                // grids have drifted apart.
                ASSERT_EQ(t != nullptr, v != 0);
                if (t) {
                    EXPECT_EQ(t->Value(), v);
                }
            }
        }
        EXPECT_FLOAT_EQ(piece.canvasGroup->alpha, 1.0f);
        EXPECT_FLOAT_EQ(piece.contentGroup->transform()->localScale.x, piece.scaleOff);
    }
    EXPECT_GE(total, RemoteValues::BuiltIn().MinTilesTotal());
    EXPECT_LE(total, RemoteValues::BuiltIn().MaxTilesTotal());
    // All three pieces are still waiting to be dropped, and the count of dealt pieces has gone
    // from 0 to 3.
    EXPECT_EQ(tray->groupRemain, 3);
    EXPECT_EQ(tray->totalGroupCreate, 3);
}

// Follows groupRemain down to 1 and then back up to 3. The test runs no frames of its own between
// the last drop and the checks, so the new set has to be there as soon as the drop is done.
TEST_F(TrayScene, PlacingTheLastPieceOfASetRefillsInTheSameDrop) {
    Build();
    SetTray({MakeIntGrid({{1}}), MakeIntGrid({{2}}), MakeIntGrid({{3}})});
    // Read after the tray is set, so that the difference of 3 further down measures the refill
    // alone.
    const int before = tray->totalGroupCreate;
    DragTo(Slot(0), 0, 0);
    DragTo(Slot(1), 2, 2);
    EXPECT_FALSE(Slot(0).IsActive());
    EXPECT_FALSE(Slot(1).IsActive());
    EXPECT_EQ(tray->groupRemain, 1);
    DragTo(Slot(2), 4, 4);
    EXPECT_EQ(tray->groupRemain, 3);
    EXPECT_EQ(tray->totalGroupCreate, before + 3);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Slot(i).IsActive()) << i;
    EXPECT_FALSE(state->IsGameOver());
}

// Every cell an obstacle (which never matches) except the listed free cells.
void FillExcept(HolderBar& board, std::initializer_list<Cell> free) {
    for (int r = 0; r < board.rowNumber; ++r)
        for (int c = 0; c < board.colNumber; ++c) {
            // A Cell keeps the row in x and the column in y.
            const bool keep = std::any_of(free.begin(), free.end(), [&](Cell f) { return f.x == r && f.y == c; });
            // A negative value is an obstacle and its size is the health, so this one has 4
            // points.
            if (!keep) board.CreateTile(r, c, -4, 0, 0);
        }
}

// Each case leaves room for a vertical pair only. Slot 1 holds a horizontal pair and can never go
// there, so slot 2 alone decides whether the game ends.
TEST_F(TrayScene, GameEndsOnlyWhenNoPieceFitsAsTurned) {
    Build();
    // Free cells after the first drop: (0, 0) and (1, 0), a vertical pair.
    struct Case {
        IntGrid last;
        bool gameOver;
        const char* why;
    };
    const Case cases[] = {
        {MakeIntGrid({{2, 3}}), true, "fits only after a turn"},
        {MakeIntGrid({{2}, {3}}), false, "fits as it is"},
    };
    // Both cases run in one scene. The first leaves the game over, so the flag is cleared along
    // with the board before the next one starts.
    for (const Case& c : cases) {
        board->RestartGame();
        state->SetIsGameOver(false);
        // The third free cell, (7, 7), is there for the single tile of slot 0. Its drop uses that
        // cell up and sets off the check for the end of the game.
        FillExcept(*board, {{0, 0}, {1, 0}, {7, 7}});
        SetTray({MakeIntGrid({{1}}), MakeIntGrid({{1, 2}}), c.last});
        DragTo(Slot(0), 7, 7);
        EXPECT_EQ(state->IsGameOver(), c.gameOver) << c.why;
        // A piece that fits nowhere is dimmed, with its dark overlay on.
        EXPECT_FLOAT_EQ(Slot(1).canvasGroup->alpha, Slot(1).turnOffAlpha) << c.why;
        // With raycasts off the piece receives no pointer events, so a dimmed piece cannot be
        // picked up.
        EXPECT_FALSE(Slot(1).canvasGroup->blocksRaycasts) << c.why;
        EXPECT_TRUE(Slot(1).TileArrDataCom().Get(0, 0)->imgBlack->gameObject()->activeSelf()) << c.why;
        // By now slot 0 is empty and slot 1 is dimmed, so slot 2 must be dimmed exactly when the
        // game is over.
        EXPECT_FLOAT_EQ(Slot(2).canvasGroup->alpha, c.gameOver ? Slot(2).turnOffAlpha : 1.0f) << c.why;
        EXPECT_EQ(Slot(2).TileArrDataCom().Get(0, 0)->imgBlack->gameObject()->activeSelf(), c.gameOver) << c.why;
    }
}

// Goes through the points where a lesson can hold a piece back: at the press, during the move and
// at the release. The last part then empties the tray and fills the board in one drop, which in a
// normal match would call for a refill or an end.
TEST_F(TrayScene, ScriptedMatchTakesOnlyItsTargetsAndNeverRefillsOrEnds) {
    Build();
    FakeLesson lesson;
    // The fake's showing stays false, so IsWaitingFor answers false throughout. What the test
    // switches through waitingFor is IsNotDragTut, which is true for a scripted match unless it
    // waits for PUT_ON_BOARD.
    lesson.scripted = true;
    lesson.accepted = {{2, 3}, {7, 7}, {0, 0}};
    // The links hold the fake's address, so each later change to waitingFor is seen by the scene
    // at once.
    wiring->links->lesson = &lesson;
    SetTray({MakeIntGrid({{1}}), MakeIntGrid({{2}}), MakeIntGrid({{3}})});

    lesson.waitingFor = NextStepCondition::BTN_TUT_CLICK;
    Press(Slot(0));
    EXPECT_FALSE(Slot(0).isDragged) << "no drag while the lesson waits for a button";
    Release();

    lesson.waitingFor = NextStepCondition::PUT_ON_BOARD;
    Press(Slot(0));
    // Taken after the press, which may itself move the piece, so the comparison below covers only
    // the move.
    const E::Vector3 lifted = Slot(0).parentGroup->transform()->Position();
    // Changing the step in the middle of a drag shows that the lesson is asked again on a move,
    // not just at the press. The target (2, 3) is an accepted one, so only the changed step can
    // hold the piece back.
    lesson.waitingFor = NextStepCondition::BTN_TUT_CLICK;
    MoveTo(Slot(0), 2, 3);
    EXPECT_EQ(Slot(0).parentGroup->transform()->Position(), lifted) << "the lesson moved on since the press";
    EXPECT_EQ(LitCount(), 0);
    Release();
    EXPECT_EQ(board->HoldersDataInt().Get(2, 3), 0);

    lesson.waitingFor = NextStepCondition::PUT_ON_BOARD;
    Press(Slot(0));
    // Cell (4, 4) is free but not in the accepted list. The piece still lights the one cell it
    // covers, yet gets no drop target, so the release puts it back in its slot.
    MoveTo(Slot(0), 4, 4);
    EXPECT_FALSE(Slot(0).DropTarget()) << "not one of the lesson's targets";
    EXPECT_EQ(LitCount(), 1) << "the cells stay lit";
    Release();
    EXPECT_EQ(board->HoldersDataInt().Get(4, 4), 0);
    EXPECT_TRUE(Slot(0).IsActive());

    DragTo(Slot(0), 2, 3);
    DragTo(Slot(1), 7, 7);
    // Leaves out (2, 3) and (7, 7), which already hold the first two pieces, and (0, 0), where the
    // last one goes. That last drop then leaves no free cell and no piece.
    FillExcept(*board, {{0, 0}, {2, 3}, {7, 7}});
    DragTo(Slot(2), 0, 0);
    EXPECT_EQ(board->HoldersDataInt().Get(2, 3), 1);
    EXPECT_EQ(board->HoldersDataInt().Get(0, 0), 3);
    EXPECT_EQ(tray->groupRemain, 0);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Slot(i).IsActive()) << "the lesson fills the tray itself";
    EXPECT_FALSE(state->IsGameOver()) << "a full board does not end a scripted match";
}

// The hint depends on an idle timer, so the test steps frames to just before and just after the
// limit and then checks what stops the hint, what restarts it and what keeps it away.
TEST_F(TrayScene, RotateHintBobsTheLastBiggerPieceAfterTheIdleTime) {
    Build(TestBand(), MakeRotateBtnBuilder(LoadSessionContent()));
    ASSERT_GT(profile->DataModel().tutorialRotate, 0) << "a new player still needs the hint";
    // Slots 0 and 1 hold two tiles each and slot 2 a single one. The hint must therefore pass over
    // slot 2 for its size and pick 1 rather than 0 for being later.
    SetTray({MakeIntGrid({{1}, {2}}), MakeIntGrid({{1, 2}}), MakeIntGrid({{3}})});
    auto bobbing = [&](int slot) { return Slot(slot).BtnRotate()->IsTutRotatePlaying(); };

    DragTo(Slot(2), 4, 4);  // the drag start resets the idle time, the move restarts it
    // The wait is in seconds and a frame lasts 1/60 s. The checks sit 30 frames before and 30
    // frames after the limit, which leaves half a second of slack either way.
    const int idleFrames = static_cast<int>(tray->waitToShowRotateTut * 60.0f);
    Frames(idleFrames - 30);
    EXPECT_FALSE(bobbing(1));
    Frames(60);
    EXPECT_TRUE(bobbing(1)) << "the last slot holding a piece bigger than 1 x 1";
    EXPECT_FALSE(bobbing(0));

    // The turn makes slot 0 the target without starting its hint. Turned, the piece is the flat
    // pair 2, 1, which is then dropped at (0, 0) and leaves slot 1 as the only piece.
    Slot(0).RotateClockwise();
    EXPECT_FALSE(bobbing(1)) << "a turn stops the hint, though it makes its own piece the target";
    EXPECT_EQ(tray->tutRotateBtnIndex, 0);
    DragTo(Slot(0), 0, 0);
    Frames(idleFrames + 30);
    ASSERT_TRUE(bobbing(1)) << "back on the last bigger piece after the move";

    // Press and release with no move in between: the drag start resets the timer, and only a
    // completed move would start it again. Waiting a full second past the limit must therefore
    // show nothing.
    Press(Slot(1));
    EXPECT_FALSE(bobbing(1)) << "a drag stops the hint";
    Release();
    Frames(idleFrames + 60);
    EXPECT_FALSE(bobbing(1)) << "a drag without a move leaves the idle timer paused";

    profile->DataModel().tutorialRotate = 0;
    // Called directly, so the paused timer plays no part and only the used-up hint count can keep
    // the hint away.
    tray->PlayAnimRotateTut();
    EXPECT_FALSE(bobbing(1)) << "a player who has rotated enough gets no hint";
}

// A piece that fits is shown at alpha 1 and one that does not at turnOffAlpha. A slot with no
// piece must get neither look from a refresh, or it would appear as a blank piece that takes the
// pointer.
TEST_F(TrayScene, SlotSetEmptyStaysHiddenWhenItsFitIsRefreshed) {
    Build();
    SetTray({MakeIntGrid({{1}}), MakeIntGrid({{2}}), MakeIntGrid({{3}})});
    DragTo(Slot(0), 0, 0);
    SetTray({IntGrid(), MakeIntGrid({{2}}), MakeIntGrid({{3}})});  // the fit display of every slot refreshed
    EXPECT_FALSE(Slot(0).IsActive());
    EXPECT_FLOAT_EQ(Slot(0).canvasGroup->alpha, 0.0f);
    EXPECT_FALSE(Slot(0).canvasGroup->blocksRaycasts) << "an empty slot takes no drag";
}

// Checks one turn cell by cell, then the full circle. The first turn takes one rotation from the
// balance, and the fourth, which brings the piece back to how it was dealt, returns it.
TEST_F(TrayScene, FourTurnsRestoreThePieceAndTheRotationBalance) {
    Build();
    const IntGrid made = MakeIntGrid({{1, 2, 3}, {0, 0, 1}});
    SetTray({made, MakeIntGrid({{2}}), MakeIntGrid({{3}})});
    GroupTiles& piece = Slot(0);
    // Kept as a pointer to show that a turn moves the existing tile views and does not build new
    // ones.
    SingleTile* first = piece.TileArrDataCom().Get(0, 0);
    const int balance = state->RotateAmountFree();
    // A turn is refused when the total is 0, so the rest of the test needs at least one rotation.
    ASSERT_GT(state->RotateAmountTotal(), 0);

    piece.RotateClockwise();
    // In a clockwise turn of a grid with R rows, cell (r, c) goes to (c, R - 1 - r). With R = 2
    // the 2 at (0, 1) goes to (1, 1), and the 2 x 3 grid becomes 3 x 2.
    EXPECT_EQ(piece.TileArrDataInt(), MakeIntGrid({{0, 1}, {0, 2}, {1, 3}}));
    EXPECT_EQ(piece.TileArrDataCom().Get(0, 1), first) << "old (0, 0) moves to (0, 1)";
    EXPECT_EQ(piece.TileArrDataCom().Get(2, 0)->Value(), 1) << "old (1, 2) moves to (2, 0)";
    EXPECT_EQ(piece.CountRotate(), 1);
    EXPECT_EQ(state->RotateAmountFree(), balance - 1);
    // A tile takes 120 each way: two columns make 240 and three rows make 360, with a fixed 29
    // added to the height.
    EXPECT_EQ(piece.contentGroup->transform()->RectSize(), (E::Vector2{240, 29 + 360}));

    for (int turn = 2; turn <= 4; ++turn) piece.RotateClockwise();
    Frames(20);  // the tiles slide to their places
    EXPECT_EQ(piece.TileArrDataInt(), made);
    EXPECT_EQ(piece.TileArrDataCom().Get(0, 0), first);
    // The content is centred: three columns lie at -120, 0 and 120 and two rows at 60 and -60,
    // with the fixed 29 added to y. The first tile is thus back at the top left.
    EXPECT_EQ(first->transform()->LocalPosition(), (E::Vector3{-120, 29 + 60, 0}));
    EXPECT_EQ(piece.CountRotate(), 0);
    EXPECT_EQ(state->RotateAmountFree(), balance);
}

// A piece dealt over the one a slot still shows (appearing, or dimmed and turned with its tiles
// still sliding) takes that piece's tiles as they are, and plays its appear animation again: frame
// by frame it must look like the same piece dealt at the same moment into a slot showing nothing.
TEST_F(TrayScene, ADealOverAShownPieceLooksLikeADealIntoAnEmptySlot) {
    Build();
    // Four tiles, one of them an obstacle with 2 health points, so that a star display left over
    // from the old piece would show up in the comparison.
    const IntGrid shown = MakeIntGrid({{1, 2, 3}, {0, 0, -2}});
    struct Case {
        const char* what;
        bool appearing, turned;
        IntGrid next;
    };
    // Against the 4 tiles already shown, the next pieces have 1, 5 and 4, so a deal has to hide
    // spare tiles, add a missing one, or reuse exactly what is there.
    const Case cases[] = {
        {"appearing, fewer tiles", true, false, MakeIntGrid({{2}})},
        {"dimmed and sliding, more tiles", false, true, MakeIntGrid({{1, 2}, {3, 1}, {2, 0}})},
        {"appearing and sliding, another shape", true, true, MakeIntGrid({{3, -1}, {2, 1}})},
    };
    // Lists the tiles in use by looking at active children only. Children switched off stay under
    // the content and must not count.
    const auto shownTiles = [](GroupTiles& piece) {
        std::vector<SingleTile*> tiles;
        for (int i = 0; i < piece.contentGroup->childCount(); ++i)
            if (E::GameObject* g = piece.contentGroup->GetChild(i); g->activeSelf())
                tiles.push_back(g->GetComponent<SingleTile>());
        return tiles;
    };
    for (const Case& c : cases) {
        SetTray({shown, shown, MakeIntGrid({{3}})});
        GroupTiles& empty = Slot(0);
        GroupTiles& busy = Slot(1);
        // Slot 0 is the reference: emptied first, so that its next deal starts from nothing.
        empty.ResetGroup();
        // Dims the piece as if it fitted nowhere. When the case does not deal again before the
        // real deal, the dark overlays are still on and must be cleared by it.
        busy.PreCheckOnBoard(false);
        if (c.appearing) {
            // Five frames into a new deal the appear animation is still under way, so the next
            // deal interrupts it.
            busy.CreateGroup(shown, 0);
            Frames(5);
        }
        if (c.turned) {
            busy.RotateClockwise();
            // A refused turn would leave nothing sliding and the case would pass without testing
            // anything.
            ASSERT_EQ(busy.CountRotate(), 1) << c.what;
            Frames(2);
        }
        const std::vector<SingleTile*> before = shownTiles(busy);
        // Both deals happen with no frame in between, so their animations share the same starting
        // moment and can be compared frame by frame.
        empty.CreateGroup(c.next, 0);
        busy.CreateGroup(c.next, 0);
        empty.PreCheckOnBoard(true);  // as the tray refreshes every piece's fit after a deal
        busy.PreCheckOnBoard(true);

        const std::vector<SingleTile*> after = shownTiles(busy);
        const auto kept = std::count_if(after.begin(), after.end(), [&](SingleTile* t) {
            return std::find(before.begin(), before.end(), t) != before.end();
        });
        // Tiles are matched by pointer. The old piece had 4, so the cases must keep min(4, 1) = 1,
        // min(4, 5) = 4 and min(4, 4) = 4 of them.
        EXPECT_EQ(static_cast<std::size_t>(kept), std::min(before.size(), after.size())) << c.what;
        // Frame 0 compares the pieces before any time has passed, where leftovers of the old slide
        // or scale would show first. The 25 frames after it must be enough for the appear
        // animation to end, which is checked after the loop.
        for (int frame = 0; frame <= 25; ++frame) {
            SCOPED_TRACE(::testing::Message() << c.what << ", frame " << frame);
            ASSERT_EQ(shownTiles(empty).size(), static_cast<std::size_t>(CountTiles(c.next)));
            ASSERT_EQ(shownTiles(busy).size(), static_cast<std::size_t>(CountTiles(c.next)));
            EXPECT_EQ(busy.contentGroup->transform()->localScale,
                      empty.contentGroup->transform()->localScale);
            EXPECT_EQ(busy.contentGroup->transform()->RectSize(),
                      empty.contentGroup->transform()->RectSize());
            EXPECT_EQ(busy.isAnimationEnd, empty.isAnimationEnd);
            for (int r = 0; r < c.next.Rows(); ++r) {
                for (int k = 0; k < c.next.Cols(); ++k) {
                    SingleTile* a = empty.TileArrDataCom().Get(r, k);
                    SingleTile* b = busy.TileArrDataCom().Get(r, k);
                    // Stops the test if only one piece has a tile here, since both pointers are
                    // used below. Where both are null the cell is a hole in the shape.
                    ASSERT_EQ(a != nullptr, b != nullptr);
                    if (!a) continue;
                    EXPECT_EQ(b->Value(), a->Value());
                    EXPECT_EQ(b->transform()->LocalPosition(), a->transform()->LocalPosition());
                    EXPECT_EQ(b->transform()->localEulerAngles, a->transform()->localEulerAngles);
                    EXPECT_EQ(b->transform()->localScale, a->transform()->localScale);
                    EXPECT_EQ(b->imgBlack->gameObject()->activeSelf(),
                              a->imgBlack->gameObject()->activeSelf());
                    EXPECT_EQ(b->imgStar->gameObject()->activeSelf(), a->imgStar->gameObject()->activeSelf());
                }
            }
            Frames(1);
        }
        EXPECT_TRUE(busy.isAnimationEnd) << c.what;
    }
}

// A turned piece wears a spinning badge from its first turn on; the fourth turn, which gives the
// rotation back, takes it off, as does lifting the piece.
TEST_F(TrayScene, TheTurnedBadgeFollowsEveryTurnAndTheLift) {
    Build();
    SetTray({MakeIntGrid({{1, 2, 3}}), MakeIntGrid({{2}}), MakeIntGrid({{3}})});
    GroupTiles& piece = Slot(0);
    ASSERT_NE(piece.rotateAnim, nullptr) << "the piece builder makes the badge";
    // Needs both an active object, counting its parents, and a running clip, so a badge that is
    // visible but frozen does not count as worn.
    auto worn = [&] {
        return piece.rotateAnim->gameObject()->activeInHierarchy() && piece.rotateAnim->IsPlaying(piece.rotateAnimClip);
    };
    EXPECT_FALSE(worn()) << "an unturned piece";
    EXPECT_FALSE(Slot(1).rotateAnim->gameObject()->activeSelf()) << "a piece that cannot turn";

    const bool wornAfterTurn[] = {true, true, true, false};
    for (int turn = 1; turn <= 4; ++turn) {
        piece.RotateClockwise();
        // Checked before and after the slide, because the end of the slide must neither remove the
        // badge nor bring it back.
        EXPECT_EQ(worn(), wornAfterTurn[turn - 1]) << "right after turn " << turn;
        Frames(20);
        EXPECT_EQ(worn(), wornAfterTurn[turn - 1]) << "after turn " << turn << " has settled";
    }

    // The four turns above brought the count back to 0, so this is a first turn again and starts
    // the badge anew.
    piece.RotateClockwise();
    Frames(18);  // a quarter of the authored 1.2 s turn
    // 18 frames are 0.3 s, and 0.3 / 1.2 of 360 degrees is 90, negative for clockwise. One frame
    // is 5 degrees, so the tolerance of 6 lets the clip be one frame off.
    EXPECT_NEAR(piece.rotateAnim->transform()->localEulerAngles.z, -90.0f, 6.0f) << "it spins clockwise";
    Press(piece);
    MoveBy({0, -150});  // below the board, lifted piece and all
    EXPECT_FALSE(worn()) << "not while lifted";
    Release();
    Frames(30);
    ASSERT_TRUE(piece.IsActive()) << "dropped off the board: back in its slot";
    EXPECT_TRUE(worn()) << "back in its slot, still turned";
}

TEST_F(TrayScene, NoTurnWithoutRotationsLeftAndNeverForASingleTile) {
    Build();
    SetTray({MakeIntGrid({{1, 2}}), MakeIntGrid({{2}}), MakeIntGrid({{3}})});
    // The total is the free amount plus the owned rotateItem, so a free amount of minus rotateItem
    // brings it to exactly 0.
    state->SetRotateAmountFree(-profile->DataModel().rotateItem);
    ASSERT_EQ(state->RotateAmountTotal(), 0);
    Slot(0).RotateClockwise();
    EXPECT_EQ(Slot(0).TileArrDataInt(), MakeIntGrid({{1, 2}}));
    EXPECT_EQ(Slot(0).CountRotate(), 0);

    // Rotations are available again, so the refusal that follows can only come from the piece
    // being a single tile. It must not cost one either.
    state->SetRotateAmountFree(3);
    Slot(1).RotateClockwise();
    EXPECT_EQ(Slot(1).CountRotate(), 0);
    EXPECT_EQ(state->RotateAmountFree(), 3);
}

TEST_F(TrayScene, ObstacleGoesOnTheFirstCellOfEveryIntervalthPiece) {
    Build(TestBand(3, 4, 3));
    // Set after Build, whose first deal has already used the former interval. The counter goes
    // back to 0 and a new set is dealt so that the cadence starts at its first piece.
    tray->obstacleInterval = 1;  // every piece carries one
    tray->totalGroupCreate = 0;
    tray->CreateGroups();
    for (int i = 0; i < 3; ++i) {
        const IntGrid& g = Slot(i).TileArrDataInt();
        int first = 0;
        int negatives = 0;
        for (int v : g.Data()) {
            // Keeps the first value that is not 0, since a shape may begin with a hole. The
            // obstacle has to be that cell and the only negative one.
            if (v != 0 && first == 0) first = v;
            negatives += v < 0;
        }
        // Slots 0, 1 and 2 must start with -1, -2 and -3, the band allowing up to 3 health points.
        EXPECT_EQ(first, -(i + 1)) << "health cycles 1, 2, 3";
        EXPECT_EQ(negatives, 1);
    }
}

// The remote tile budget and obstacle interval as the tray takes them at its start, with a
// band whose obstacles have 2 health points.
struct RemoteTrayCase {
    const char* name;
    int minTilesTotal, maxTilesTotal, obstacleInterval;
    int tiles;                 // in each slot
    std::array<int, 3> first;  // first cell of each slot: negative = obstacle health
};

class RemoteTray : public CoreScene, public ::testing::WithParamInterface<RemoteTrayCase> {};

TEST_P(RemoteTray, TilesAndObstaclesFollowTheRemoteValues) {
    const RemoteTrayCase& c = GetParam();
    // Has to be set before Build, because the tray takes the remote values when it starts.
    tuneRemote = [&](RemoteConfigManager& r) {
        r.minTilesTotal = c.minTilesTotal;
        r.maxTilesTotal = c.maxTilesTotal;
        r.obstacleInterval = c.obstacleInterval;
    };
    Build(TestBand(1, 4, 2));
    EXPECT_EQ(tray->obstacleInterval, c.obstacleInterval) << "the remote value replaces the authored one";
    for (int i = 0; i < 3; ++i) {
        const IntGrid& g = Slot(i).TileArrDataInt();
        EXPECT_EQ(CountTiles(g), c.tiles) << "slot " << i;
        const auto first = std::find_if(g.Data().begin(), g.Data().end(), [](int v) { return v != 0; });
        ASSERT_NE(first, g.Data().end());
        // An expected 0 stands for an ordinary tile, which is always 1 here because the band has a
        // single kind. A negative entry is compared as it is.
        EXPECT_EQ(*first, c.first[static_cast<std::size_t>(i)] < 0 ? c.first[static_cast<std::size_t>(i)] : 1)
            << "slot " << i;
    }
}

// With three slots the total is kept between 3 and 12. Totals of 14 and 13 thus give 4 tiles per
// slot, and 0 and 1 give 1 per slot. Interval 2 puts an obstacle on the second piece only;
// interval 1 puts one on each, with health 1, 2 and then 1 again.
INSTANTIATE_TEST_SUITE_P(
    Remote, RemoteTray,
    ::testing::Values(RemoteTrayCase{"swapped_then_kept_at_most_4n", 14, 13, 2, 4, {0, -1, 0}},
                      RemoteTrayCase{"kept_at_least_n", 0, 1, 1, 1, {-1, -2, -1}},
                      RemoteTrayCase{"interval_0_gives_no_obstacles", 3, 3, 0, 1, {0, 0, 0}},
                      RemoteTrayCase{"negative_interval_gives_none", 3, 3, -4, 1, {0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// The record is filled in before Build, which reads it while the scene starts. The stored grid is
// larger than the board and the stored tray longer than the slots, and both extras must be
// dropped.
TEST_F(TrayScene, ResumesTheStoredBoardAndTrayCutToTheBoard) {
    SaveGameModel& m = saved->DataModel();
    m.isSave = true;
    IntGrid stored(9, 9, 0);
    stored.Set(0, 0, 1);
    stored.Set(2, 3, -2);
    stored.Set(8, 8, 2);  // outside the 8 x 8 board
    m.holderArr = RowInt::Serialize(stored);
    GroupsSerialize groups;
    // The number beside each grid is the piece's turn count. An entry without a grid is a slot
    // whose piece had already been dropped.
    groups.groupsInfo = std::vector<GroupSerialize>{
        {RowInt::Serialize(MakeIntGrid({{1}, {2}})), 1},
        {std::nullopt, 0},
        {RowInt::Serialize(MakeIntGrid({{3}})), 0},
        {RowInt::Serialize(MakeIntGrid({{3}})), 0},  // more entries than slots: not restored
    };
    m.listGroup = groups;
    Build();

    EXPECT_EQ(board->HoldersDataInt().Get(0, 0), 1);
    EXPECT_EQ(board->HoldersDataInt().Get(2, 3), -2);
    EXPECT_TRUE(TileShown(2, 3));
    // The stored -2 comes back as an obstacle whose stars show its 2 health points.
    EXPECT_EQ(board->holdersDataCom.At(2, 3)->Tile()->starCount, 2);
    // The tile stored at (8, 8) is left out, not moved to the nearest cell of the board.
    EXPECT_EQ(board->HoldersDataInt().Get(7, 7), 0);

    EXPECT_TRUE(Slot(0).IsActive());
    EXPECT_EQ(Slot(0).TileArrDataInt(), MakeIntGrid({{1}, {2}}));
    EXPECT_EQ(Slot(0).CountRotate(), 1);
    EXPECT_TRUE(Slot(0).rotateAnim->gameObject()->activeSelf()) << "a resumed turned piece wears its badge";
    EXPECT_FALSE(Slot(1).IsActive());
    EXPECT_FLOAT_EQ(Slot(1).canvasGroup->alpha, 0.0f);
    EXPECT_TRUE(Slot(2).IsActive());
    // Only the two restored pieces count as remaining, so dropping both brings the next set.
    EXPECT_EQ(tray->groupRemain, 2);
    EXPECT_EQ(tray->totalGroupCreate, 0) << "the cadence counts from 0 again";
}

TEST_F(TrayScene, ResumedTrayWithoutAnyPieceGetsAFreshSet) {
    // A damaged record could store three empty slots (one as a grid of zeros); nothing could
    // ever be dropped then.
    SaveGameModel& m = saved->DataModel();
    m.isSave = true;
    m.holderArr = RowInt::Serialize(IntGrid(8, 8, 0));
    GroupsSerialize groups;
    // The grid of zeros is present but has no tiles, so it must be treated like the two missing
    // ones. Testing only for a stored grid would leave a piece that cannot be dropped.
    groups.groupsInfo = std::vector<GroupSerialize>{
        {std::nullopt, 0}, {RowInt::Serialize(MakeIntGrid({{0, 0}})), 0}, {std::nullopt, 0}};
    m.listGroup = groups;
    Build();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Slot(i).IsActive()) << i;
    EXPECT_EQ(tray->groupRemain, 3);
}

}  // namespace
}  // namespace CoreTests
