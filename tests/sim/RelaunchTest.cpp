// The simulator binary killed mid-game and started again on the same data directory.
#include "SimFixture.h"

namespace SimTests {
namespace {

// The simulator is played through one SimProcess, ended by a quit or a SIGKILL, and started again
// on the same data directory, where its state answer is compared with the one from before.
// Resumable cuts a state down to what a relaunch must bring back: board, tray with turns, score,
// move count, free rotations and best score. Members such as the popups, the shown score and the
// profile are left out, so they may differ. A last scenario runs the binary through the shell and
// looks only at its exit status.
json Resumable(const json& state) {
    json tray = json::array();
    for (const json& slot : state.at("tray"))
        tray.push_back({{"active", slot.at("active")}, {"cells", slot.at("cells")}, {"countRotate", slot.at("countRotate")}});
    return {{"board", state.at("board")}, {"tray", tray}, {"score", state.at("score")},
            {"moveCount", state.at("moveCount")}, {"rotateFree", state.at("rotateFree")},
            {"highScore", state.at("highScore")}};
}

TEST(SimRelaunch, AKilledSimulatorResumesTheGameMidWay) {
    const std::string dir = ScratchDir();
    json before;
    {
        // The inner scope ends the first process before the second one opens the same files; Kill
        // also waits for it, so the two never overlap.
        SimProcess sim(dir, 1);
        ASSERT_TRUE(sim.Running());
        sim.Ok({{"cmd", "until"}, {"scene", 1}, {"timeout", 20}});
        sim.Ok({{"cmd", "advance"}, {"seconds", 1}});
        // Four moves: one refill, then a slot emptied and one turned before the last move.
        for (int i = 0; i < 4; ++i) {
            // The state is asked for again before each move, as the last drop changed both board
            // and tray.
            const std::optional<Drop> drop = ChooseDrop(sim.Ok({{"cmd", "state"}}));
            ASSERT_TRUE(drop.has_value());
            ASSERT_TRUE(sim.Ok(DropCommand(*drop)).value("accepted", false));
        }
        json s = sim.Ok({{"cmd", "state"}});
        // Finds the last active piece with unequal row and column counts, so a turn is sure to
        // change its cells: a 1x2 pair becomes 2x1, while a single tile is passed over. It stays
        // -1 when no piece qualifies, and the turn is then skipped.
        int turnable = -1;
        for (int k = 0; k < 3; ++k) {
            const json& slot = s.at("tray")[static_cast<std::size_t>(k)];
            if (slot.at("active").get<bool>() && slot.at("cells").size() != slot.at("cells")[0].size()) turnable = k;
        }
        if (turnable >= 0) {
            EXPECT_TRUE(sim.Ok({{"cmd", "rotate"}, {"slot", turnable}}).value("rotated", false));
        }
        // Read again because the turn changed the cells, and the drop must be chosen for the new
        // shape.
        s = sim.Ok({{"cmd", "state"}});
        std::optional<Drop> drop = ChooseDrop(s);
        ASSERT_TRUE(drop.has_value());
        if (drop->slot == turnable) {
            // Keep the turned piece in the tray: drop another one.
            json others = s;
            // Only this copy is changed, to steer the choice; the simulator's tray still holds the
            // piece.
            others["tray"][static_cast<std::size_t>(turnable)]["active"] = false;
            drop = ChooseDrop(others);
            ASSERT_TRUE(drop.has_value());
        }
        ASSERT_TRUE(sim.Ok(DropCommand(*drop)).value("accepted", false));
        // No quit or further command comes between this snapshot and the kill, so the relaunch can
        // match it only if the game was stored during play.
        before = sim.Ok({{"cmd", "state"}});
        ASSERT_TRUE(before.at("save").at("isSave").get<bool>());
        sim.Kill();
    }

    SimProcess again(dir, 99);  // another seed: nothing may be dealt anew
    ASSERT_TRUE(again.Running());
    again.Ok({{"cmd", "until"}, {"scene", 1}, {"timeout", 20}});
    again.Ok({{"cmd", "advance"}, {"seconds", 1}});
    const json after = again.Ok({{"cmd", "state"}});
    EXPECT_EQ(Resumable(after), Resumable(before));

    // The resumed game plays on.
    const std::optional<Drop> drop = ChooseDrop(after);
    ASSERT_TRUE(drop.has_value());
    EXPECT_TRUE(again.Ok(DropCommand(*drop)).value("accepted", false));
    // Four moves and the last one make five before the kill, so this drop must give six; a fresh
    // game would give one.
    EXPECT_EQ(again.Ok({{"cmd", "state"}}).at("moveCount"), before.at("moveCount").get<int>() + 1);
    again.Ok({{"cmd", "quit"}});
    EXPECT_EQ(again.CloseAndWait(), 0);
}

// A new best (251 from a set-up score of 250 and the game-ending single), then the run ends
// on the game-over popup by a quit or a kill, or by a kill two moves into the next game: the
// relaunch shows the best.
TEST(SimRelaunch, TheBestScoreSurvivesAQuitOrAKillAfterIt) {
    enum class End { Quit, Kill, KillTwoMovesIntoTheNextGame };
    for (const End end : {End::Quit, End::Kill, End::KillTwoMovesIntoTheNextGame}) {
        SCOPED_TRACE(static_cast<int>(end));
        // The loop runs inside one test, so the suffix gives each ending its own directory. It is
        // made once per ending, since ScratchDir empties the directory and a second call would
        // wipe the stored best.
        const std::string dir = ScratchDir("_" + std::to_string(static_cast<int>(end)));
        {
            SimProcess sim(dir, 1);
            ASSERT_TRUE(sim.Running());
            sim.Ok({{"cmd", "until"}, {"scene", 1}, {"timeout", 20}});
            sim.Ok({{"cmd", "advance"}, {"seconds", 1}});
            // The hole at (7, 7) gets the value the pattern would hold there, (7 + 14) % 4 + 1 =
            // 2, so filling it matches no neighbour and releases nothing. The full board then has
            // no room for either pair.
            sim.Ok({{"cmd", "setup"}, {"board", NoMatchBoard({{7, 7}})},
                    {"tray", {Grid{{(7 + 14) % 4 + 1}}, Grid{{1}, {2}}, Grid{{3, 4}}}}, {"score", 250}});
            ASSERT_TRUE(sim.Ok(DropCommand({0, 7, 7})).value("accepted", false));
            sim.Ok({{"cmd", "until"}, {"popup", "GAME_OVER"}, {"timeout", 10}});
            ASSERT_EQ(sim.Ok({{"cmd", "state"}}).at("highScore"), 251);
            switch (end) {
                case End::Quit:
                    sim.Ok({{"cmd", "quit"}});
                    EXPECT_EQ(sim.CloseAndWait(), 0);
                    break;
                case End::Kill: sim.Kill(); break;
                case End::KillTwoMovesIntoTheNextGame: {
                    // The back key closes the new best's popup, then the game over.
                    for (int i = 0; i < 4 && !sim.Ok({{"cmd", "state"}}).at("popups").empty(); ++i) {
                        // The wait before the back key lets a popup finish opening, the one after
                        // it lets it close; the limit of four rounds keeps a stuck popup from
                        // looping forever.
                        sim.Ok({{"cmd", "advance"}, {"seconds", 1}});
                        sim.Ok({{"cmd", "back"}});
                        sim.Ok({{"cmd", "advance"}, {"seconds", 1}});
                    }
                    for (int move = 0; move < 2; ++move) {
                        const std::optional<Drop> drop = ChooseDrop(sim.Ok({{"cmd", "state"}}));
                        ASSERT_TRUE(drop.has_value());
                        ASSERT_TRUE(sim.Ok(DropCommand(*drop)).value("accepted", false));
                    }
                    const json next = sim.Ok({{"cmd", "state"}});
                    ASSERT_EQ(next.at("moveCount"), 2);
                    // With the running game below 251, the best shown after the relaunch cannot
                    // come from its score.
                    ASSERT_LT(next.at("score").get<int>(), 251);
                    sim.Kill();
                    break;
                }
            }
        }
        SimProcess again(dir, 2);
        ASSERT_TRUE(again.Running());
        again.Ok({{"cmd", "until"}, {"scene", 1}, {"timeout", 20}});
        again.Ok({{"cmd", "advance"}, {"seconds", 1}});
        EXPECT_EQ(again.Ok({{"cmd", "state"}}).at("highScore"), 251);
        again.Ok({{"cmd", "quit"}});
        EXPECT_EQ(again.CloseAndWait(), 0);
    }
}

TEST(SimRelaunch, CommandLineErrorsExitWithAUsageStatus) {
    const std::string binary = std::string(QUILLORY_BINARY_DIR) + "/app/quillory-sim";
    struct Case {
        std::string args;
        int status;
    };
    // A valid data directory in the later cases leaves the option after it as the only reason to
    // fail.
    const std::string dir = ScratchDir();
    for (const Case& c : {Case{"--help", 0}, Case{"", 2}, Case{"--data-dir", 2}, Case{"--data-dir " + dir + " --seed -1", 2},
                          Case{"--data-dir " + dir + " --screen 10x", 2}, Case{"--data-dir " + dir + " --dpi 0", 2},
                          Case{"--data-dir " + dir + " --time soon", 2}, Case{"--data-dir " + dir + " --bogus", 2},
                          Case{"--data-dir " + dir + " --tutorial-step 32", 2}}) {
        const std::string command = binary + " " + c.args + " </dev/null >/dev/null 2>&1";
        // Empty standard input keeps a wrongly accepted option from waiting for commands. A
        // missing binary makes the shell return 127, which matches neither expected status.
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << c.args;
        EXPECT_EQ(WEXITSTATUS(status), c.status) << c.args;
    }
}

}  // namespace
}  // namespace SimTests
