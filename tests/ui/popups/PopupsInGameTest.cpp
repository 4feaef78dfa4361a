// The popups on the real game scene: their calls reach the controller, the score manager and
// the profile (no recorder in between).
#include "data/RowInt.h"
#include "session/SessionSceneFixture.h"
#include "ui/popups/PopupViews.h"

namespace SessionTests {
namespace {

// Plays whole flows through the popups by dragging tiles and tapping buttons, then reads the
// results from the game's own state, score and profile. Each tap on a popup follows a wait that
// lets the popup finish opening, and checks made right after a tap cover what must happen before
// the closing animation ends. The helpers look popups up by kind, so a popup must have been
// created before its buttons can be found.
class PopupsInGame : public SessionScene {
protected:
    E::GameObject* Ui() { return popups->gameObject()->parent(); }
    E::GameObject* In(PUType type, const std::string& path) {
        PopupBase* p = popups->GetCreated(type);
        E::GameObject* g = p ? p->gameObject()->Find(path) : nullptr;
        if (!g) ADD_FAILURE() << "no " << path << " in " << PUTypeName(type);
        return g;
    }
    std::vector<PUType> Open() const {
        std::vector<PUType> v;
        for (const auto& p : popups->activePUs)
            if (p) v.push_back(p->Id());
        return v;
    }
};

TEST_F(PopupsInGame, RestartFromTheSettingsStartsAFreshGame) {
    Build();
    DragTo(Slot(0), 0, 0);
    // Without a move and some score on record, the zeros checked at the end would prove nothing.
    ASSERT_EQ(state->moveCount, 1);
    ASSERT_GT(score->Score(), 0);
    // Takes the manager's own host, so the button and the popups act on the same game.
    E::GameObject* pause = BuildPauseButton(Ui(), popups->SharedHost());
    Frames(1);

    Click(pause);
    ASSERT_EQ(Open(), std::vector<PUType>{PUType::MENU});
    Seconds(0.4f);
    Click(In(PUType::MENU, "Content/BtnSettings"));
    // The settings replace the menu instead of stacking on it.
    ASSERT_EQ(Open(), std::vector<PUType>{PUType::PAUSE_MENU});
    Seconds(0.4f);
    Click(In(PUType::PAUSE_MENU, "Content/BtnReset"));
    Seconds(1);
    EXPECT_TRUE(Open().empty());
    EXPECT_EQ(state->moveCount, 0);
    EXPECT_EQ(score->Score(), 0);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Slot(i).IsActive()) << "slot " << i;
}

// A board where only (0, 0) is empty and no kinds touch their like, with a single in the tray:
// the next move ends the game.
void StoreLastMove(SaveGameModel& m) {
    IntGrid grid(8, 8, 0);
    // A checkerboard: (0, 1) has an odd sum and gets 2, (1, 1) an even one and gets 1, so side
    // neighbours always differ.
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) grid.Set(r, c, (r + c) % 2 == 0 ? 1 : 2);
    grid.Set(0, 0, 0);
    m.isSave = true;
    m.holderArr = RowInt::Serialize(grid);
    // Only the first group, a single 3, fits the one gap. The other two need two cells each, so no
    // move remains once it is placed.
    m.listGroup = GroupsSerialize{std::vector<GroupSerialize>{
        {RowInt::Serialize(MakeIntGrid({{3}})), 0},
        {RowInt::Serialize(MakeIntGrid({{3, 3}})), 0},
        {RowInt::Serialize(MakeIntGrid({{4}, {4}})), 0},
    }};
    m.score = 40;
}

TEST_F(PopupsInGame, GameOverChainGrantsTheNewBestRewardAndStartsTheNextGame) {
    // Stored before Build, so that the scene starts from this save.
    StoreLastMove(saved->DataModel());
    Build();
    const int rotationsBefore = profile->DataModel().rotateItem;
    DragTo(Slot(0), 0, 0);
    ASSERT_TRUE(state->IsGameOver());
    const int finalScore = score->Score();
    ASSERT_EQ(score->HighScore(), finalScore) << "the first game's score is the best";

    Seconds(2.6f);
    ASSERT_EQ(Open(), std::vector<PUType>{PUType::GAME_OVER});
    PopupBase* over = popups->GetCreated(PUType::GAME_OVER);
    EXPECT_EQ(over->gameObject()->Find("Content/TxtScore")->GetComponent<E::Text>()->text, std::to_string(finalScore));
    EXPECT_TRUE(over->gameObject()->Find("Content/Trophy")->activeInHierarchy());

    Seconds(0.4f);
    ASSERT_EQ(Open(), (std::vector<PUType>{PUType::GAME_OVER, PUType::NEW_BEST}));
    // The reward is paid when the popup opens, so the later check for the same total catches a
    // claim that pays a second time.
    EXPECT_EQ(profile->DataModel().rotateItem, rotationsBefore + 100) << "granted on opening";
    Seconds(2);
    Click(In(PUType::NEW_BEST, "Content/BtnClaim"));
    Seconds(1);
    ASSERT_EQ(Open(), std::vector<PUType>{PUType::GAME_OVER});
    EXPECT_EQ(profile->DataModel().rotateItem, rotationsBefore + 100) << "a normal claim adds nothing more";

    Click(In(PUType::GAME_OVER, "Content/BtnContinue"));
    // Checked before any further wait, while the popup is still closing.
    EXPECT_FALSE(state->IsGameOver()) << "the next game starts under the closing popup";
    Seconds(1);
    EXPECT_TRUE(Open().empty());
    EXPECT_EQ(score->Score(), 0);
    EXPECT_EQ(state->moveCount, 0);
}

}  // namespace
}  // namespace SessionTests
