#pragma once
// A new player's tutorial played through the in-process simulator, phase by phase, the way a
// player taps and drops; a phase can quit inside and relaunch to show where it resumes.
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "SimFixture.h"
#include "services/InitSDKManager.h"

namespace SimTests {

// One simulator at a time on one data directory; a relaunch quits the running one first.
class TutorialRun {
public:
    explicit TutorialRun(std::string dir, std::optional<int> step = std::nullopt, std::string remote = {},
                         std::string timeZone = {})
        : dir(std::move(dir)), remote(std::move(remote)), timeZone(std::move(timeZone)) {
        Launch(step);
    }

    void Relaunch() {
        sim->Ok({{"cmd", "quit"}});
        sim.reset();
        Launch(std::nullopt);
    }

    json Tut() { return sim->State().at("tutorial"); }
    int Step() { return Tut().at("step").get<int>(); }
    void Advance(double s) { sim->Ok({{"cmd", "advance"}, {"seconds", s}}); }

    // Plays real time until the script reaches `step`.
    void WaitStep(int step, double timeout = 10) {
        for (double t = 0; t < timeout && Step() < step; t += 0.1) Advance(0.1);
        ASSERT_EQ(Step(), step);
    }
    bool Drop(int slot, int row, int col) {
        return sim->Ok(DropCommand({slot, row, col})).at("accepted").get<bool>();
    }
    // The tap-to-continue button takes taps from 2 s after it shows.
    void TapTutorialButton() {
        Advance(2.1);
        sim->Ok({{"cmd", "click"}, {"object", "Tutorial/BtnTutorial"}});
        sim->Ok({{"cmd", "advance"}, {"seconds", 0.1}});
    }
    // Clicks the popup's button until the popup has closed: it takes clicks once its reveal
    // has played.
    void ClickToClose(const std::string& kind, const std::string& path) {
        for (int i = 0; i < 40 && HasPopup(sim->State(), kind); ++i) {
            Advance(0.5);
            sim->Ok({{"cmd", "click"}, {"object", path}});
        }
        EXPECT_FALSE(HasPopup(sim->State(), kind)) << path << sim->Ok({{"cmd", "objects"}}).dump();
    }
    int StoredStep() {
        const auto p = StoredProfile(dir);
        return p ? p->tutorialStep : -1;
    }
    int AdStarts() { return Brackle::Quillory::Main::InitSDKManager::IsAlive() ? Brackle::Quillory::Main::InitSDKManager::Instance().AdSdkStartRequests() : -1; }

