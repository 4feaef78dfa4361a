// The best score around the tutorial's first lessons, which measure a player against a best of
// 50: the forced best is on disk as soon as it is set, and a player who takes the tutorial again
// gets their own best back when it ends, whatever quit or kill comes in between.
// The first new best also ends its match at once, so no quit or kill brings that match back.
#include <fstream>
#include <sstream>

#include "SimFixture.h"
#include "platform/engine/Settings.h"

namespace SimTests {
namespace {

json StoredPrefs(const std::string& dir) {
    std::ifstream in(dir + "/" + Brackle::Engine::PlayerPrefs::FILE_NAME);
    std::stringstream text;
    text << in.rdbuf();
    return json::parse(text.str(), nullptr, false);
}

// The best a launch shows; the run then ends by a kill, or by a quit.
int LaunchedBest(const std::string& dir, const std::vector<std::string>& args, bool kill = true) {
    SimProcess sim(dir, 1, args, args.empty());
    sim.Ok({{"cmd", "until"}, {"scene", 1}, {"timeout", 20}});
    sim.Ok({{"cmd", "advance"}, {"seconds", 0.5}});
    const int best = sim.Ok({{"cmd", "state"}}).at("highScore").get<int>();
    if (kill) {
        sim.Kill();
    } else {
        sim.Ok({{"cmd", "quit"}});
        sim.CloseAndWait();
    }
    return best;
}

TEST(SimTutorialBest, TheForcedBestIsOnDiskBeforeAnyKill) {
    const std::string dir = ScratchDir();
    EXPECT_EQ(LaunchedBest(dir, {"--tutorial-step", "0"}), 50);
    const json prefs = StoredPrefs(dir);
    ASSERT_TRUE(prefs.is_object()) << "no settings file after a kill";
    EXPECT_EQ(prefs.value("HighScore", -1), 50);
    // Past the first lessons a relaunch measures against the same best.
    EXPECT_EQ(LaunchedBest(dir, {"--tutorial-step", "14"}), 50);
}

TEST(SimTutorialBest, TakingTheTutorialAgainKeepsTheRealBest) {
    struct Case {
        const char* name;
        int realBest;
        bool kill;        // the first lessons end by a kill (else a quit), then a relaunch there
        int expectedEnd;  // the best once the tutorial has ended
    };
    for (const Case& c : {Case{"quit", 500, false, 500}, Case{"kill", 500, true, 500}, Case{"low", 30, false, 50}}) {
        const std::string dir = ScratchDir(std::string("_") + c.name);
        std::ofstream(dir + "/" + Brackle::Engine::PlayerPrefs::FILE_NAME) << R"({"HighScore": )" << c.realBest << "}";
        EXPECT_EQ(LaunchedBest(dir, {"--tutorial-step", "0"}, c.kill), 50) << c.name << ": the lessons measure against 50";
        EXPECT_EQ(LaunchedBest(dir, {"--tutorial-step", "0"}, c.kill), 50) << c.name;
        EXPECT_EQ(LaunchedBest(dir, {"--tutorial-step", "31"}), c.expectedEnd) << c.name;
        EXPECT_EQ(StoredPrefs(dir).value("HighScore", -1), c.expectedEnd) << c.name;
        EXPECT_EQ(LaunchedBest(dir, {}), c.expectedEnd) << c.name << ": and it stays";
    }
}

// The first new best ends the tutorial's match at once: a quit or a kill while its popup is open,
// and a later launch past the rotation lesson, finds no saved game of it to bring back.
TEST(SimTutorialBest, AnEndOnTheFirstBestPopupLeavesNoSavedGameBehind) {
    for (const bool kill : {false, true}) {
        SCOPED_TRACE(kill ? "kill" : "quit");
        const std::string dir = ScratchDir(kill ? "_kill" : "_quit");
        json bestBoard;
        {
            SimProcess sim(dir, 1, {"--tutorial-step", "14"});
            sim.Ok({{"cmd", "until"}, {"scene", 1}, {"timeout", 20}});
            sim.Ok({{"cmd", "setup"}, {"score", 45}});
            for (int i = 0; i < 40 && !HasPopup(sim.Ok({{"cmd", "state"}}), "NEW_BEST"); ++i) {
                const auto drop = ChooseDrop(sim.Ok({{"cmd", "state"}}), false);
                ASSERT_TRUE(drop);
                sim.Ok(DropCommand(*drop));
            }
            ASSERT_EQ(sim.Ok({{"cmd", "state"}}).at("tutorial").at("step"), 16);
            bestBoard = sim.Ok({{"cmd", "state"}}).at("board");
            if (kill) {
                sim.Kill();
            } else {
                sim.Ok({{"cmd", "quit"}});
                sim.CloseAndWait();
            }
        }
        // Stored past the lesson: the next match is ordinary play, from a saved game if any.
        SimProcess sim(dir, 1, {"--tutorial-step", "24"});
        sim.Ok({{"cmd", "until"}, {"scene", 1}, {"timeout", 20}});
        sim.Ok({{"cmd", "advance"}, {"seconds", 0.5}});
        const json s = sim.Ok({{"cmd", "state"}});
        EXPECT_EQ(s.at("tutorial").at("step"), 25);
        EXPECT_NE(s.at("board"), bestBoard) << "the first-best match came back";
        EXPECT_EQ(s.at("score"), 0);
        sim.Ok({{"cmd", "quit"}});
        sim.CloseAndWait();
    }
}

}  // namespace
}  // namespace SimTests
