// The tutorial through the simulator: where each stored checkpoint resumes, a new player's whole
// tutorial played with quits inside the phases, and the obstacle lesson of a match whose first
// set already holds the obstacle.
#include <array>
#include <fstream>
#include <optional>

#include "TutorialPlayer.h"
#include "platform/engine/Settings.h"
#include "platform/engine/Text.h"
#include "core/SingleTile.h"
#include "game/ObjectPaths.h"
#include "session/ScoreManager.h"
#include "session/StarBoxManager.h"
#include "tutorial/TutorialInGame.h"
#include "tutorial/TutorialOverlay.h"

namespace SimTests {
namespace {

using Brackle::Quillory::Main::TutorialInGame;

TEST(SimTutorial, EachStoredCheckpointResumesItsPhase) {
    struct Case {
        int stored;
        int step;
        bool active, customMatch;
        const char* condition;
        int highScore;  // the best is held at 50 before phase 10
    };
    for (const Case& c : {Case{0, 1, true, true, "NONE", 50}, Case{5, 5, false, false, "NONE", 50},
                          Case{10, 11, true, true, "PUT_ON_BOARD", 120}, Case{14, 15, true, false, "OPEN_NEWBEST", 120},
                          Case{17, 18, true, true, "ROTATE", 120}, Case{24, 25, true, false, "GENERATE_OBSTACLE", 120},
                          Case{31, 31, false, false, "NONE", 120}}) {
        // A player with a best of 120 already.
        const std::string dir = ScratchDir("_" + std::to_string(c.stored));
        std::ofstream(dir + "/" + Brackle::Engine::PlayerPrefs::FILE_NAME) << R"({"HighScore": 120})";
        TutorialRun run(dir, c.stored);
        const json s = run.sim->State();
        const json& t = s.at("tutorial");
        EXPECT_EQ(t.at("step"), c.step) << c.stored;
        EXPECT_EQ(t.at("active"), c.active) << c.stored;
        EXPECT_EQ(t.at("customMatch"), c.customMatch) << c.stored;
        EXPECT_EQ(t.at("condition"), c.condition) << c.stored;
        EXPECT_EQ(s.at("highScore"), c.highScore) << c.stored;
        // A scripted match starts with the script's pieces and no others.
        if (c.stored == 0) {
            EXPECT_EQ(s.at("tray")[1].at("cells"), json::array({json::array({3})}));
        }
    }
}

TEST(SimTutorial, ANewPlayerPlaysTheWholeTutorialAndResumesInsideEachPhase) {
    // A player who had played before takes the tutorial again: the lessons measure against 50
    // and their own best comes back at the end.
    const std::string dir = ScratchDir();
    std::ofstream(dir + "/" + Brackle::Engine::PlayerPrefs::FILE_NAME) << R"({"HighScore": 500})";
    TutorialRun run(dir, 0);
    EXPECT_EQ(run.sim->State().at("highScore"), 50);
    EXPECT_EQ(run.StoredStep(), 0);
    PlayPhase0(run, true);
    EXPECT_EQ(run.StoredStep(), 0);
    PlayPhase10(run, true);
    PlayPhase14(run);
    PlayPhase17(run, true);
    PlayPhase24(run);
    EXPECT_EQ(run.sim->State().at("highScore"), 500);
    EXPECT_TRUE(run.Drop(2, 0, 0)) << "the piece left in the tray is ordinary play";
}

// The first new best made by the move that ends the game: its popup opens once (the lesson's),
// the game-over chain restarts the game without opening it again, and the rotation lesson is
// laid on that next game, not wiped by it.
TEST(SimTutorial, AFirstBestThatEndsTheGameStillStartsTheRotationLessonOnItsPieces) {
    TutorialRun run(ScratchDir(), 14);
    ASSERT_EQ(run.Step(), 15);
    const int matchesBefore = StoredProfile(run.dir)->matchCount;
    // Only the single tile fits; once it is down the game is over, one point past the best.
    run.sim->Ok({{"cmd", "setup"}, {"board", NoMatchBoard({{7, 7}})},
                 {"tray", {Grid{{(7 + 14) % 4 + 1}}, Grid{{1}, {2}}, Grid{{3, 4}}}}, {"score", 50}});
    ASSERT_TRUE(run.Drop(0, 7, 7));
    run.sim->Ok({{"cmd", "until"}, {"popup", "NEW_BEST"}, {"timeout", 10}});
    for (int i = 0; i < 20 && run.Step() == 16; ++i) {
        run.Advance(0.5);
        run.sim->Send({{"cmd", "click"}, {"object", "NewbestPU/BtnTut"}});
    }
    ASSERT_EQ(run.Step(), 17);
    const int rotationsAfterBest = run.sim->State().at("rotateItems").get<int>();
    // Then the game-over chain, closed by the back key: the best was celebrated already.
    run.sim->Ok({{"cmd", "until"}, {"popup", "GAME_OVER"}, {"timeout", 10}});
    bool newBestAgain = false;
    for (int i = 0; i < 8 && !run.sim->State().at("popups").empty(); ++i) {
        run.Advance(1.5);
        newBestAgain = newBestAgain || HasPopup(run.sim->State(), "NEW_BEST");
        run.sim->Ok({{"cmd", "back"}});
    }
    ASSERT_TRUE(run.sim->State().at("popups").empty());
    EXPECT_FALSE(newBestAgain) << "the new-best popup opened a second time";
    EXPECT_EQ(run.sim->State().at("rotateItems"), rotationsAfterBest) << "its reward was granted twice";
    run.WaitStep(18, 5);
    EXPECT_EQ(StoredProfile(run.dir)->matchCount, matchesBefore + 1) << "the lesson's end and the game over are one end";
    run.Advance(6);
    const json s = run.sim->State();
    EXPECT_EQ(s.at("tutorial").at("text"), "Tap here to rotate the block");
    for (int slot = 0; slot < 3; ++slot) EXPECT_TRUE(s.at("tray")[slot].at("active").get<bool>()) << slot;
    EXPECT_EQ(s.at("tray")[1].at("cells"), json::parse("[[4,1],[5,2]]"));
    EXPECT_EQ(s.at("board")[4][4], 5) << "the lesson's board is laid";
    EXPECT_TRUE(run.sim->Ok({{"cmd", "rotate"}, {"slot", 1}}).at("rotated").get<bool>());
    EXPECT_EQ(run.Step(), 19);
}

// The first-best lesson measures against the tutorial's 50: a relaunch on a saved game of exactly
// 50 has not beaten it, one of 51 has.
TEST(SimTutorial, ARelaunchOnASavedGameAtTheForcedBestIsNoNewBest) {
    for (const auto& [score, newBest] : {std::pair{50, false}, std::pair{51, true}}) {
        SCOPED_TRACE(score);
        const std::string dir = ScratchDir("_" + std::to_string(score));
        std::ofstream(dir + "/" + Brackle::Engine::PlayerPrefs::FILE_NAME) << R"({"HighScore": 50})";
        TutorialRun run(dir, 14);
        ASSERT_EQ(run.Step(), 15);
        run.sim->Ok({{"cmd", "setup"}, {"score", score}});
        run.Relaunch();
        run.Advance(2);
        const json s = run.sim->State();
        EXPECT_EQ(HasPopup(s, "NEW_BEST"), newBest) << s.at("popups").dump();
        EXPECT_EQ(s.at("tutorial").at("step"), newBest ? 16 : 15);
        EXPECT_EQ(s.at("score"), score);
    }
}

// A button is listed among the objects only once it takes clicks: the first click on a listed
// button answers, for the guide popup's button as for the first-best popup's.
TEST(SimTutorial, AListedButtonAnswersTheFirstClick) {
    const auto firstListed = [](TutorialRun& run, const std::string& popup, const std::string& button) {
        for (int i = 0; i < 60; ++i) {
            const json objects = run.sim->Ok({{"cmd", "objects"}}).at("objects");
            for (const json& p : objects) {
                const std::string path = p.get<std::string>();
                if (path.find(popup + "/") != std::string::npos && path.ends_with("/" + button)) return path;
            }
            run.Advance(0.1);
        }
        return std::string();
    };
    {
        TutorialRun run(ScratchDir("_guide"));
        run.sim->Ok({{"cmd", "until"}, {"popup", "GUIDE_MENU"}, {"timeout", 5}});
        const std::string close = firstListed(run, "GuidePopup", "BtnClose");
        ASSERT_FALSE(close.empty());
        run.sim->Ok({{"cmd", "click"}, {"object", close}});
        run.Advance(1);
        EXPECT_FALSE(HasPopup(run.sim->State(), "GUIDE_MENU")) << "a listed button that did not answer";
    }
    {
        const std::string dir = ScratchDir("_best");
        std::ofstream(dir + "/" + Brackle::Engine::PlayerPrefs::FILE_NAME) << R"({"HighScore": 50})";
        TutorialRun run(dir, 14);
        run.sim->Ok({{"cmd", "setup"}, {"score", 51}});
        run.Relaunch();
        run.sim->Ok({{"cmd", "until"}, {"popup", "NEW_BEST"}, {"timeout", 5}});
        const std::string tut = firstListed(run, "NewbestPU", "BtnTut");
        ASSERT_FALSE(tut.empty());
        run.sim->Ok({{"cmd", "click"}, {"object", tut}});
        run.Advance(1);
        EXPECT_GE(run.Step(), 17) << "a listed button that did not answer";
    }
}

// The high-score lesson's text points at the best without hiding the current score below it.
TEST(SimTutorial, TheHighScoreTextLeavesTheCurrentScoreInSight) {
    TutorialRun run(ScratchDir(), 17);
    run.Advance(5);
    for (int turn = 0; turn < 3; ++turn) run.sim->Ok({{"cmd", "rotate"}, {"slot", 1}});
    run.WaitStep(22, 2);
    run.Advance(1);
    ASSERT_TRUE(run.Drop(1, 2, 3));
    run.Advance(2.5);
    ASSERT_EQ(run.Tut().at("text"), "Try to beat your own highest score");
    using namespace Brackle::Engine;
    const auto rect = [](const GameObject& g) {
        Vector3 c[4];
        g.transform()->GetWorldCorners(c);
        return std::array<float, 4>{c[0].x, c[0].y, c[2].x, c[2].y};
    };
    const auto box = rect(*Brackle::Quillory::Main::TutorialInGame::Instance().Overlay()->views.rectContext->gameObject());
    const auto score = rect(*Brackle::Quillory::Main::ScoreManager::Instance().txtScore->gameObject());
    const bool overlap = box[0] < score[2] && score[0] < box[2] && box[1] < score[3] && score[1] < box[3];
    EXPECT_FALSE(overlap) << "box y " << box[1] << ".." << box[3] << ", score y " << score[1] << ".." << score[3];
}

TEST(SimTutorial, AFirstSetHoldingTheObstacleStartsTheObstacleLessonAtOnce) {
    const auto started = RunIntoTheObstacleLesson(ScratchDir());
    TutorialRun& run = *started;
    const json s = run.sim->State();
    EXPECT_EQ(s.at("tutorial").at("step"), 27);
    EXPECT_EQ(s.at("tutorial").at("condition"), "BTN_TUT_CLICK");
    EXPECT_EQ(s.at("tray")[0].at("cells"), json::parse("[[8],[8]]"));
    run.Advance(2.3);
    run.TapTutorialButton();
    EXPECT_EQ(run.Step(), 28);
}

// The obstacle and the star box stand above the lesson's tap-to-continue button; a tap on
// them continues the lesson like one on the button.
TEST(SimTutorial, ATapOnTheRaisedObstacleOrStarBoxContinuesTheLesson) {
    using namespace Brackle::Quillory::Main;
    const auto started = RunIntoTheObstacleLesson(ScratchDir());
    TutorialRun& run = *started;
    ASSERT_EQ(run.Step(), 27);
    const auto tapRaised = [&](Brackle::Engine::GameObject* raised) {
        ASSERT_NE(raised, nullptr);
        ASSERT_TRUE(TutorialInGame::Instance().Overlay()->IsRaised(raised));
        // A press and release on the spot: tiles of a piece share their names, so no path.
        const auto at = ScreenCentre(*raised);
        run.sim->Ok({{"cmd", "drag"}, {"from", {at.x, at.y}}, {"to", {at.x, at.y}}});
        run.Advance(0.1);
    };

    run.Advance(2.3 + 2.1);
    ASSERT_EQ(run.Tut().at("text"), "Obstacles take up space. Match near the obstacle to destroy it!");
    Brackle::Engine::GameObject* obstacle = nullptr;
    for (SingleTile* tile : Brackle::Engine::FindObjectsOfType<SingleTile>())
        if (TutorialInGame::Instance().Overlay()->IsRaised(tile->gameObject())) obstacle = tile->gameObject();
    tapRaised(obstacle);
    EXPECT_EQ(run.Step(), 28) << "a tap on the obstacle";
    if (run.Step() == 27) run.TapTutorialButton();  // so the star box is tried too

    run.Advance(1);
    ASSERT_TRUE(run.Drop(0, 0, 0));
    run.Advance(1);
    ASSERT_TRUE(run.Drop(1, 0, 1));
    ASSERT_EQ(run.Step(), 30);
    run.Advance(2 + 2.1);
    ASSERT_EQ(run.Tut().at("text"), "Destroy obstacles to earn stars and reward boxes");
    tapRaised(StarBoxManager::Instance().gameObject());
    EXPECT_EQ(run.Step(), 31) << "a tap on the star box";
    EXPECT_FALSE(HasPopup(run.sim->State(), "NOTI_TOAST")) << "the box's own answer is not what the lesson asks";
}

void FirstBestThenRotationLesson(bool quit);

// A quit while the first new best's popup is open: the tutorial has ended that match (the
// rotation lesson comes next), so it is counted as ended and is not brought back afterwards.
TEST(SimTutorial, AQuitOnTheFirstBestPopupEndsItsMatch) {
    for (const bool quit : {false, true}) {
        SCOPED_TRACE(quit ? "quit" : "closed");
        FirstBestThenRotationLesson(quit);
    }
}

void FirstBestThenRotationLesson(bool quit) {
    TutorialRun run(ScratchDir(quit ? "_quit" : "_closed"), 14);
    ASSERT_EQ(run.Step(), 15);
    const int matchesBefore = StoredProfile(run.dir)->matchCount;
    run.sim->Ok({{"cmd", "setup"}, {"score", 45}});
    for (int i = 0; i < 40 && run.Step() == 15; ++i) {
        const auto drop = ChooseDrop(run.sim->State(), false);
        ASSERT_TRUE(drop);
        run.Drop(drop->slot, drop->row, drop->col);
    }
    ASSERT_EQ(run.Step(), 16);
    ASSERT_TRUE(HasPopup(run.sim->State(), "NEW_BEST"));
    const json bestBoard = run.sim->State().at("board");
    const int bestScore = run.sim->State().at("score").get<int>();
    if (quit) {
        run.Relaunch();
    } else {
        run.Advance(2);
        run.ClickToClose("NEW_BEST", "NewbestPU/BtnTut");
        run.WaitStep(18, 5);
    }
    ASSERT_EQ(run.Step(), 18);
    EXPECT_EQ(StoredProfile(run.dir)->matchCount, matchesBefore + 1) << "the match the lesson ended is counted";
    PlayPhase17(run, false);
    ASSERT_EQ(run.Step(), 25);
    run.Relaunch();
    const json s = run.sim->State();
    EXPECT_EQ(s.at("tutorial").at("step"), 25);
    EXPECT_NE(s.at("board"), bestBoard) << "the first-best match came back";
    EXPECT_NE(s.at("score"), bestScore);
    EXPECT_EQ(StoredProfile(run.dir)->matchCount, matchesBefore + 1) << "and counted once";
}

}  // namespace
}  // namespace SimTests
