// The ads end to end: the game's callers, the ad policy, the controllers and the test ad
// network with its overlays, driven through the simulator's commands as a player would. The
// remote values are tuned down so that a few moves and seconds reach every rule.
#include <fstream>

#include "ads/framework/AdChecker.h"
#include "ads/policy/AdManager.h"
#include "core/CreateGroupZone.h"
#include "core/GroupTiles.h"
#include "game/DriverReadings.h"
#include "game/MatchModes.h"
#include "game/ObjectPaths.h"
#include "game/ReplayPlayer.h"
#include "platform/engine/RectTransform.h"
#include "session/RotateBtn.h"
#include "session/rules/DailyRules.h"
#include "platform/engine/Threads.h"
#include "sim/SimFixture.h"

namespace SimTests {
namespace {

using Brackle::Quillory::Main::AdManager;

// Forced ads after 3 moves; the next one 20 s and 2 moves after the last; the banner at 2 moves.
constexpr int FIRST_AD_MOVES = 3;
constexpr int NEXT_AD_SECONDS = 20;
constexpr int NEXT_AD_MOVES = 2;
constexpr int PAUSE_AD_SECONDS = 30;  // the built-in value of the pause rule

std::string TunedRemote(const std::string& dir) {
    const std::string path = dir + "/remote.json";
    std::ofstream(path) << json{{"minMoveToShowForceFirstPlay", FIRST_AD_MOVES},
                                {"minMoveToShowForceNextAd", NEXT_AD_MOVES},
                                {"timeToShowNextForceAd", NEXT_AD_SECONDS},
                                {"minMoveShowBanner", 2},
                                {"isShowForceMatch", false}}
                               .dump();
    return path;
}

class AdFlow : public ::testing::Test {
protected:
    void SetUp() override {
        dir = ScratchDir();
        sim = std::make_unique<InProcessSim>(dir, 1, FINISHED_TUTORIAL, TunedRemote(dir));
        sim->StartGame();
        WaitForAds();
    }

    json Ads() { return sim->State().at("ads"); }
    json Ad() { return sim->State().at("ad"); }
    void Advance(double seconds) { sim->Ok({{"cmd", "advance"}, {"seconds", seconds}}); }
    json Click(const std::string& path) { return sim->Ok({{"cmd", "click"}, {"object", path}}); }

    // Both full-screen ads loaded (each load takes the network's delay after the queue's spacing).
    void WaitForAds() {
        for (int i = 0; i < 40; ++i) {
            const json a = Ads();
            if (a.at("interstitialLoaded").get<bool>() && a.at("rewardedLoaded").get<bool>()) return;
            Advance(0.5);
        }
        FAIL() << "the ads never loaded: " << Ads().dump();
    }

    void Drops(int n) {
        for (int i = 0; i < n; ++i) {
            const std::optional<Drop> drop = ChooseDrop(sim->State(), true);
            ASSERT_TRUE(drop);
            ASSERT_TRUE(sim->Ok(DropCommand(*drop)).value("accepted", false));
        }
    }

    // The house ad is up once the cover's wait is over; its close button after the network's delay.
    void CloseHouseAd() {
        ASSERT_EQ(Ad().at("kind"), "interstitial");
        Advance(sim->Server().App().AdNetwork().Settings().closeButtonDelaySeconds);
        EXPECT_EQ(Click("AdOverlay/BtnClose").at("hit"), "AdOverlay/BtnClose");
        Advance(0.1);
    }

    // A game ended by its last drop with a new best: the claim popup, ready for taps.
    void ReachNewBest() {
        sim->Ok({{"cmd", "setup"}, {"board", NoMatchBoard({{7, 7}})},
                 {"tray", {Grid{{(7 + 14) % 4 + 1}}, Grid{{1}, {2}}, Grid{{3, 4}}}}, {"score", 250}});
        ASSERT_TRUE(sim->Ok(DropCommand({0, 7, 7})).value("accepted", false));
        sim->Ok({{"cmd", "until"}, {"popup", "NEW_BEST"}, {"timeout", 15}});
        Advance(3);  // its entrance
        WaitForAds();
    }

