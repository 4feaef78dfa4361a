// The tutorial through the simulator: where each stored checkpoint resumes, a new player's whole
// tutorial played with quits inside the phases, and the obstacle lesson of a match whose first
// set already holds the obstacle.
#include <fstream>
#include <optional>

#include "TutorialPlayer.h"
#include "platform/engine/Settings.h"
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
