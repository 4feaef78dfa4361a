// The board in a real scene: its cells where the layout puts them, pieces dragged onto it with
// pointer events, what a drop releases, and drags that end without a drop.
#include "core/CoreSceneFixture.h"

namespace CoreTests {
namespace {

using BoardScene = CoreScene;

TEST_F(BoardScene, BuildsEveryCellWhereTheLayoutPutsIt) {
    Build();
    ASSERT_EQ(board->rowNumber, 8);
    ASSERT_EQ(board->colNumber, 8);
    EXPECT_EQ(board->transform()->RectSize(), (E::Vector2{984, 990}));
    // Row 0 lies paddingTop + half a pitch below the top edge; columns are centred.
    EXPECT_EQ(board->HolderComPos(0, 0), (E::Vector3{540 - 420, BOARD_TOP - 80, 0}));
    EXPECT_EQ(board->HolderComPos(7, 7), (E::Vector3{540 + 420, BOARD_TOP - 80 - 7 * 120, 0}));
    EXPECT_NE(board->gameObject()->Find("Cell_3_5"), nullptr);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            EXPECT_EQ(board->HoldersDataInt().Get(r, c), 0);
            EXPECT_FALSE(TileShown(r, c));
        }
    // The pieces share the board's pitch and offsets.
    EXPECT_EQ(tray->GroupTilesInfo()[0]->Layout().tileYOffset, 29.0f);
}

// What the tutorial uses on the board: the highlight pulse and tiles that grow in.
TEST_F(BoardScene, HighlightPulsesAsATriangleWaveAndTilesGrowIn) {
    Build();
    HolderTile& cell = *board->holdersDataCom.At(2, 5);
    board->PlayEffect(2, 5, true);
    // 0 -> maxAlpha (0.4) -> 0 once a second.
    const struct {
        int frames;
        float alpha;
    } pulse[] = {{15, 0.2f}, {15, 0.4f}, {15, 0.2f}, {15, 0.0f}, {15, 0.2f}};
    for (const auto& p : pulse) {
        Frames(p.frames);
        EXPECT_NEAR(cell.imgTutorial->color.a, p.alpha, 0.02f);
        board->PlayEffect(2, 5, true);  // already running: changes nothing
    }
    board->PlayEffect(2, 5, false);
    EXPECT_EQ(cell.imgTutorial->color.a, 0.0f);
    Frames(10);
    EXPECT_EQ(cell.imgTutorial->color.a, 0.0f);

    board->CreateTile(2, 5, 3, 0.3f, 0.2f);
    EXPECT_EQ(board->HoldersDataInt().Get(2, 5), 3);
    EXPECT_TRUE(TileShown(2, 5));
    auto* scale = &cell.Tile()->transform()->localScale;
    EXPECT_EQ(scale->x, 0.0f);
    Frames(10);
    EXPECT_EQ(scale->x, 0.0f) << "still waiting for its delay";
    Frames(30);
    EXPECT_FLOAT_EQ(scale->x, 1.0f);
}

TEST_F(BoardScene, TilesShowTheirKindsLookAndObstaclesTheirHealthAndStars) {
    withThemes = true;
    Build();
    SingleTile& tile = *board->holdersDataCom.At(0, 0)->Tile();
    auto shown = [&](E::Image* img) { return img->gameObject()->activeSelf(); };
    // One tile set up again and again, as a cell's tile is over a game.
    const struct {
        int value;
        int obstacleLook;  // -1: a creature
        int stars;
    } cases[] = {{-3, 2, 3}, {-1, 0, 1}, {2, -1, 0}, {-4, 3, 4}, {1, -1, 0}};
    for (const auto& c : cases) {
        board->CreateTile(0, 0, c.value, 0, 0);
        EXPECT_FALSE(tile.imgIcon->sprite.empty()) << c.value;
        if (c.obstacleLook >= 0) {
            EXPECT_EQ(tile.imgIcon->sprite, themes->GetSpriteObstacle(c.obstacleLook).obstacleSpr) << c.value;
            EXPECT_TRUE(shown(tile.imgStar.Get())) << c.value;
            EXPECT_EQ(tile.imgStar->sprite, themes->GetStarSpr(c.stars)) << c.value;
            EXPECT_FALSE(tile.imgStar->sprite.empty()) << c.value;
            EXPECT_EQ(tile.starCount, c.stars);
        } else {
            ASSERT_NE(tile.tileConfig, nullptr) << c.value;
            EXPECT_EQ(tile.imgIcon->sprite, themes->GetTileConfigFromTheme(c.value - 1)->icon) << c.value;
            EXPECT_FALSE(shown(tile.imgStar.Get())) << c.value;
        }
        EXPECT_FALSE(shown(tile.imgBlack.Get()));
    }
    // An emptied cell keeps its last picture but hides it.
    const std::string last = tile.imgIcon->sprite;
    board->ResetTile(0, 0);
    tile.Setup(0);
    EXPECT_EQ(tile.imgIcon->sprite, last);
    EXPECT_FALSE(TileShown(0, 0));
}

TEST_F(BoardScene, DropCompletingAGroupOfThreeReleasesItAndScores) {
    Build();
    board->CreateTile(3, 0, 2, 0, 0);
    board->CreateTile(3, 1, 2, 0, 0);
    board->CreateTile(2, 3, 2, 0, 0);  // diagonal to the drop: never joins
    board->CreateTile(0, 1, 1, 0, 0);
    SetTray({MakeIntGrid({{2}}), MakeIntGrid({{1}}), MakeIntGrid({{3}})});

    DragTo(Slot(0), 3, 2);
    const IntGrid& cells = board->HoldersDataInt();
    EXPECT_EQ(cells.Get(3, 0), 0);
    EXPECT_EQ(cells.Get(3, 1), 0);
    EXPECT_EQ(cells.Get(3, 2), 0);
    EXPECT_EQ(cells.Get(2, 3), 2);
    EXPECT_FALSE(TileShown(3, 0));
    EXPECT_FALSE(TileShown(3, 2));
    EXPECT_TRUE(TileShown(2, 3));
    ASSERT_EQ(board->matches.size(), 1u);
    EXPECT_EQ(board->matches[0].count, 3);
    EXPECT_EQ(board->matches[0].value, 2);
    EXPECT_EQ(board->matches[0].pos, board->HolderComPos(3, 1));  // centre of the group
    EXPECT_EQ(score->Score(), 1 + 3);
    EXPECT_FALSE(Slot(0).IsActive());
    EXPECT_EQ(LitCount(), 0);
    EXPECT_FALSE(state->IsDrag());

    // A group of two stays.
    DragTo(Slot(1), 0, 0);
    EXPECT_EQ(cells.Get(0, 0), 1);
    EXPECT_EQ(cells.Get(0, 1), 1);
    EXPECT_TRUE(TileShown(0, 0));
    EXPECT_TRUE(board->matches.empty());
}

// The drag check and the fit test read the board's bitboard: every way the grid changes must
// carry over to it, or a piece would be lit or refused on a stale board.
// A board whose shape leaves positions out keeps them out through a restart: a piece can never
// be placed on a position that is not a cell.
TEST_F(BoardScene, ARestartKeepsTheBoardsShape) {
    tuneBoard = [](BoardContent& c) {
        c.tileData.rows[0].cols[0] = false;
        c.tileData.rows[7].cols[7] = false;
    };
    Build();
    ASSERT_EQ(board->HoldersDataInt().Get(0, 0), -1);
    board->CreateTile(3, 3, 2, 0, 0);
    board->RestartGame();
    EXPECT_EQ(board->HoldersDataInt().Get(0, 0), -1);
    EXPECT_EQ(board->HoldersDataInt().Get(7, 7), -1);
    EXPECT_EQ(board->HoldersDataInt().Get(3, 3), 0) << "the cells are emptied";
    EXPECT_FALSE(PieceFitsAt(board->HoldersDataInt(), MakeIntGrid({{1}}), 0, 0));
    EXPECT_FALSE(BoardBits::From(board->HoldersDataInt()).open & 1) << "the bitboard sees the hole too";
}

TEST_F(BoardScene, BitboardFollowsEveryChangeOfTheGrid) {
    Build();
    auto inStep = [&](const char* after) {
        const BoardBits fresh = BoardBits::From(board->HoldersDataInt());
        EXPECT_TRUE(board->HoldersBits().usable) << after;
        EXPECT_EQ(board->HoldersBits().open, fresh.open) << after;
    };
    inStep("building");
    board->CreateTile(3, 0, 2, 0, 0);
    board->CreateTile(3, 1, 2, 0, 0);
    board->CreateTile(5, 5, -2, 0, 0);
    inStep("tiles made");
    SetTray({MakeIntGrid({{2}}), MakeIntGrid({{1, 1}}), MakeIntGrid({{3}})});
    DragTo(Slot(0), 3, 2);
    ASSERT_EQ(board->HoldersDataInt().Get(3, 0), 0) << "the drop released its group";
    inStep("a drop with a release");
    DragTo(Slot(1), 0, 0);
    inStep("a drop without one");
    board->ResetTile(0, 0);
    inStep("a tile reset");
    board->RestartGame();
    inStep("a restart");
}

TEST_F(BoardScene, DropJoiningTwoGroupsReleasesBothWithStaggeredOrder) {
    Build();
    // Kind 1 to the left of (4, 3), kind 2 below (4, 4): a horizontal pair completes both.
    board->CreateTile(4, 1, 1, 0, 0);
    board->CreateTile(4, 2, 1, 0, 0);
    board->CreateTile(5, 4, 2, 0, 0);
    board->CreateTile(6, 4, 2, 0, 0);
    SetTray({MakeIntGrid({{1, 2}}), MakeIntGrid({{3}}), MakeIntGrid({{3}})});

    DragTo(Slot(0), 4, 3);
    ASSERT_EQ(board->matches.size(), 2u);
    EXPECT_EQ(board->matches[0].value, 1);
    EXPECT_EQ(board->matches[1].value, 2);
    for (int c = 1; c <= 4; ++c) EXPECT_EQ(board->HoldersDataInt().Get(4, c), 0);
    EXPECT_EQ(board->HoldersDataInt().Get(6, 4), 0);
    // The second group's tiles are released countEffect later in order than the first's.
    EXPECT_FLOAT_EQ(board->holdersDataCom.At(4, 4)->Tile()->multiplierEffect, 0.3f);
    EXPECT_EQ(score->Score(), 1 + 6);
}

TEST_F(BoardScene, MatchHitsEachTouchingObstacleOnceAndBreaksTheLastHealthPoint) {
    Build();
    board->CreateTile(4, 0, 1, 0, 0);
    board->CreateTile(4, 1, 1, 0, 0);
    board->CreateTile(5, 1, -2, 0, 0);  // touches (4, 1) only
    board->CreateTile(5, 2, -2, 0, 0);  // touches (4, 2) only
    board->CreateTile(3, 0, -1, 0, 0);  // last health point
    SetTray({MakeIntGrid({{1}}), MakeIntGrid({{3}}), MakeIntGrid({{3}})});
    ASSERT_EQ(board->holdersDataCom.At(5, 1)->Tile()->starCount, 2);

    DragTo(Slot(0), 4, 2);
    const IntGrid& cells = board->HoldersDataInt();
    EXPECT_EQ(cells.Get(5, 1), -1);
    EXPECT_EQ(cells.Get(5, 2), -1);
    EXPECT_EQ(cells.Get(3, 0), 0);
    EXPECT_TRUE(TileShown(5, 1));
    EXPECT_FALSE(TileShown(3, 0));
    // The obstacle's picture follows its value at the end of the drag.
    EXPECT_EQ(board->holdersDataCom.At(5, 1)->Tile()->Value(), -1);
    EXPECT_EQ(score->Score(), 1 + 3 + 3);
}

TEST_F(BoardScene, BrokenObstacleSendsItsStarsAndEveryReleaseReachesTheShownScore) {
    Build();
    BuildEffects();
    board->CreateTile(5, 2, -2, 0, 0);  // two stars, under (4, 2)
    for (int hit = 1; hit <= 2; ++hit) {
        board->CreateTile(4, 0, 1, 0, 0);
        board->CreateTile(4, 1, 1, 0, 0);
        SetTray({MakeIntGrid({{1}}), MakeIntGrid({{3}}), MakeIntGrid({{3}})});
        DragTo(Slot(0), 4, 2);
        ASSERT_EQ(board->HoldersDataInt().Get(5, 2), hit - 2) << "hit " << hit;
        Frames(240);  // the stars' flight
        EXPECT_EQ(starsArrived, hit == 2 ? 2 : 0) << "stars fly only when the obstacle breaks";
        EXPECT_EQ(score->ScoreUI(), score->Score()) << "hit " << hit;
    }
}

TEST_F(BoardScene, DraggingLightsTheTargetCellsOnlyWhereThePieceFits) {
    Build();
    board->CreateTile(0, 7, 3, 0, 0);
    SetTray({MakeIntGrid({{1, 1}, {0, 1}}), MakeIntGrid({{2}}), MakeIntGrid({{2}})});
    GroupTiles& piece = Slot(0);
    Press(piece);
    ASSERT_TRUE(state->IsDrag());

    struct Case {
        int row, col;
        bool fits;
        const char* why;
    };
    const Case cases[] = {
        {2, 2, true, "empty cells"},
        {0, 6, false, "a tile on (0, 7)"},
        {7, 3, false, "lower row below the board"},
        {-1, 3, false, "held above the board"},
        {3, 7, false, "right column outside the board"},
        {6, 0, true, "bottom-left corner"},
    };
    for (const Case& c : cases) {
        MoveTo(piece, c.row, c.col);
        EXPECT_EQ(piece.DropTarget().has_value(), c.fits) << c.why;
        EXPECT_EQ(LitCount(), c.fits ? 3 : 0) << c.why;
        if (c.fits) {
            EXPECT_TRUE(board->holdersDataCom.At(c.row, c.col)->IsLit()) << c.why;
            EXPECT_TRUE(board->holdersDataCom.At(c.row + 1, c.col + 1)->IsLit()) << c.why;
            EXPECT_FALSE(board->holdersDataCom.At(c.row + 1, c.col)->IsLit()) << c.why;
        }
    }

    // Released where it does not fit: back to the tray, nothing placed.
    MoveTo(piece, 0, 6);
    Release();
    EXPECT_TRUE(piece.IsActive());
    EXPECT_EQ(piece.parentGroup->transform()->LocalPosition(), piece.localResetPos);
    EXPECT_FLOAT_EQ(piece.contentGroup->transform()->localScale.x, piece.scaleOff);
    EXPECT_EQ(LitCount(), 0);
    EXPECT_EQ(board->HoldersDataInt().Get(0, 6), 0);
    EXPECT_FALSE(state->IsDrag());
}

TEST_F(BoardScene, PauseDuringADragEndsItWithoutPlacing) {
    Build();
    SetTray({MakeIntGrid({{1}}), MakeIntGrid({{2}}), MakeIntGrid({{3}})});
    GroupTiles& piece = Slot(0);
    Press(piece);
    MoveTo(piece, 4, 4);
    ASSERT_EQ(piece.DropTarget(), (Cell{4, 4}));
    backend.InjectPause();
    Frames(1);
    backend.InjectResume();
    Frames(1);
    EXPECT_EQ(board->HoldersDataInt().Get(4, 4), 0);
    EXPECT_TRUE(piece.IsActive());
    EXPECT_EQ(piece.parentGroup->transform()->LocalPosition(), piece.localResetPos);
    EXPECT_FALSE(state->IsDrag());
    // The finger lifting afterwards changes nothing.
    Release();
    EXPECT_EQ(board->HoldersDataInt().Get(4, 4), 0);
    // Nor does a new lift let go where it was lifted: the cut drag's target is forgotten.
    Press(piece);
    EXPECT_FALSE(piece.DropTarget());
    Release();
    EXPECT_EQ(board->HoldersDataInt().Get(4, 4), 0);
    EXPECT_TRUE(piece.IsActive());
}

TEST_F(BoardScene, SecondFingerCannotLiftAnotherPieceDuringADrag) {
    Build();
    SetTray({MakeIntGrid({{1}}), MakeIntGrid({{2}}), MakeIntGrid({{3}})});
    Press(Slot(0));
    const E::Vector3 other = Slot(1).parentGroup->transform()->Position();
    const E::Vector2 s = ToScreen({other.x, other.y});
    backend.InjectPointerDown(s.x, s.y, 1);
    Frames(1);
    EXPECT_TRUE(Slot(0).isDragged);
    EXPECT_FALSE(Slot(1).isDragged);
    backend.InjectPointerUp(s.x, s.y, 1);
    Frames(1);
    EXPECT_TRUE(state->IsDrag()) << "the second finger's release must not end the first drag";

    // A second finger on the lifted piece itself neither moves it nor ends its drag.
    const E::Vector3 lifted = Slot(0).parentGroup->transform()->Position();
    const E::Vector2 on = ToScreen({lifted.x, lifted.y});
    backend.InjectPointerDown(on.x, on.y, 1);
    Frames(1);
    for (int step = 1; step <= 3; ++step) {
        backend.InjectPointerMove(on.x + 40.0f * step, on.y, 1);
        Frames(1);
    }
    EXPECT_EQ(Slot(0).parentGroup->transform()->Position(), lifted);
    backend.InjectPointerUp(on.x + 120.0f, on.y, 1);
    Frames(1);
    EXPECT_TRUE(Slot(0).isDragged);
    EXPECT_TRUE(state->IsDrag());
}

}  // namespace
}  // namespace CoreTests
