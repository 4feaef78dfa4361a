// Whole games and screens played through the simulator's command protocol, in-process.
#include <fstream>

#include "SimFixture.h"

namespace SimTests {
namespace {

// Drops until a popup shows; returns the drops made.
int PlayUntilAPopup(InProcessSim& sim, bool avoidMatches, int limit) {
    int drops = 0;
    for (; drops < limit; ++drops) {
        const json state = sim.State();
        if (!state.at("popups").empty()) break;
        const std::optional<Drop> drop = ChooseDrop(state, avoidMatches);
        if (!drop) break;
        const json answer = sim.Ok(DropCommand(*drop));
        EXPECT_TRUE(answer.value("accepted", false)) << DropCommand(*drop).dump();
        if (!answer.value("accepted", false)) break;
    }
    return drops;
}

TEST(SimGame, DropsAlonePlayAGameToGameOverAndClosingItStartsTheNext) {
    InProcessSim sim(ScratchDir());
    sim.StartGame();
    const json first = sim.State();
    ASSERT_EQ(first.at("scene"), 1);
    EXPECT_EQ(first.at("moveCount"), 0);
    EXPECT_EQ(first.at("profile").at("matchCount"), 1);

    const int drops = PlayUntilAPopup(sim, true, 200);
    ASSERT_LT(drops, 200) << "a player avoiding matches fills the board long before this";
    sim.Ok({{"cmd", "until"}, {"popup", "GAME_OVER"}, {"timeout", 10}});

    const json over = sim.State();
    EXPECT_TRUE(over.at("isGameOver").get<bool>());
    EXPECT_EQ(over.at("moveCount"), drops);
    // One point per piece at least; the best score follows the first game's score.
    EXPECT_GE(over.at("score").get<int>(), drops);
    EXPECT_EQ(over.at("highScore"), over.at("score"));
    EXPECT_FALSE(ChooseDrop(over).has_value()) << "the game ended while a piece still fitted";

    // The new-best popup sits on top of the game over; both go, and the next game starts.
    sim.Ok({{"cmd", "advance"}, {"seconds", 1}});
    for (int i = 0; i < 4 && !sim.State().at("popups").empty(); ++i) {
        // A popup's buttons are listed once its reveal lets them take clicks.
        json objects;
        std::string button;
        for (int wait = 0; wait < 40 && button.empty(); ++wait) {
            if (wait > 0) sim.Ok({{"cmd", "advance"}, {"seconds", 0.1}});
            objects = sim.Ok({{"cmd", "objects"}}).at("objects");
            for (const json& path : objects) {
                const std::string p = path.get<std::string>();
                if (p.ends_with("BtnContinue") || p.ends_with("BtnClaim")) button = p;
            }
        }
        ASSERT_FALSE(button.empty()) << objects.dump();
        sim.Ok({{"cmd", "click"}, {"object", button}});
        sim.Ok({{"cmd", "advance"}, {"seconds", 1.5}});
    }
    const json next = sim.State();
    EXPECT_TRUE(next.at("popups").empty()) << next.at("popups").dump();
    EXPECT_FALSE(next.at("isGameOver").get<bool>());
    EXPECT_EQ(next.at("score"), 0);
    EXPECT_EQ(next.at("moveCount"), 0);
    EXPECT_EQ(next.at("highScore"), over.at("score"));
    EXPECT_EQ(next.at("profile").at("matchCount"), 2);
    for (const auto& row : next.at("board"))
        for (const auto& v : row) EXPECT_EQ(v, 0);
    EXPECT_TRUE(ChooseDrop(next).has_value());
}

TEST(SimGame, MatchingDropsReleaseTheirGroupsAndScoreThem) {
    InProcessSim sim(ScratchDir());
    sim.StartGame();
    Grid board(8, std::vector<int>(8, 0));
    board[0][0] = board[0][1] = 1;  // a single 1 at (0, 2) completes a row of three
    board[5][5] = board[6][5] = 2;  // a single 2 at (7, 5) completes a column of three
    sim.Ok({{"cmd", "setup"}, {"board", board}, {"tray", {Grid{{1}}, Grid{{2}}, Grid{{3}}}}, {"score", 0}});

    ASSERT_TRUE(sim.Ok(DropCommand({0, 0, 2})).at("accepted").get<bool>());
    json s = sim.State();
    EXPECT_EQ(s.at("board")[0][0], 0);
    EXPECT_EQ(s.at("board")[0][2], 0);
    EXPECT_EQ(s.at("score"), 4) << "one for the piece, three released cells";
    EXPECT_EQ(s.at("moveCount"), 1);

    // The second releasing move in a row counts its cells times the streak.
    ASSERT_TRUE(sim.Ok(DropCommand({1, 7, 5})).at("accepted").get<bool>());
    s = sim.State();
    EXPECT_EQ(s.at("board")[5][5], 0);
    EXPECT_GT(s.at("score").get<int>(), 8);
    EXPECT_GE(s.at("streak").get<int>(), 1);
    // The released glimmets fly to the score; the shown score catches up.
    sim.Ok({{"cmd", "advance"}, {"seconds", 4}});
    s = sim.State();
    EXPECT_EQ(s.at("scoreUI"), s.at("score"));

    // A drop outside the board is refused and the piece goes back to its slot.
    const json refused = sim.Ok(DropCommand({2, 9, 9}));
    EXPECT_FALSE(refused.at("accepted").get<bool>());
    EXPECT_TRUE(refused.at("reason").is_string());
    s = sim.State();
    EXPECT_TRUE(s.at("tray")[2].at("active").get<bool>());
    EXPECT_EQ(s.at("moveCount"), 2);
}

TEST(SimGame, ASetUpBoardWithOneHoleEndsTheGameAfterItIsFilled) {
    InProcessSim sim(ScratchDir());
    sim.StartGame();
    // Only the single tile fits; once it is down, the two pairs fit nowhere.
    const Grid board = NoMatchBoard({{7, 7}});
    sim.Ok({{"cmd", "setup"}, {"board", board}, {"tray", {Grid{{(7 + 14) % 4 + 1}}, Grid{{1}, {2}}, Grid{{3, 4}}}},
            {"score", 250}});
    json s = sim.State();
    EXPECT_EQ(s.at("score"), 250);
    EXPECT_FALSE(s.at("isGameOver").get<bool>());

    ASSERT_TRUE(sim.Ok(DropCommand({0, 7, 7})).at("accepted").get<bool>());
    sim.Ok({{"cmd", "until"}, {"popup", "OUT_OF_SPACE"}, {"timeout", 5}});
    // The out-of-space banner does not go with the back key.
    sim.Ok({{"cmd", "back"}});
    s = sim.State();
    EXPECT_TRUE(HasPopup(s, "OUT_OF_SPACE") || HasPopup(s, "GAME_OVER")) << s.at("popups").dump();
    sim.Ok({{"cmd", "until"}, {"popup", "GAME_OVER"}, {"timeout", 10}});
    s = sim.State();
    EXPECT_TRUE(s.at("isGameOver").get<bool>());
    EXPECT_EQ(s.at("score"), 251);
    EXPECT_FALSE(s.at("save").at("isSave").get<bool>()) << "a finished game is not resumed";

    // A new best: its claim popup opens over the game over. The back key closes the claim
    // popup first, then the game over, and the next game starts.
    sim.Ok({{"cmd", "until"}, {"popup", "NEW_BEST"}, {"timeout", 10}});
    sim.Ok({{"cmd", "advance"}, {"seconds", 1}});
    sim.Ok({{"cmd", "back"}});
    sim.Ok({{"cmd", "advance"}, {"seconds", 1}});
    EXPECT_EQ(sim.State().at("popups"), json::array({"GAME_OVER"}));
    sim.Ok({{"cmd", "back"}});
    sim.Ok({{"cmd", "advance"}, {"seconds", 1.5}});
    s = sim.State();
    EXPECT_TRUE(s.at("popups").empty()) << s.at("popups").dump();
    EXPECT_EQ(s.at("score"), 0);
    EXPECT_EQ(s.at("highScore"), 251);
}

TEST(SimGame, PauseCountsThePlayTimeButNotThePause) {
    InProcessSim sim(ScratchDir());
    sim.StartGame();
    sim.Ok({{"cmd", "advance"}, {"seconds", 10}});
    sim.Ok({{"cmd", "pause"}, {"seconds", 100}});
    const int afterFirst = sim.State().at("profile").at("playTimeThisMatch").get<int>();
    EXPECT_GE(afterFirst, 10);
    EXPECT_LE(afterFirst, 12);

    sim.Ok({{"cmd", "advance"}, {"seconds", 5}});
    sim.Ok({{"cmd", "pause"}, {"seconds", 3600}});
    const json s = sim.State();
    EXPECT_GE(s.at("profile").at("playTimeThisMatch").get<int>(), afterFirst + 5);
    EXPECT_LE(s.at("profile").at("playTimeThisMatch").get<int>(), afterFirst + 6);
    // No ad is there to show after the long pause: the game simply goes on.
    EXPECT_TRUE(s.at("popups").empty()) << s.at("popups").dump();
    const std::optional<Drop> drop = ChooseDrop(s);
    ASSERT_TRUE(drop.has_value());
    EXPECT_TRUE(sim.Ok(DropCommand(*drop)).at("accepted").get<bool>());
}

// On a phone a quit comes after the pause, so what the pause writes is not lost to a quit: the
// last stretch's play time and the session's ad counts.
TEST(SimGame, AQuitPassesThroughThePauseSoThePlayTimeAndTheAdCountsAreKept) {
    const std::string dir = ScratchDir();
    const auto adChecks = [&] {
        std::ifstream in(dir + "/analytics.jsonl");
        int n = 0;
        for (std::string line; std::getline(in, line);) n += line.find("\"AdsCheck\"") != std::string::npos;
        return n;
    };
    {
        InProcessSim sim(dir);
        sim.StartGame();
        sim.Ok({{"cmd", "advance"}, {"seconds", 21}});
        sim.Ok({{"cmd", "quit"}});
    }
    EXPECT_EQ(adChecks(), 1) << "the session's AdsCheck";
    InProcessSim again(dir);
    again.StartGame();
    const int played = again.State().at("profile").at("playTimeThisMatch").get<int>();
    EXPECT_GE(played, 21);
    EXPECT_LE(played, 24);
}

TEST(SimGame, SettingsOpenFromThePauseButtonAndTheBackKeyClosesTheTopPopup) {
    InProcessSim sim(ScratchDir());
    sim.StartGame();
    sim.Ok({{"cmd", "back"}});  // nothing open: nothing happens
    EXPECT_TRUE(sim.State().at("popups").empty());

    EXPECT_EQ(sim.Ok({{"cmd", "click"}, {"object", "PauseButton"}}).at("hit"), "Canvas/PauseButton");
    sim.Ok({{"cmd", "advance"}, {"seconds", 1}});
    EXPECT_EQ(sim.State().at("popups"), json::array({"MENU"}));
    sim.Ok({{"cmd", "click"}, {"object", "MenuPU/Content/BtnSettings"}});
    sim.Ok({{"cmd", "advance"}, {"seconds", 1}});
    EXPECT_EQ(sim.State().at("popups"), json::array({"PAUSE_MENU"}));
    const json objects = sim.Ok({{"cmd", "objects"}}).at("objects");
    // The popup covers the game: nothing under it takes a click.
    for (const json& p : objects) EXPECT_NE(p.get<std::string>().find("PausePopup"), std::string::npos) << p;

    // A popup opened from the settings stacks on them; the back key closes from the top.
    sim.Ok({{"cmd", "click"}, {"object", "PausePopup/Content/BtnGuide"}});
    sim.Ok({{"cmd", "advance"}, {"seconds", 1}});
    const json stacked = sim.State().at("popups");
    ASSERT_GE(stacked.size(), 1u);
    EXPECT_EQ(stacked.back(), "GUIDE_MENU");
    sim.Ok({{"cmd", "back"}});
    sim.Ok({{"cmd", "advance"}, {"seconds", 1}});
    json left = sim.State().at("popups");
    EXPECT_EQ(left.size(), stacked.size() - 1);
    for (std::size_t i = 0; i < 3 && !left.empty(); ++i) {
        sim.Ok({{"cmd", "back"}});
        sim.Ok({{"cmd", "advance"}, {"seconds", 1}});
        left = sim.State().at("popups");
    }
    EXPECT_TRUE(left.empty()) << left.dump();
    // The game takes input again.
    const std::optional<Drop> drop = ChooseDrop(sim.State());
    ASSERT_TRUE(drop.has_value());
    EXPECT_TRUE(sim.Ok(DropCommand(*drop)).at("accepted").get<bool>());
}

TEST(SimGame, RotatingSpendsAFreeRotationOnlyForTheFirstTurn) {
    InProcessSim sim(ScratchDir());
    sim.StartGame();
    sim.Ok({{"cmd", "setup"}, {"tray", {Grid{{1, 2}}, Grid{{3}}, Grid{{4}, {1}}}}});
    const int free = sim.State().at("rotateFree").get<int>();
    ASSERT_GT(free, 0);
    json answer = sim.Ok({{"cmd", "rotate"}, {"slot", 0}});
    EXPECT_TRUE(answer.at("rotated").get<bool>());
    EXPECT_EQ(answer.at("countRotate"), 1);
    json s = sim.State();
    EXPECT_EQ(s.at("tray")[0].at("cells"), json::parse("[[1],[2]]"));
    EXPECT_EQ(s.at("rotateFree"), free - 1);
    // Further turns of the same piece are free of charge until it is placed.
    sim.Ok({{"cmd", "rotate"}, {"slot", 0}});
    EXPECT_EQ(sim.State().at("rotateFree"), free - 1);
    // A single tile has nothing to turn.
    EXPECT_FALSE(sim.Send({{"cmd", "rotate"}, {"slot", 1}}).value("rotated", false));
}

// Every malformed or impossible command gets an answer with ok false and leaves the game alone.
TEST(SimProtocol, BadCommandsAnswerOkFalseAndTheGameGoesOn) {
    InProcessSim sim(ScratchDir());
    sim.StartGame();
    const json before = sim.State();
    const std::vector<std::string> lines = {
        "",
        "{",
        "not json",
        "[1,2,3]",
        "\"advance\"",
        "{\"cmd\":42}",
        "{\"seconds\":1}",
        "{\"cmd\":\"fly\"}",
        "{\"cmd\":\"advance\",\"seconds\":-1}",
        "{\"cmd\":\"advance\",\"seconds\":\"many\"}",
        "{\"cmd\":\"advance\",\"seconds\":1e30}",
        "{\"cmd\":\"until\",\"timeout\":1}",
        "{\"cmd\":\"until\",\"popup\":\"GAME_OVER\",\"timeout\":0.2}",
        "{\"cmd\":\"until\",\"scene\":\"one\"}",
        "{\"cmd\":\"until\",\"popup\":\"GAMEOVER\",\"timeout\":30}",
        "{\"cmd\":\"drop\",\"slot\":7,\"row\":0,\"col\":0}",
        "{\"cmd\":\"drop\",\"slot\":0.5,\"row\":0,\"col\":0}",
        "{\"cmd\":\"drop\",\"slot\":0,\"row\":0}",
        "{\"cmd\":\"drop\",\"slot\":18446744073709551615,\"row\":0,\"col\":0}",
        "{\"cmd\":\"rotate\",\"slot\":-1}",
        "{\"cmd\":\"click\"}",
        "{\"cmd\":\"click\",\"object\":\"Nowhere/Button\"}",
        "{\"cmd\":\"screenshot\"}",
        "{\"cmd\":\"screenshot\",\"path\":\"/no/such/dir/x.png\"}",
        "{\"cmd\":\"pause\",\"seconds\":-5}",
        "{\"cmd\":\"setup\",\"board\":[[1,2],[3]]}",
        "{\"cmd\":\"setup\",\"board\":[[1]]}",
        "{\"cmd\":\"setup\",\"board\":\"full\"}",
        "{\"cmd\":\"setup\",\"tray\":[[[1]],[[1]],[[1]],[[1]]]}",
        "{\"cmd\":\"setup\",\"tray\":[[[1,1,1,1,1]]]}",
        "{\"cmd\":\"setup\",\"tray\":[[[1.5]]]}",
        "{\"cmd\":\"setup\",\"score\":-3}",
        "{\"cmd\":\"setup\",\"score\":\"lots\"}",
        // Numbers no field can hold: beyond a double, beyond 64 bits, or not numbers at all.
        "{\"cmd\":\"state\",\"x\":1e400}",
        "{\"cmd\":\"advance\",\"seconds\":1e400}",
        "{\"cmd\":\"advance\",\"seconds\":-1e400}",
        "{\"cmd\":\"advance\",\"seconds\":NaN}",
        "{\"cmd\":\"advance\",\"seconds\":Infinity}",
        "{\"cmd\":\"advance\",\"seconds\":\"NaN\"}",
        "{\"cmd\":\"drop\",\"slot\":0,\"row\":18446744073709551615,\"col\":0}",
        "{\"cmd\":\"drop\",\"slot\":0,\"row\":0,\"col\":99999999999999999999}",
        "{\"cmd\":\"rotate\",\"slot\":-9223372036854775808}",
        "{\"cmd\":\"until\",\"scene\":4294967297,\"timeout\":0.1}",
        "{\"cmd\":\"until\",\"scene\":18446744073709551615,\"timeout\":0.1}",
        "{\"cmd\":\"setup\",\"tray\":[[[18446744073709551615]]]}",
        "{\"cmd\":\"setup\",\"score\":18446744073709551615}",
        std::string(100000, '['),
        "{\"cmd\":\"state\",\"x\":\"\xff\xfe\"}",
    };
    for (const std::string& line : lines) {
        const json answer = sim.SendLine(line);
        EXPECT_EQ(answer.value("ok", true), false) << line.substr(0, 80);
        EXPECT_TRUE(answer.contains("error") && answer["error"].is_string()) << line.substr(0, 80);
    }
    const json after = sim.State();
    EXPECT_EQ(after.at("board"), before.at("board"));
    EXPECT_EQ(after.at("tray"), before.at("tray"));
    EXPECT_EQ(after.at("score"), before.at("score"));
    EXPECT_EQ(sim.Ok({{"cmd", "log"}}).at("lines").is_array(), true);
}

// The binary itself: a line the parser cannot hold a number of is answered like any bad line,
// blank lines get no answer, and the simulator goes on.
TEST(SimProtocol, TheBinaryAnswersBadNumbersAndSkipsBlankLines) {
    SimProcess sim(ScratchDir(), 1);
    ASSERT_TRUE(sim.Running());
    for (const char* line : {"{\"cmd\":\"state\",\"x\":1e400}", "{\"cmd\":\"advance\",\"seconds\":-1e400}",
                             "{\"cmd\":\"until\",\"scene\":4294967297,\"timeout\":0.1}"}) {
        const json answer = sim.SendLine(line);
        ASSERT_TRUE(answer.is_object()) << line << ": the simulator ended";
        EXPECT_EQ(answer.value("ok", true), false) << line;
    }
    // The first answer after the blank lines is the state's own.
    const json state = sim.SendLine("\n   \n\t\r\n{\"cmd\":\"state\"}");
    ASSERT_TRUE(state.is_object());
    EXPECT_EQ(state.value("ok", false), true) << state.dump();
    EXPECT_TRUE(state.contains("scene")) << state.dump();
    sim.Ok({{"cmd", "quit"}});
    EXPECT_EQ(sim.CloseAndWait(), 0);
    EXPECT_NE(std::string(Brackle::Quillory::Main::SIM_HELP).find("blank lines are skipped without an answer"),
              std::string::npos);
}

// What the state command answers: every member, the profile by its field names.
TEST(SimProtocol, StateListsEveryMember) {
    InProcessSim sim(ScratchDir());
    sim.StartGame();
    const json s = sim.State();
    for (const char* key : {"scene", "board", "tray", "score", "scoreUI", "highScore", "streak", "matchCount",
                            "liftCount", "moveCount", "rotateFree", "rotateItems", "rotateTotal", "isGameOver",
                            "popups", "difficulty", "starBox", "profile", "save"})
        EXPECT_TRUE(s.contains(key)) << key;
    EXPECT_EQ(s.at("board").size(), 8u);
    ASSERT_EQ(s.at("tray").size(), 3u);
    for (const json& slot : s.at("tray"))
        for (const char* key : {"active", "cells", "countRotate"}) EXPECT_TRUE(slot.contains(key)) << key;
    for (const char* key : {"type", "index"}) EXPECT_TRUE(s.at("difficulty").contains(key)) << key;
    for (const char* key : {"count", "box"}) EXPECT_TRUE(s.at("starBox").contains(key)) << key;
    EXPECT_TRUE(s.at("save").contains("isSave"));
    for (const char* key : {"rotateItem", "moveCountTotal", "tutorialStep", "matchCount", "isSfxOn", "isRated",
                            "gameoverCount", "isVibrateOn", "coin", "screenDPI", "memory", "isNewMatch",
                            "playTimeThisMatch", "curStarBox", "starCount", "tutorialRotate", "prevScore",
                            "thisMatchRotateAmount"})
        EXPECT_TRUE(s.at("profile").contains(key)) << key;
    EXPECT_EQ(s.at("rotateTotal").get<int>(), s.at("rotateFree").get<int>() + s.at("rotateItems").get<int>());
}

TEST(SimProtocol, ScreenshotWritesThePictureOfTheGame) {
    const std::string dir = ScratchDir();
    InProcessSim sim(dir);
    sim.StartGame();
    const std::string png = dir + "/game.png";
    sim.Ok({{"cmd", "screenshot"}, {"path", png}});
    ASSERT_TRUE(std::filesystem::exists(png));
    EXPECT_GT(std::filesystem::file_size(png), 10'000u) << "a whole game screen, not a blank picture";
}

}  // namespace
}  // namespace SimTests
