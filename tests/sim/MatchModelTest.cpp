// The match value on its own plays the same games as the running scene: from the same seed it
// deals the same trays, and the same drops and turns give the same boards, scores, streaks,
// rotations and trays, move by move, through a game over and into the next game.
#include "SimFixture.h"

#include "match/Match.h"
#include "session/MatchContent.h"

namespace SimTests {
namespace {

using namespace Brackle::Quillory::Main;


json GridJson(const IntGrid& g) {
    json rows = json::array();
    for (int r = 0; r < g.Rows(); ++r) {
        json row = json::array();
        for (int c = 0; c < g.Cols(); ++c) row.push_back(g.Get(r, c));
        rows.push_back(std::move(row));
    }
    return rows;
}

// The part of the simulator's state the match decides, as the value shows it.
json ValueState(const Match& m) {
    json tray = json::array();
    for (const TrayPiece& p : m.Tray())
        tray.push_back(json{{"active", p.active}, {"cells", p.active ? GridJson(p.cells) : json::array()},
                            {"countRotate", p.turns}});
    return json{{"board", GridJson(m.Board())},
                {"tray", std::move(tray)},
                {"score", m.Score()},
                {"highScore", m.Best()},
                {"streak", m.Streak()},
                {"matchCount", m.ReleasingMoves()},
                {"moveCount", m.Moves()},
                {"rotateFree", m.Rotations().rotateAmountFree},
                {"isGameOver", m.IsGameOver()},
                {"difficulty", json{{"type", DifficultyTypeName(m.BandType())}, {"index", m.BandIndex()}}}};
}

json SceneState(const json& state) {
    json out;
    for (const char* key : {"board", "tray", "score", "highScore", "streak", "matchCount", "moveCount", "rotateFree",
                            "isGameOver", "difficulty"})
        out[key] = state.at(key);
    return out;
}

MatchStart StartFrom(const json& state) {
    const json& profile = state.at("profile");
    MatchStart s;
    s.matchNumber = profile.at("matchCount").get<int>();
    s.prevScore = profile.at("prevScore").get<int>();
    s.best = state.at("highScore").get<int>();
    s.rotateItems = profile.at("rotateItem").get<int>();
    s.tutorialRotate = profile.at("tutorialRotate").get<int>();
    return s;
}

// Closes the game over and what sits on it (new best, star box, a forced ad), as a player
// does; the next game starts.
void CloseGameOver(InProcessSim& sim) {
    sim.Ok({{"cmd", "until"}, {"popup", "GAME_OVER"}, {"timeout", 10}});
    for (int i = 0; i < 30 && !sim.State().at("popups").empty(); ++i) {
        sim.Ok({{"cmd", "advance"}, {"seconds", 1}});
        const json objects = sim.Ok({{"cmd", "objects"}}).at("objects");
        for (const json& path : objects) {
            const std::string p = path.get<std::string>();
            if (p.ends_with("BtnContinue") || p.ends_with("BtnClaim") || p.ends_with("TapToContinue")) {
                sim.Ok({{"cmd", "click"}, {"object", p}});
                break;
            }
        }
    }
    sim.Ok({{"cmd", "advance"}, {"seconds", 1.5}});
    ASSERT_TRUE(sim.State().at("popups").empty()) << sim.State().at("popups").dump();
}

// Plays one game on both, comparing after every action; returns the moves made.
int PlayBoth(InProcessSim& sim, Match& match, bool makeMatches, int turnEvery) {
    int moves = 0;
    for (int step = 0; step < 300; ++step) {
        const json state = sim.State();
        EXPECT_EQ(SceneState(state), ValueState(match)) << "after " << moves << " moves";
        if (SceneState(state) != ValueState(match) || state.at("isGameOver").get<bool>()) break;
        if (!state.at("popups").empty()) {
            ADD_FAILURE() << "a popup in the middle of the game: " << state.at("popups").dump();
            break;
        }
        if (turnEvery > 0 && step % turnEvery == turnEvery - 1) {
            // Turn the first piece that can turn, on both.
            for (int slot = 0; slot < static_cast<int>(match.Tray().size()); ++slot) {
                const TrayPiece& p = match.Tray()[static_cast<std::size_t>(slot)];
                // A turn the player cannot pay for opens a popup; the value refuses it (see its own tests).
                if (!p.active || DecideRotateTap(p.cells.Rows(), p.cells.Cols(), p.turns,
                                                 match.Rotations().RotateAmountTotal()) != RotateTap::Turn)
                    continue;
                const json answer = sim.Send({{"cmd", "rotate"}, {"slot", slot}});
                const MatchOutcome& o = match.Rotate(slot);
                EXPECT_EQ(answer.value("rotated", false), o.accepted) << "turning slot " << slot;
                break;
            }
            continue;
        }
        const std::optional<Drop> drop = ChooseDrop(state, !makeMatches);
        if (!drop) break;
        const json answer = sim.Ok(DropCommand(*drop));
        const MatchOutcome& o = match.Drop(drop->slot, drop->row, drop->col);
        EXPECT_EQ(answer.value("accepted", false), o.accepted) << DropCommand(*drop).dump();
        if (!o.accepted) break;
        ++moves;
    }
    return moves;
}

TEST(MatchModel, TheValueAlonePlaysTheScenesGamesMoveByMove) {
    struct Case {
        std::uint64_t seed;
        bool makeMatches;
        int turnEvery;
    };
    for (const Case& c : {Case{1, true, 0}, Case{7, false, 3}, Case{42, true, 4}}) {
        SCOPED_TRACE("seed " + std::to_string(c.seed));
        InProcessSim sim(ScratchDir("_" + std::to_string(c.seed)), c.seed);
        sim.StartGame();
        const json first = sim.State();
        Match match(LoadMatchRules());
        match.Start(StartFrom(first), c.seed);
        const int moves = PlayBoth(sim, match, c.makeMatches, c.turnEvery);
        EXPECT_GT(moves, 5);
        ASSERT_TRUE(match.IsGameOver()) << "the game should run to its end";

        CloseGameOver(sim);
        const json next = sim.State();
        match.Restart(next.at("profile").at("matchCount").get<int>(), true);
        EXPECT_GT(PlayBoth(sim, match, !c.makeMatches, c.turnEvery), 5);
    }
}

}  // namespace
}  // namespace SimTests
