// The tutorial through the simulator: where each stored checkpoint resumes, a new player's whole
// tutorial played with quits inside the phases, and the obstacle lesson of a match whose first
// set already holds the obstacle.
#include <array>
#include <fstream>
#include <optional>

#include "TutorialPlayer.h"
#include "platform/engine/Settings.h"
#include "platform/engine/Text.h"
#include "session/ScoreManager.h"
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

// The first new best made by the move that ends the game: the game-over chain restarts the game
// after the new-best popup, and the rotation lesson is laid on that next game, not wiped by it.
TEST(SimTutorial, AFirstBestThatEndsTheGameStillStartsTheRotationLessonOnItsPieces) {
    TutorialRun run(ScratchDir(), 14);
    ASSERT_EQ(run.Step(), 15);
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
    // Then the game-over chain: its popup (with its own new-best popup), closed by the back key.
    run.sim->Ok({{"cmd", "until"}, {"popup", "GAME_OVER"}, {"timeout", 10}});
    for (int i = 0; i < 8 && !run.sim->State().at("popups").empty(); ++i) {
        run.Advance(1.5);
        run.sim->Ok({{"cmd", "back"}});
    }
    ASSERT_TRUE(run.sim->State().at("popups").empty());
    run.WaitStep(18, 5);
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
    const std::string dir = ScratchDir();
    const std::string remote = dir + "/remote.json";
    std::ofstream(remote) << R"({"obstacleInterval": 2})";
    std::filesystem::create_directories(dir + "/data");
    TutorialRun run(dir + "/data", 24, remote);
    ASSERT_EQ(run.Step(), 25);
    // A saved game past the obstacle-free bands whose tray holds nothing: the relaunch deals a
    // first set, outside any placement, and with this interval that set holds an obstacle.
    run.sim->Ok({{"cmd", "setup"}, {"score", 200}, {"tray", json::array({json::array(), json::array(), json::array()})}});
    run.Relaunch();
    const json s = run.sim->State();
    EXPECT_EQ(s.at("tutorial").at("step"), 27);
    EXPECT_EQ(s.at("tutorial").at("condition"), "BTN_TUT_CLICK");
    EXPECT_EQ(s.at("tray")[0].at("cells"), json::parse("[[8],[8]]"));
    run.Advance(2.3);
    run.TapTutorialButton();
    EXPECT_EQ(run.Step(), 28);
}

}  // namespace
}  // namespace SimTests