    // The double claim's video, closed `watchedSeconds` after it opened.
    void WatchDoubleClaimVideo(double watchedSeconds) {
        Click(DOUBLE_CLAIM);
        Advance(0.1);
        json s = sim->State();
        ASSERT_EQ(s.at("ad").at("kind"), "rewarded");
        EXPECT_EQ(s.at("ads").at("adShowing"), "Reward");
        Advance(watchedSeconds);
        Click("AdOverlay/BtnClose");
        Advance(0.1);
    }

    double VideoSeconds() { return sim->Server().App().AdNetwork().Settings().rewardedVideoSeconds; }
    int RotateItems() { return sim->State().at("rotateItems").get<int>(); }

    static constexpr const char* DOUBLE_CLAIM = "NewbestPU/Content/BtnClaimDouble";
    static constexpr int NEW_BEST_REWARD = 100;

    std::string dir;
    std::unique_ptr<InProcessSim> sim;
};

TEST_F(AdFlow, PauseButtonShowsTheHouseAdBehindTheCoverThenOpensTheMenuAndPacesTheNext) {
    Drops(FIRST_AD_MOVES);
    Advance(NEXT_AD_SECONDS);
    const std::int64_t before = sim->State().at("ads").at("lastAdTimeStamp").get<std::int64_t>();

    Click("PauseButton");
    json s = sim->State();
    EXPECT_TRUE(HasPopup(s, "LOADING_AD")) << "the cover goes up first";
    EXPECT_TRUE(s.at("ad").at("kind").is_null()) << "the ad waits half a second behind it";
    Advance(AdManager::FORCE_AD_COVER_WAIT - 0.2);
    EXPECT_TRUE(Ad().at("kind").is_null());
    Advance(0.3);
    s = sim->State();
    EXPECT_EQ(s.at("ad").at("kind"), "interstitial");
    EXPECT_EQ(s.at("ads").at("adShowing"), "Force");
    EXPECT_FALSE(HasPopup(s, "MENU")) << "the menu waits for the ad";

    CloseHouseAd();
    s = sim->State();
    EXPECT_EQ(s.at("popups"), json::array({"MENU"})) << "the callback opened the menu and the cover is gone";
    EXPECT_TRUE(s.at("ads").at("adShowing").is_null());
    EXPECT_EQ(s.at("ads").at("moveCountSinceLastAd"), 0);
    EXPECT_EQ(s.at("ads").at("moveCountSinceFirstPlay"), FIRST_AD_MOVES);
    EXPECT_GT(s.at("ads").at("lastAdTimeStamp").get<std::int64_t>(), before + NEXT_AD_SECONDS);

    // Right after an ad the pause button opens the menu at once, even with an ad loaded.
    sim->Ok({{"cmd", "back"}});
    Advance(1);
    WaitForAds();
    Click("PauseButton");
    s = sim->State();
    EXPECT_TRUE(HasPopup(s, "MENU")) << s.at("popups").dump();
    EXPECT_FALSE(HasPopup(s, "LOADING_AD"));
    Advance(1);
    EXPECT_TRUE(Ad().at("kind").is_null());

    // The house ad paused nothing, so the next long pause is the player's and has its ad.
    sim->Ok({{"cmd", "back"}});
    sim->Ok({{"cmd", "pause"}, {"seconds", PAUSE_AD_SECONDS}});
    Advance(AdManager::FORCE_AD_COVER_WAIT + 0.1);
    EXPECT_EQ(Ad().at("kind"), "interstitial");
}

TEST_F(AdFlow, ALongAppPauseIsFollowedByAForcedAdOnResume) {
    Drops(FIRST_AD_MOVES);
    // One second short of the rule: the game simply goes on.
    sim->Ok({{"cmd", "pause"}, {"seconds", PAUSE_AD_SECONDS - 1}});
    Advance(1);
    EXPECT_TRUE(Ad().at("kind").is_null());
    EXPECT_TRUE(sim->State().at("popups").empty());

    sim->Ok({{"cmd", "pause"}, {"seconds", PAUSE_AD_SECONDS}});
    EXPECT_TRUE(HasPopup(sim->State(), "LOADING_AD"));
    Advance(AdManager::FORCE_AD_COVER_WAIT + 0.1);
    CloseHouseAd();
    json s = sim->State();
    EXPECT_TRUE(s.at("popups").empty()) << s.at("popups").dump();
    EXPECT_EQ(s.at("ads").at("moveCountSinceLastAd"), 0);

    const std::optional<Drop> drop = ChooseDrop(sim->State(), true);
    ASSERT_TRUE(drop);
    EXPECT_TRUE(sim->Ok(DropCommand(*drop)).value("accepted", false)) << "the game takes moves again";
}

TEST_F(AdFlow, TheNewBestDoubleClaimPaysOnlyForAVideoWatchedToTheEnd) {
    ReachNewBest();
    const int items = RotateItems();
    const json before = Ads();

    WatchDoubleClaimVideo(VideoSeconds() + 0.2);
    json s = sim->State();
    EXPECT_EQ(s.at("rotateItems"), items + NEW_BEST_REWARD);
    EXPECT_GT(s.at("ads").at("lastAdTimeStamp").get<std::int64_t>(), before.at("lastAdTimeStamp").get<std::int64_t>());
    EXPECT_EQ(s.at("ads").at("moveCountSinceLastAd"), before.at("moveCountSinceLastAd")) << "a video resets no moves";
    Advance(2);
    EXPECT_FALSE(HasPopup(sim->State(), "NEW_BEST")) << "the claimed popup closes";
}

// The game-over popup's retry button: listed as a button a player can press, it asks for the
// "Reset" forced ad and then starts the next game, once: the ended game is not ended again.
TEST_F(AdFlow, TheGameOverRetryButtonShowsItsForcedAdThenStartsTheNextGame) {
    Drops(FIRST_AD_MOVES);
    Advance(NEXT_AD_SECONDS);
    ReachNewBest();
    sim->Ok({{"cmd", "back"}});  // the claim popup over the game over
    Advance(1.5);
    ASSERT_EQ(sim->State().at("popups"), json::array({"GAME_OVER"}));
    std::string retry;
    const json objects = sim->Ok({{"cmd", "objects"}}).at("objects");
    for (const json& p : objects) {
        const std::string path = p.get<std::string>();
        if (path.find("GameOverPopup/") != std::string::npos && path.ends_with("/RetryButton")) retry = path;
    }
    ASSERT_FALSE(retry.empty()) << objects.dump();
    const int matches = sim->State().at("profile").at("matchCount").get<int>();

    EXPECT_EQ(Click(retry).at("hit"), retry);
    Advance(AdManager::FORCE_AD_COVER_WAIT + 0.1);
    json s = sim->State();
    EXPECT_EQ(s.at("ad").at("kind"), "interstitial");
    EXPECT_EQ(s.at("ads").at("adShowing"), "Force");
    EXPECT_TRUE(HasPopup(s, "GAME_OVER")) << "the next game waits for the ad";
    CloseHouseAd();
    Advance(1.5);
    s = sim->State();
    EXPECT_TRUE(s.at("popups").empty()) << s.at("popups").dump();
    EXPECT_EQ(s.at("score"), 0);
    EXPECT_FALSE(s.at("isGameOver").get<bool>());
    EXPECT_EQ(s.at("profile").at("matchCount"), matches) << "the ended game is counted once";
    EXPECT_TRUE(Ad().at("kind").is_null()) << "no game-over ad after the retry's own";
}

// "Reward earned!" is a promise: the reward is granted and on disk while the video is still
// open, so a quit or a kill before the close keeps it, and the close pays nothing more.
TEST_F(AdFlow, ARewardShownAsEarnedIsKeptBeforeTheVideoCloses) {
    ReachNewBest();
    const int items = RotateItems();
    Click(DOUBLE_CLAIM);
    Advance(VideoSeconds() + 0.3);
    ASSERT_EQ(Ad().at("text"), "Reward earned!");
    EXPECT_EQ(RotateItems(), items + NEW_BEST_REWARD);
    Brackle::Engine::SerialWorker::Shared().WaitIdle(std::chrono::seconds(5));
    const auto stored = StoredProfile(dir);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->rotateItem, items + NEW_BEST_REWARD) << "written before the close";
    Click("AdOverlay/BtnClose");
    Advance(2);
    EXPECT_EQ(RotateItems(), items + NEW_BEST_REWARD) << "and not paid again at it";
}

TEST_F(AdFlow, AVideoClosedEarlyGrantsNothingNowOrWithALaterVideo) {
    Drops(FIRST_AD_MOVES);  // so that the long pause at the end may have its ad
    ReachNewBest();
    const int items = RotateItems();
    const json before = Ads();

    WatchDoubleClaimVideo(VideoSeconds() / 2);
    json s = sim->State();
    EXPECT_EQ(s.at("rotateItems"), items);
    EXPECT_EQ(s.at("ads").at("lastAdTimeStamp"), before.at("lastAdTimeStamp"));
    EXPECT_TRUE(HasPopup(s, "NEW_BEST")) << "the offer stays open";

    // Another caller's video, watched to the end, pays that caller only.
    WaitForAds();
    int paid = 0;
    AdManager::Instance().ShowRewardedVideo([&](const Brackle::Ads::AdInfo&) { ++paid; },
                                            Brackle::Ads::AdSourceCalled::StarBoxPU);
    Advance(VideoSeconds() + 0.2);
    Click("AdOverlay/BtnClose");
    Advance(0.1);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(RotateItems(), items);
    EXPECT_TRUE(HasPopup(sim->State(), "NEW_BEST"));

    // The offer itself still pays once.
    WaitForAds();
    WatchDoubleClaimVideo(VideoSeconds() + 0.2);
    EXPECT_EQ(RotateItems(), items + NEW_BEST_REWARD);

    // Nor do the videos, which paused nothing, swallow the next long pause's ad.
    sim->Ok({{"cmd", "pause"}, {"seconds", PAUSE_AD_SECONDS}});
    Advance(AdManager::FORCE_AD_COVER_WAIT + 0.1);
    EXPECT_EQ(Ad().at("kind"), "interstitial");
}

TEST_F(AdFlow, TheBannerAfterEnoughMovesLeavesTheRotateButtonsFree) {
    Drops(2);
    for (int i = 0; i < 20 && !Ads().at("bannerShown").get<bool>(); ++i) Advance(0.5);
    ASSERT_TRUE(Ad().at("banner").get<bool>());
    Advance(1);  // the screen settles into the room above the banner
    const json tray = sim->State().at("tray");
    for (int slot = 0; slot < static_cast<int>(tray.size()); ++slot) {
        if (!tray[static_cast<std::size_t>(slot)].at("active").get<bool>()) continue;
        EXPECT_TRUE(sim->Ok({{"cmd", "rotate"}, {"slot", slot}}).at("rotated").get<bool>()) << "slot " << slot;
    }
    // And the pieces still land where they are aimed.
    Drops(1);

    // A playback with the banner up: its bar sits above the banner, over no rotate button, and
    // takes taps.
    using namespace Brackle::Quillory::Main;
    ReplayRecord r;
    r.start = MatchModes::DailyStart(UtcDayOf(START_TIME));
    r.start.dailyDay = -1;
    r.actions = {{ReplayActionKind::Drop, 0, 0, 0}, {ReplayActionKind::Drop, 1, 4, 4}, {ReplayActionKind::Drop, 2, 0, 5}};
    Alive<ReplayPlayer>()->PlayWhenReady(EncodeReplayCode(r));
    for (int i = 0; i < 50 && !FindObjectByPath("ReplayBar"); ++i) Advance(0.1);
    ASSERT_NE(FindObjectByPath("ReplayBar"), nullptr);
    ASSERT_EQ(sim->State().at("mode"), "playback");
    ASSERT_TRUE(Ads().at("bannerShown").get<bool>());
    const auto box = [](const Brackle::Engine::GameObject* g) {
        Brackle::Engine::Vector3 c[4]{};
        if (g) g->transform()->GetWorldCorners(c);
        return std::array<float, 4>{c[0].x, c[0].y, c[2].x, c[2].y};
    };
    const auto overlap = [](const std::array<float, 4>& a, const std::array<float, 4>& b) {
        return a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
    };
    const auto bar = box(FindObjectByPath("ReplayBar"));
    EXPECT_FALSE(overlap(bar, box(FindObjectByPath("AdBanner/Bar")))) << "bar y " << bar[1] << ".." << bar[3];
    for (const GroupTiles* piece : Alive<CreateGroupZone>()->GroupTilesInfo()) {
        const auto* button = piece ? dynamic_cast<const RotateBtn*>(piece->BtnRotate()) : nullptr;
        if (!button) continue;
        EXPECT_FALSE(overlap(bar, box(button->gameObject()))) << "bar y " << bar[1] << ".." << bar[3];
    }
    const json objects = sim->Ok({{"cmd", "objects"}}).at("objects");
    EXPECT_NE(std::find(objects.begin(), objects.end(), json("Canvas/ReplayBar/BtnPause")), objects.end()) << objects.dump();
}

// The device the checks read comes from the command line: a 3 GB phone on an old Android gets
// the low-memory flags of the remote values, here rewarded videos only. The flags hold back the
// controllers' loads after the first (which the start-up asks for whatever the device).
TEST(AdDeviceSim, TheDeviceOptionsChooseTheFlagSetOfTheRemoteValues) {
    const std::string dir = ScratchDir();
    const std::string remote = dir + "/remote.json";
    std::ofstream(remote) << json{{"Ads_Flags_Ram_Below_1_5GB",
                                   json{{"showBanner", false}, {"showInterstitial", false}, {"showReward", true}}.dump()}}
                                 .dump();
    InProcessSim sim(dir, 1, FINISHED_TUTORIAL, remote, {}, [](SimOptions& o) {
        o.memoryMB = Brackle::Ads::AD_LOW_MEMORY_MB;
        o.operatingSystem = "Android OS 9 / API-28";
    });
    sim.Ok({{"cmd", "ads"}, {"fill", 0}});
    sim.StartGame();
    sim.Ok({{"cmd", "advance"}, {"seconds", 8}});  // the first loads have failed
    sim.Ok({{"cmd", "ads"}, {"fill", 1}});
    sim.Ok({{"cmd", "advance"}, {"seconds", 20}});  // past the retry delays of both kinds
    const json ads = sim.State().at("ads");
    EXPECT_TRUE(ads.at("initCompleted").get<bool>());
    EXPECT_TRUE(ads.at("rewardedLoaded").get<bool>());
    EXPECT_FALSE(ads.at("interstitialLoaded").get<bool>());
}

// `--memory` is the device's memory and what its memory probe reports as left: a small one is a
// weak device, whose ad requests are dropped and whose rewarded video is refused with the notice.
TEST(AdDeviceSim, ASmallDeviceMemoryPlaysTheWeakDeviceFlows) {
    for (const auto& [mb, weak] : {std::pair{512, true}, std::pair{4096, false}}) {
        SCOPED_TRACE(mb);
        const std::string dir = ScratchDir("_" + std::to_string(mb));
        const std::string remote = dir + "/remote.json";
        std::ofstream(remote) << "{}";
        InProcessSim sim(dir, 1, FINISHED_TUTORIAL, remote, {}, [mb = mb](SimOptions& o) { o.memoryMB = mb; });
        sim.StartGame();
        sim.Ok({{"cmd", "advance"}, {"seconds", 20}});
        EXPECT_EQ(sim.State().at("ads").at("rewardedLoaded").get<bool>(), !weak);
        int paid = 0;
        AdManager::Instance().ShowRewardedVideo([&](const Brackle::Ads::AdInfo&) { ++paid; },
                                                Brackle::Ads::AdSourceCalled::StarBoxPU);
        sim.Ok({{"cmd", "advance"}, {"seconds", 0.5}});
        const json s = sim.State();
        EXPECT_EQ(HasPopup(s, "AD_ERROR"), weak);
        EXPECT_EQ(s.at("ad").at("kind").is_null(), weak);
    }
}

}  // namespace
}  // namespace SimTests
