// Replay codes and the daily challenge through the simulator's commands.
#include <fstream>

#include "SimFixture.h"
#include "data/MatchRecorder.h"
#include "data/SaveGameManager.h"
#include "session/rules/DailyRules.h"
#include "game/MatchModes.h"
#include "game/ReplayPlayer.h"
#include "game/DriverReadings.h"
#include "game/ObjectPaths.h"
#include "core/CreateGroupZone.h"
#include "core/GroupTiles.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Text.h"
#include "session/DisplayRotate.h"
#include "session/RotateBtn.h"
#include "session/ScoreManager.h"

namespace SimTests {
namespace {

// Added to START_TIME this gives the same hour of the next UTC day, which is how the daily tests
// step from one deal to another.
constexpr std::int64_t DAY_SECONDS = 86400;

// A bot game to its end, with a turn now and then so the code holds rotations too.
void PlayToGameOver(InProcessSim& sim) {
    // The cap of 300 rounds keeps a game that goes on and on from hanging the test; the wait for
    // the GAME_OVER popup after the loop then decides whether the game really ended.
    for (int i = 0; i < 300; ++i) {
        json s = sim.State();
        if (s.at("isGameOver").get<bool>() || !s.at("popups").empty()) break;
        // Rounds 1, 5, 9 and so on try a turn before their drop.
        if (i % 4 == 1) {
            for (int k = 0; k < 3; ++k) {
                const json& slot = s.at("tray")[static_cast<std::size_t>(k)];
                // Only a piece whose grid has differing row and column counts is turned, so a 1x2
                // piece qualifies and a 2x2 grid does not. The active check comes first because
                // the first row is read right after it.
                if (slot.at("active").get<bool>() && slot.at("cells").size() != slot.at("cells")[0].size()) {
                    sim.Ok({{"cmd", "rotate"}, {"slot", k}});
                    // The state is read again because the drop below has to be chosen for the tray
                    // as it now stands, not for the piece before its turn.
                    s = sim.State();
                    // A turn that leaves nothing to place is turned back (three more, free).
                    for (int back = 0; back < 3 && !ChooseDrop(s, true); ++back) {
                        // Four turns make a full circle, so after three more the piece is back as
                        // it was. The loop stops sooner if a turn on the way already leaves a
                        // drop.
                        sim.Ok({{"cmd", "rotate"}, {"slot", k}});
                        s = sim.State();
                    }
                    // One piece is turned at most per round; the other slots wait for a later one.
                    break;
                }
            }
        }
        const std::optional<Drop> drop = ChooseDrop(s, true);
        if (!drop) break;
        // A fatal assertion leaves only this helper, not the test that called it. An answer
        // without "accepted" counts as a refusal.
        ASSERT_TRUE(sim.Ok(DropCommand(*drop)).value("accepted", false));
    }
    // The loop may end before the popup is up, so game time runs on until it shows, for ten
    // seconds at most.
    sim.Ok({{"cmd", "until"}, {"popup", "GAME_OVER"}, {"timeout", 10}});
}

// The parts of a state that must match between two games. The tray, the mode and the best score
// are left out; tests that follow a profile across a relaunch add highScore themselves.
json Final(const json& s) { return {{"board", s.at("board")}, {"score", s.at("score")}, {"moveCount", s.at("moveCount")}}; }

// The first simulator ends with its block, so the code and the expected result are all that pass
// to the second one. The viewer makes a move of its own first, which gives the test something to
// lose: that game must come back after the playback and after the refused codes.
TEST(SimReplay, ABotGamesCodePlaysBackToTheSameBoardInAFreshSimulator) {
    std::string code;
    json played;
    {
        InProcessSim sim(ScratchDir(), 7);
        sim.StartGame();
        EXPECT_TRUE(sim.State().at("replay").is_null()) << "no code before the game is over";
        PlayToGameOver(sim);
        const json s = sim.State();
        ASSERT_TRUE(s.at("replay").is_string());
        code = s.at("replay");
        played = Final(s);
        // The code may take three characters a move plus 60 for the rest: a game of 40 moves has
        // to fit in 180.
        EXPECT_LE(code.size(), 3 * played.at("moveCount").get<std::size_t>() + 60);
    }
    // Another player, another seed, another profile: the code alone makes the game.
    const std::string dir = ScratchDir();
    // ScratchDir names the directory after the running test, so the second call has wiped what the
    // first game stored; the viewer cannot find the result there.
    InProcessSim viewer(dir, 99);
    viewer.StartGame();
    // One drop sets the viewer's game apart from a freshly started one, so a restart in place of a
    // restore would show in the last comparison.
    ASSERT_TRUE(viewer.Ok(DropCommand(*ChooseDrop(viewer.State()))).value("accepted", false));
    const json own = Final(viewer.State());
    const json answer = viewer.Ok({{"cmd", "replay"}, {"code", code}});
    EXPECT_TRUE(answer.at("isGameOver").get<bool>());
    viewer.Ok({{"cmd", "advance"}, {"seconds", 2}});
    const json shown = viewer.State();
    EXPECT_EQ(Final(shown), played);
    EXPECT_EQ(shown.at("mode"), "playback");
    EXPECT_EQ(shown.at("replay"), code) << "the played-back game has the same code";

    // One changed character: refused with a reason, and the viewer's own game is still there.
    for (const std::size_t at : {std::size_t{0}, code.size() / 2, code.size() - 1}) {
        std::string bad = code;
        // The replacement differs from the old character in either case: an A becomes B, anything
        // else becomes A. The first, middle and last positions are tried.
        bad[at] = bad[at] == 'A' ? 'B' : 'A';
        // Send is used because Ok would record the expected refusal as a failure.
        const json refused = viewer.Send({{"cmd", "replay"}, {"code", bad}});
        EXPECT_FALSE(refused.at("ok").get<bool>());
        EXPECT_NE(refused.at("error").get<std::string>().find("replay code"), std::string::npos) << refused.dump();
    }
    // Back to the player's own game, as it was: the playback wrote nothing of it.
    for (int i = 0; i < 4 && !viewer.State().at("popups").empty(); ++i) {
        // Going back is repeated while popups remain, four times at most, with time between for
        // the screen to change.
        viewer.Ok({{"cmd", "back"}});
        viewer.Ok({{"cmd", "advance"}, {"seconds", 1.5}});
    }
    const json back = viewer.State();
    EXPECT_EQ(back.at("mode"), "ordinary");
    EXPECT_EQ(Final(back), own);
}

// The code comes from a simulator in this process, but the player's game runs in a separate one,
// since only a real process can be killed without running its cleanup. Three drops are made, the
// playback starts, the process dies, and a second launch on the same directory must show the
// three-drop game.
TEST(SimReplay, AKillDuringAPlaybackLosesNothingOfThePlayersGame) {
    std::string code;
    {
        InProcessSim sim(ScratchDir(), 11);
        sim.StartGame();
        PlayToGameOver(sim);
        code = sim.State().at("replay");
    }
    // Called once and shared by both launches: another call would delete the stored game that the
    // relaunch has to find.
    const std::string dir = ScratchDir();
    json own;
    {
        SimProcess sim(dir, 4);
        ASSERT_TRUE(sim.Running());
        // A SimProcess has no StartGame, so these two commands take it past the splash and let the
        // first pieces grow in.
        sim.Ok({{"cmd", "until"}, {"scene", 1}, {"timeout", 20}});
        sim.Ok({{"cmd", "advance"}, {"seconds", 1}});
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(sim.Ok(DropCommand(*ChooseDrop(sim.Ok({{"cmd", "state"}})))).value("accepted", false));
        const json s = sim.Ok({{"cmd", "state"}});
        own = Final(s);
        own["highScore"] = s.at("highScore");
        sim.Ok({{"cmd", "replay"}, {"code", code}});
    }  // killed with the playback on the screen
    // The seed differs from the first launch's, so an equal board must come from the stored game
    // and not from dealing the same one again.
    SimProcess again(dir, 8);
    ASSERT_TRUE(again.Running());
    again.Ok({{"cmd", "until"}, {"scene", 1}, {"timeout", 20}});
    again.Ok({{"cmd", "advance"}, {"seconds", 1}});
    const json s = again.Ok({{"cmd", "state"}});
    json back = Final(s);
    back["highScore"] = s.at("highScore");
    EXPECT_EQ(back, own);
    EXPECT_EQ(s.at("mode"), "ordinary");
}

// Turns the ending of a path into the full path that the click command takes, using the first
// match in the simulator's list. With no match it records a failure and returns an empty path, and
// the test goes on.
std::string ClickablePath(InProcessSim& sim, const std::string& ending) {
    const json objects = sim.Ok({{"cmd", "objects"}}).at("objects");
    for (const json& p : objects)
        if (p.get<std::string>().ends_with(ending)) return p;
    ADD_FAILURE() << "nothing clickable ends with " << ending;
    return {};
}

// A code handed to the launch (the desktop's --replay, the page's ?replay=) starts once the game
// screen is up, from inside a frame: the screen reloads for the playback after that frame, and
// the bar's buttons are on the reloaded one and work.
TEST(SimReplay, ALaunchsCodePlaysWithItsBarOnTheScreen) {
    using namespace Brackle::Quillory::Main;
    // The start is taken from the daily of START_TIME, so it is the same on each run, and the day
    // is then set to -1. The drops use slots 0, 1 and 2 once each, on cells far enough apart to
    // fit.
    ReplayRecord r;
    r.start = MatchModes::DailyStart(UtcDayOf(START_TIME));
    r.start.dailyDay = -1;
    r.actions = {{ReplayActionKind::Drop, 0, 0, 0}, {ReplayActionKind::Drop, 1, 4, 4}, {ReplayActionKind::Drop, 2, 0, 5}};
    // An empty text means playable. Checking it here tells a bad record from a fault in the
    // playback.
    ASSERT_EQ(MatchModes::CheckPlayable(r), "");
    InProcessSim sim(ScratchDir(), 3);
    sim.StartGame();
    // The pointer is used again after the screen has reloaded, so this test relies on the player
    // outliving the reload.
    ReplayPlayer* player = Alive<ReplayPlayer>();
    ASSERT_NE(player, nullptr);
    player->PlayWhenReady(EncodeReplayCode(r));
    sim.Ok({{"cmd", "advance"}, {"seconds", 0.5}});
    ASSERT_EQ(sim.State().at("mode"), "playback");
    sim.Ok({{"cmd", "click"}, {"object", ClickablePath(sim, "ReplayBar/BtnPause")}});
    EXPECT_TRUE(player->Paused());
    // The action under way ends; none starts after it.
    sim.Ok({{"cmd", "advance"}, {"seconds", 3}});
    // Read only after three seconds of pause, when the action under way has ended. The same number
    // three seconds later shows that the pause holds, and a number below 3 shows that it came
    // before the end of the record.
    const std::size_t at = player->NextAction();
    sim.Ok({{"cmd", "advance"}, {"seconds", 3}});
    EXPECT_EQ(player->NextAction(), at) << "paused";
    EXPECT_LT(at, r.actions.size());
    sim.Ok({{"cmd", "click"}, {"object", ClickablePath(sim, "ReplayBar/BtnPause")}});
    // Half-second steps, 40 at most, give the playback up to 20 seconds to end; the checks below
    // catch one that did not.
    for (int i = 0; i < 40 && player->Active(); ++i) sim.Ok({{"cmd", "advance"}, {"seconds", 0.5}});
    const json s = sim.State();
    EXPECT_TRUE(s.at("playback").at("finished").get<bool>());
    EXPECT_TRUE(s.at("playback").at("error").is_null()) << s.at("playback").dump();
    EXPECT_EQ(s.at("moveCount"), 3);
}

// A playback on the screens the game supports: its bar lies inside the screen and over none of
// the game's own parts, and the rotation counters show the endless mark, not the playback's
// allowance (which fits no counter).
TEST(SimReplay, ThePlaybacksBarHidesNothingAndItsRotationsShowTheEndlessMark) {
    using namespace Brackle::Quillory::Main;
    using Brackle::Engine::GameObject;
    ReplayRecord r;
    r.start = MatchModes::DailyStart(UtcDayOf(START_TIME));
    r.start.dailyDay = -1;
    r.actions = {{ReplayActionKind::Drop, 0, 0, 0}, {ReplayActionKind::Drop, 1, 4, 4}, {ReplayActionKind::Drop, 2, 0, 5}};
    struct Screen {
        int width, height;
        float topInset, bottomInset;  // pixels of a notch and a home bar
    };
    // A 9:16 desktop window, the 390x844 phone (also with its notch and home bar) and the 360x640
    // one, at three pixels a point.
    const Screen screens[] = {{540, 960, 0, 0}, {1170, 2532, 0, 0}, {1170, 2532, 141, 102}, {1080, 1920, 0, 0}};
    for (const Screen& size : screens) {
        // The bottom inset is part of the name because two screens share a size: 1170x2532_0 and
        // 1170x2532_102 get their own directories and traces.
        const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height) + "_" +
                                 std::to_string(static_cast<int>(size.bottomInset));
        SCOPED_TRACE(name);
        InProcessSim sim(ScratchDir(name), 3, FINISHED_TUTORIAL, {}, {}, [size](SimOptions& o) {
            o.width = size.width;
            o.height = size.height;
        });
        const float w = static_cast<float>(size.width), h = static_cast<float>(size.height);
        // The area is left, bottom, width and height, measured from the bottom edge: the phone
        // with the notch gets 0, 102, 1170 and 2532 - 141 - 102 = 2289. It is set before the game
        // screen is laid out.
        Brackle::Engine::Screen::safeArea = {0, size.bottomInset, w, h - size.topInset - size.bottomInset};
        Brackle::Engine::Screen::safeAreaSet = size.topInset > 0 || size.bottomInset > 0;
        sim.StartGame();
        Alive<ReplayPlayer>()->PlayWhenReady(EncodeReplayCode(r));
        sim.Ok({{"cmd", "advance"}, {"seconds", 0.5}});
        ASSERT_EQ(sim.State().at("mode"), "playback");

        using Box = std::array<float, 4>;  // screen pixels: left, bottom, right, top
        const auto box = [](const std::string& path) {
            // The streak ring is shown only during a streak, where the bar must not be either.
            const GameObject* g = path == "ScoreHeader/Streak" ? ScoreManager::Instance().objStreak.Get() : FindObjectByPath(path);
            EXPECT_NE(g, nullptr) << path;
            // Corners 0 and 2 are the bottom left and the top right. For a part that is not found
            // the failure is recorded and the box stays all zeros.
            Brackle::Engine::Vector3 c[4]{};
            if (g) g->transform()->GetWorldCorners(c);
            return Box{c[0].x, c[0].y, c[2].x, c[2].y};
        };
        // A part that is missing or has no text gives "(none)", which a failed comparison then
        // shows in place of a crash.
        const auto text = [](const std::string& path) {
            const GameObject* g = FindObjectByPath(path);
            const auto* t = g ? g->GetComponent<Brackle::Engine::Text>() : nullptr;
            return t ? t->text : std::string("(none)");
        };
        for (const char* part : {"ReplayBar/BtnPause", "ReplayBar/BtnSpeed", "ReplayBar/Progress"}) {
            const Box b = box(part);
            // On the phone with the notch a part must lie between y 102 and 2532 - 141 = 2391.
            EXPECT_TRUE(b[0] >= 0 && b[1] >= size.bottomInset && b[2] <= w && b[3] <= h - size.topInset)
                << part << " leaves the safe area: y " << b[1] << ".." << b[3];
            for (const char* game : {"ScoreHeader/HighScore", "ScoreHeader/TxtScore", "ScoreHeader/Streak", "PauseButton",
                                     "StarBox", "DisplayRotate", "HolderBar", "CreateGroupZone"}) {
                const Box o = box(game);
                // The comparisons are strict, so two boxes that only share an edge do not overlap.
                const bool overlap = b[0] < o[2] && o[0] < b[2] && b[1] < o[3] && o[1] < b[3];
                EXPECT_FALSE(overlap) << part << " y " << b[1] << ".." << b[3] << " covers " << game << " y " << o[1] << ".."
                                      << o[3];
            }
        }
        EXPECT_EQ(text("DisplayRotate/TxtAmount"), UNLIMITED_ROTATIONS_TEXT);
        for (const GroupTiles* piece : Alive<CreateGroupZone>()->GroupTilesInfo()) {
            const auto* button = piece ? dynamic_cast<const RotateBtn*>(piece->BtnRotate()) : nullptr;
            // Empty slots and pieces without a rotate button or its amount text have no counter to
            // check.
            if (!button || !button->txtAmount) continue;
            EXPECT_EQ(button->txtAmount->text, UNLIMITED_ROTATIONS_TEXT);
            EXPECT_FLOAT_EQ(button->rectSize->RectSize().x, RotateBtn::BADGE_WIDTH);
        }
        // The safe area is static and outlives the simulator, so it is switched off before the
        // next screen or test.
        Brackle::Engine::Screen::safeAreaSet = false;
    }
}

TEST(SimDaily, TheMenusDailyEntryPlaysTheDayAndTheGameOverShareCarriesItsReplay) {
    InProcessSim sim(ScratchDir(), 21);
    sim.StartGame();
    sim.Ok({{"cmd", "click"}, {"object", "Canvas/PauseButton"}});
    sim.Ok({{"cmd", "advance"}, {"seconds", 1}});
    sim.Ok({{"cmd", "click"}, {"object", ClickablePath(sim, "BtnDaily")}});
    sim.Ok({{"cmd", "advance"}, {"seconds", 2}});
    EXPECT_EQ(sim.State().at("mode"), "daily");
    PlayToGameOver(sim);
    sim.Ok({{"cmd", "advance"}, {"seconds", 1}});
    // Taken before the share, because the expected text is built from this state's score, moves,
    // date and code.
    const json over = sim.State();
    sim.Ok({{"cmd", "click"}, {"object", ClickablePath(sim, "BtnShare")}});
    ASSERT_FALSE(Brackle::Engine::Application::sharedTexts.empty());
    const std::string shared = Brackle::Engine::Application::sharedTexts.back();
    const std::string line = "Quillory \u2014 " + std::to_string(over.at("score").get<int>()) + " points in " +
                             std::to_string(over.at("moveCount").get<int>()) + " moves on the daily of " +
                             over.at("daily").at("date").get<std::string>();
    // Only the first line is compared whole; the link with the code is looked for separately.
    EXPECT_EQ(shared.substr(0, shared.find('\n')), line) << shared;
    EXPECT_NE(shared.find("?replay=" + over.at("replay").get<std::string>()), std::string::npos) << shared;
    // This is the day's first finished attempt in a fresh profile, so its score is the one that
    // counts.
    EXPECT_EQ(over.at("daily").at("counted"), over.at("score"));

    // Its playback shares the same text: the recorded game's, the daily's date included.
    sim.Ok({{"cmd", "replay"}, {"code", over.at("replay")}});
    sim.Ok({{"cmd", "until"}, {"popup", "GAME_OVER"}, {"timeout", 10}});
    sim.Ok({{"cmd", "advance"}, {"seconds", 1}});
    ASSERT_EQ(sim.State().at("mode"), "playback");
    sim.Ok({{"cmd", "click"}, {"object", ClickablePath(sim, "BtnShare")}});
    EXPECT_EQ(Brackle::Engine::Application::sharedTexts.back(), shared);
}

TEST(SimReplay, ACodeWhoseActionsCannotBePlayedIsRefused) {
    InProcessSim sim(ScratchDir(), 3);
    sim.StartGame();
    using namespace Brackle::Quillory::Main;
    ReplayRecord r;
    r.start = MatchModes::DailyStart(UtcDayOf(START_TIME));
    r.start.dailyDay = -1;
    // The same cell twice: the second drop cannot fit.
    r.actions = {{ReplayActionKind::Drop, 0, 0, 0}, {ReplayActionKind::Drop, 1, 0, 0}};
    // The record encodes into a well-formed code, so the refusal has to come from trying its
    // actions, and the reason differs from that of a damaged code.
    const json refused = sim.Send({{"cmd", "replay"}, {"code", EncodeReplayCode(r)}});
    EXPECT_FALSE(refused.at("ok").get<bool>());
    EXPECT_NE(refused.at("error").get<std::string>().find("cannot be played"), std::string::npos) << refused.dump();
    EXPECT_EQ(sim.State().at("mode"), "ordinary");
    EXPECT_FALSE(HasPopup(sim.State(), "NOTI_TOAST")) << "the simulator's command answers with the reason";
    // Handed at launch, the player's own game stays and a notice tells why.
    Alive<ReplayPlayer>()->PlayWhenReady(EncodeReplayCode(r));
    // PlayWhenReady only hands the code over; frames have to run before it is tried and refused.
    sim.Ok({{"cmd", "advance"}, {"seconds", 0.2}});
    const json s = sim.State();
    EXPECT_EQ(s.at("mode"), "ordinary");
    EXPECT_TRUE(HasPopup(s, "NOTI_TOAST"));
    EXPECT_EQ(s.at("playback").at("error"), refused.at("error"));
}

// What a deal consists of for the comparison: the board and the cells of the tray's slots, without
// score, mode or move count.
json Deal(const json& s) {
    json tray = json::array();
    for (const json& slot : s.at("tray")) tray.push_back(slot.at("cells"));
    return {{"board", s.at("board")}, {"tray", tray}};
}

// Plays some ordinary drops, as many as `matches` says, then opens the daily and returns its deal.
// The seed and those drops must not influence it. The checks are EXPECT because a fatal assertion
// cannot be used in a function that returns a value.
json DailyDeal(std::uint64_t seed, std::int64_t time, int matches) {
    InProcessSim sim(ScratchDir(), seed, FINISHED_TUTORIAL, {}, {}, [time](SimOptions& o) { o.time = time; });
    sim.StartGame();
    for (int i = 0; i < matches; ++i) EXPECT_TRUE(sim.Ok(DropCommand(*ChooseDrop(sim.State()))).value("accepted", false));
    const json d = sim.Ok({{"cmd", "daily"}});
    EXPECT_EQ(d.at("daily").at("date"), Brackle::Quillory::Main::DateTextOf(Brackle::Quillory::Main::UtcDayOf(time)));
    return Deal(sim.State());
}

TEST(SimDaily, EveryPlayerGetsTheDaysDealAndTheNextDayAnother) {
    const json first = DailyDeal(1, START_TIME, 0);
    // START_TIME is 80,000 seconds into its UTC day, so an hour more makes 83,600, still short of
    // 86,400 and on the same day.
    EXPECT_EQ(DailyDeal(12345, START_TIME + 3600, 3), first) << "another seed, profile and hour of the same day";
    EXPECT_NE(DailyDeal(1, START_TIME + DAY_SECONDS, 0), first);
}

// Follows two games in one profile. The ordinary game's file is kept as bytes before the daily
// starts and compared during it and after its end, while a kill in mid-daily checks that both
// games can be picked up again.
TEST(SimDaily, TheDailyLeavesTheOrdinaryGameAndBestAloneAndSurvivesAKill) {
    const std::string dir = ScratchDir();
    json ordinary;
    std::vector<std::uint8_t> savedBytes;
    const std::string savePath = dir + "/" + Brackle::Quillory::Main::SaveGameManager::FILE_NAME;
    json dailyMid;
    {
        SimProcess sim(dir, 5);
        ASSERT_TRUE(sim.Running());
        sim.Ok({{"cmd", "until"}, {"scene", 1}, {"timeout", 20}});
        sim.Ok({{"cmd", "advance"}, {"seconds", 1}});
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(sim.Ok(DropCommand(*ChooseDrop(sim.Ok({{"cmd", "state"}})))).value("accepted", false));
        ordinary = Final(sim.Ok({{"cmd", "state"}}));
        ordinary["highScore"] = sim.Ok({{"cmd", "state"}}).at("highScore");
        // Read after the third drop and before the daily starts, so any later write to this file
        // with other content shows up.
        savedBytes = *Brackle::Engine::FileOps::Get().ReadAll(savePath);
        const json d = sim.Ok({{"cmd", "daily"}});
        // Opening the daily counts for nothing yet; the value stays null until an attempt is
        // finished.
        EXPECT_TRUE(d.at("daily").at("counted").is_null());
        for (int i = 0; i < 4; ++i) ASSERT_TRUE(sim.Ok(DropCommand(*ChooseDrop(sim.Ok({{"cmd", "state"}})))).value("accepted", false));
        dailyMid = sim.Ok({{"cmd", "state"}});
        EXPECT_EQ(dailyMid.at("mode"), "daily");
        EXPECT_EQ(*Brackle::Engine::FileOps::Get().ReadAll(savePath), savedBytes) << "the ordinary saved game is untouched";
    }  // killed mid-daily
    SimProcess again(dir, 6);
    ASSERT_TRUE(again.Running());
    again.Ok({{"cmd", "until"}, {"scene", 1}, {"timeout", 20}});
    again.Ok({{"cmd", "advance"}, {"seconds", 1}});
    json s = again.Ok({{"cmd", "state"}});
    EXPECT_EQ(s.at("mode"), "ordinary");
    json back = Final(s);
    back["highScore"] = s.at("highScore");
    EXPECT_EQ(back, ordinary) << "the ordinary game and best come back as they were";
    // The daily goes on where the kill left it, and its first finished attempt counts.
    again.Ok({{"cmd", "daily"}});
    s = again.Ok({{"cmd", "state"}});
    // Both launches start their clock at START_TIME, so the second one asks for the same day and
    // has to get the four drops already made.
    EXPECT_EQ(Final(s), Final(dailyMid));
    for (int i = 0; i < 300 && !s.at("isGameOver").get<bool>(); ++i) {
        const std::optional<Drop> drop = ChooseDrop(s, true);
        // Leaving here without a game over is caught by the assertion after the loop.
        if (!drop) break;
        again.Ok(DropCommand(*drop));
        s = again.Ok({{"cmd", "state"}});
    }
    ASSERT_TRUE(s.at("isGameOver").get<bool>());
    EXPECT_EQ(s.at("daily").at("counted"), s.at("score"));
    EXPECT_EQ(s.at("daily").at("daysInARow"), 1);
    EXPECT_TRUE(s.at("replay").is_string());
    // Finishing the daily, and the relaunch before it, must leave the ordinary game's file byte
    // for byte as it was.
    EXPECT_EQ(*Brackle::Engine::FileOps::Get().ReadAll(savePath), savedBytes);
}

}  // namespace
}  // namespace SimTests
