// The game's popup host with none of the managers loaded (a scene being torn down, a scene
// built without them): the answers a popup must be able to live with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GamePopupHost.h"
#include "platform/engine/Log.h"
#include "core/NextStepCondition.h"

namespace GameTests {
namespace {

using namespace Brackle::Quillory::Main;
namespace E = Brackle::Engine;

// The host finds its managers in the loaded scenes, so with none loaded each query has to fall
// back on a fixed answer and each command has to do nothing. Queries run first, then the two ad
// calls, then the plain commands whose warnings are checked.
TEST(GamePopupHost, WithNoManagersLoadedQueriesAreNeutralAndLostCommandsLogged) {
    E::LogCapture log;
    GamePopupHost host;

    // Every answer is held as an int so that booleans, counts, an enum and a time stamp share one
    // table. The host is called while the table is being filled, before the loop compares
    // anything.
    struct Answer {
        const char* query;
        int got, want;
    } answers[] = {
        {"IsDrag", host.IsDrag(), false},
        {"HighScore", host.HighScore(), 0},
        {"Score", host.Score(), 0},
        {"IsShowNewBest", host.IsShowNewBest(), false},
        {"CanOpenBox", host.CanOpenBox(), false},
        {"IsSfxOn: nothing muted", host.IsSfxOn(), true},
        {"IsVibrateOn: nothing muted", host.IsVibrateOn(), true},
        {"IsRated", host.IsRated(), false},
        {"GameoverCount", host.GameoverCount(), 0},
        {"FreeRotateOpenGame: the built-in default", host.FreeRotateOpenGame(), 30},
        {"IsStreakUnlock: nothing locked", host.IsStreakUnlock(), true},
        {"CurPassCondition", static_cast<int>(host.CurPassCondition()), static_cast<int>(NextStepCondition::NONE)},
        {"CheckShowForceAd", host.CheckShowForceAd(false), false},
        {"LastAdTimeStamp", static_cast<int>(host.LastAdTimeStamp()), 0},
        {"TimeToShowRating", host.TimeToShowRating(), 0},
    };
    for (const Answer& a : answers) EXPECT_EQ(a.got, a.want) << a.query;
    EXPECT_EQ(host.TileIcon(0), "");

    int afterAd = 0, rewarded = 0;
    // The count is read on the next line, so the callback has to run before ShowForceAd returns; a
    // popup that continues from it would otherwise wait for good.
    host.ShowForceAd(1, "Pause", [&afterAd] { ++afterAd; });
    EXPECT_EQ(afterAd, 1) << "no ad plays: what follows it follows at once";
    host.ShowRewardedVideo([&rewarded](const Brackle::Ads::AdInfo&) { ++rewarded; },
                           Brackle::Ads::AdSourceCalled::OutOfRotate);
    EXPECT_EQ(rewarded, 0) << "no video, no reward";

    // Drops what the queries and ad calls logged, leaving only the warnings of the commands below.
    log.Clear();
    host.WaitToRestartGame(true);
    host.SetupNewMatch(false);
    host.SetShowAdOnPause(false);
    host.OpenStarBox();
    host.PlaySound(IPopupHost::Sound::NEW_BEST);
    host.SfxSetting();
    host.VibrateSetting();
    host.IncreaseGameover();
    host.Rated();
    host.RotateChangeAmount(2, true);
    host.ClearSavedGame();
    host.CompleteStep(NextStepCondition::OPEN_NEWBEST);
    host.LogOutOfRotateClick();
    std::vector<std::string> warnings;
    // Lines of other log types are passed over and cannot fail the comparison.
    for (const auto& [type, line] : log.Entries())
        if (type == E::LogType::Warning) warnings.push_back(line);
    // Compared by count and order: thirteen commands may give these four warnings and no more.
    EXPECT_EQ(warnings, (std::vector<std::string>{"Popups: no InGameState in the loaded scenes",
                                                  "Popups: no InGameState in the loaded scenes",
                                                  "Popups: no StarBoxManager in the loaded scenes",
                                                  "Popups: no UserDataManager in the loaded scenes"}));
}

}  // namespace
}  // namespace GameTests