    const std::string dir;
    std::optional<InProcessSim> sim;

private:
    void Launch(std::optional<int> step) {
        sim.emplace(dir, 1, step, remote, timeZone);
        sim->Ok({{"cmd", "until"}, {"scene", 1}, {"timeout", 20}});
        Advance(0.2);
    }
    std::string remote, timeZone;
};

// A saved game past the obstacle-free bands whose tray holds nothing, relaunched with an
// obstacle every second set: the first set dealt, outside any placement, holds an obstacle, so
// the obstacle lesson starts at once.
inline std::unique_ptr<TutorialRun> RunIntoTheObstacleLesson(const std::string& dir) {
    const std::string remote = dir + "/remote.json";
    std::ofstream(remote) << R"({"obstacleInterval": 2})";
    std::filesystem::create_directories(dir + "/data");
    auto run = std::make_unique<TutorialRun>(dir + "/data", 24, remote);
    EXPECT_EQ(run->Step(), 25);
    run->sim->Ok({{"cmd", "setup"}, {"score", 200}, {"tray", json::array({json::array(), json::array(), json::array()})}});
    run->Relaunch();
    return run;
}

// Phase 0 from its guide popup to the tutorial-complete popup; `quitAtStep8` relaunches once in
// step 8 and expects the phase to start over.
inline void PlayPhase0(TutorialRun& run, bool quitAtStep8) {
    auto& sim = *run.sim;
    ASSERT_EQ(run.Step(), 1);
    sim.Ok({{"cmd", "until"}, {"popup", "GUIDE_MENU"}, {"timeout", 5}});
    run.Advance(1);
    run.ClickToClose("GUIDE_MENU", "GuidePopup/BtnClose");
    run.WaitStep(2);
    run.Advance(6);
    json t = run.Tut();
    EXPECT_EQ(t.at("condition"), "PUT_ON_BOARD");
    EXPECT_EQ(t.at("slot"), 1);
    EXPECT_EQ(t.at("accept"), json::parse("[[3,2]]"));
    EXPECT_EQ(sim.State().at("board")[4][5], 4) << "the scripted board is laid";

    EXPECT_FALSE(run.Drop(1, 2, 3)) << "off the accepted anchor";
    EXPECT_EQ(run.Step(), 2);
    EXPECT_TRUE(run.Drop(1, 3, 2));
    EXPECT_EQ(run.Step(), 3);
    EXPECT_EQ(sim.State().at("board")[2][2], 0) << "the column of threes is released";
    EXPECT_FALSE(run.Drop(2, 4, 6)) << "no piece can be picked up while the step winds up";

    run.WaitStep(4);
    run.Advance(3);
    EXPECT_TRUE(run.Drop(2, 4, 6));
    run.WaitStep(6);
    run.Advance(3);
    EXPECT_TRUE(run.Drop(0, 2, 3));
    run.WaitStep(8);
    run.Advance(5.5);
    if (quitAtStep8) {
        run.Relaunch();
        EXPECT_EQ(run.Step(), 1) << "a quit in step 8 starts phase 0 again";
        const json s = run.sim->State();
        for (const json& row : s.at("board"))
            for (const json& v : row) EXPECT_LE(v.get<int>(), 0) << "on a fresh board";
        return PlayPhase0(run, false);
    }
    EXPECT_TRUE(run.Drop(0, 3, 3));
    run.WaitStep(10);
    run.sim->Ok({{"cmd", "until"}, {"popup", "TUTORIAL_COMPLETE"}, {"timeout", 5}});
    run.Advance(1.5);
    run.ClickToClose("TUTORIAL_COMPLETE", "TutorialCompletePopup/BtnContinue");
    run.WaitStep(11);
}


// Phase 10: three free placements in any order; only the anchors of the lifted piece take it.
// `quitAfterFirst` relaunches after the first and expects the tutorial to start over.
inline void PlayPhase10(TutorialRun& run, bool quitAfterFirst) {
    run.Advance(4);
    EXPECT_FALSE(run.Drop(1, 0, 0));
    if (quitAfterFirst) {
        EXPECT_TRUE(run.Drop(2, 1, 6));
        EXPECT_EQ(run.Step(), 12);
        run.Relaunch();
        EXPECT_EQ(run.StoredStep(), 0) << "phase 10 writes no checkpoint";
        PlayPhase0(run, false);  // so a quit in it starts the tutorial over
        run.Advance(4);
    }
    EXPECT_TRUE(run.Drop(2, 2, 5));
    EXPECT_TRUE(run.Drop(0, 1, 0));
    EXPECT_EQ(run.AdStarts(), 0) << "no ad start before the first lessons end";
    EXPECT_TRUE(run.Drop(1, 5, 4));
    EXPECT_EQ(run.Step(), 15);
    EXPECT_EQ(run.AdStarts(), 1);
    EXPECT_EQ(run.StoredStep(), 14);
    EXPECT_EQ(run.Tut().at("customMatch"), false);
}

// Phase 14: ordinary play until the first new best (the stored best is 50).
inline void PlayPhase14(TutorialRun& run) {
    for (int i = 0; i < 80 && run.Step() == 15; ++i) {
        const auto drop = ChooseDrop(run.sim->State(), false);
        ASSERT_TRUE(drop) << "the board filled up before a new best";
        run.Drop(drop->slot, drop->row, drop->col);
    }
    ASSERT_EQ(run.Step(), 16);
    EXPECT_TRUE(HasPopup(run.sim->State(), "NEW_BEST"));
    EXPECT_EQ(run.StoredStep(), 17);
    run.Advance(2);
    run.ClickToClose("NEW_BEST", "NewbestPU/BtnTut");
    run.WaitStep(18, 5);
}

// Phase 17: three turns, then one placement that completes four groups. `quitAfterTwoTurns`
// relaunches after the second turn and expects the lesson to start over.
inline void PlayPhase17(TutorialRun& run, bool quitAfterTwoTurns) {
    run.Advance(5);
    EXPECT_FALSE(run.Drop(1, 2, 3)) << "the pieces wait while the step asks for turns";
    const char* texts[] = {"Rotate again", "Just one more time"};
    for (int turn = 0; turn < 2; ++turn) {
        EXPECT_TRUE(run.sim->Ok({{"cmd", "rotate"}, {"slot", 1}}).at("rotated").get<bool>());
        EXPECT_EQ(run.Step(), 19 + turn);
        EXPECT_EQ(run.Tut().at("text"), texts[turn]);
    }
    if (quitAfterTwoTurns) {
        run.Relaunch();
        EXPECT_EQ(run.Step(), 18) << "a quit in steps 16-23 resumes at the rotation lesson";
        run.Advance(5);
        for (int turn = 0; turn < 2; ++turn) run.sim->Ok({{"cmd", "rotate"}, {"slot", 1}});
    }
    run.sim->Ok({{"cmd", "rotate"}, {"slot", 1}});
    EXPECT_EQ(run.Step(), 21);
    run.WaitStep(22, 2);
    run.Advance(1);
    EXPECT_EQ(run.sim->State().at("tray")[1].at("cells"), json::parse("[[1,2],[4,5]]"));
    EXPECT_TRUE(run.Drop(1, 2, 3));
    EXPECT_EQ(run.Step(), 23);
    run.Advance(2.2);
    EXPECT_EQ(run.Tut().at("text"), "Try to beat your own highest score");
    run.TapTutorialButton();
    EXPECT_EQ(run.Step(), 25);
    EXPECT_EQ(run.StoredStep(), 24);
    EXPECT_EQ(run.Tut().at("condition"), "GENERATE_OBSTACLE");
}

// Phase 24: ordinary play with obstacles due (a score past the obstacle-free bands) until the
// tray is about to deal one; the lesson follows within that move, and the tutorial ends.
inline void PlayPhase24(TutorialRun& run) {
    run.sim->Ok({{"cmd", "setup"}, {"score", 200}});
    for (int i = 0; i < 60 && run.Step() == 25; ++i) {
        const auto drop = ChooseDrop(run.sim->State(), false);
        ASSERT_TRUE(drop) << "the board filled up before an obstacle was due";
        run.Drop(drop->slot, drop->row, drop->col);
    }
    ASSERT_EQ(run.Step(), 27);
    json s = run.sim->State();
    EXPECT_EQ(s.at("tray")[1].at("cells"), json::parse("[[8],[-1]]"));
    for (const auto& [r, c] : {std::pair{0, 0}, std::pair{0, 1}, std::pair{1, 0}, std::pair{1, 1}})
        EXPECT_EQ(s.at("board")[r][c], 0) << r << "," << c;
    EXPECT_EQ(s.at("tutorial").at("customMatch"), true);
    run.Advance(2.3);
    EXPECT_EQ(run.Tut().at("text"), "Obstacles take up space. Match near the obstacle to destroy it!");
    run.TapTutorialButton();
    EXPECT_EQ(run.Step(), 28);
    run.Advance(1);
    EXPECT_EQ(run.Tut().at("text"), "Put the group here");
    EXPECT_FALSE(run.Drop(0, 0, 1));
    EXPECT_TRUE(run.Drop(0, 0, 0));
    run.Advance(1);
    EXPECT_TRUE(run.Drop(1, 0, 1));
    EXPECT_EQ(run.Step(), 30);
    EXPECT_EQ(run.sim->State().at("board")[1][1], 0) << "the match next to the obstacle destroys it";
    run.Advance(2);
    EXPECT_EQ(run.Tut().at("text"), "Destroy obstacles to earn stars and reward boxes");
    run.TapTutorialButton();
    s = run.sim->State();
    EXPECT_EQ(s.at("tutorial").at("step"), 31);
    EXPECT_EQ(s.at("tutorial").at("active"), false);
    EXPECT_EQ(s.at("tutorial").at("customMatch"), false);
    EXPECT_EQ(s.at("save").at("isSave"), true);
    EXPECT_EQ(run.StoredStep(), 31);
}

}  // namespace SimTests
