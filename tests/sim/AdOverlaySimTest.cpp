// The test ad network inside the running game, driven the way the simulator's client drives
// it: the ad is reported by "state", its close button is listed by "objects" once it takes
// clicks and is clicked by path. With QUILLORY_AD_SCREENSHOTS set to a directory, the run also
// saves ads-house.png and ads-rewarded.png there (docs/screenshots holds the published ones).
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "sim/SimFixture.h"

namespace SimTests {
namespace {

using Brackle::Engine::SdkAdInfo;
using Brackle::Engine::SdkReward;

// The paths of what would take a click at this moment, so an empty array means that neither the
// game nor an ad accepts taps.
json Objects(InProcessSim& sim) { return sim.Ok({{"cmd", "objects"}}).at("objects"); }

void Screenshot(InProcessSim& sim, const char* name) {
    // An unset variable and an empty one both skip the screenshot; the null test has to come first
    // because getenv returns null when the variable is unset.
    const char* dir = std::getenv("QUILLORY_AD_SCREENSHOTS");
    if (dir && *dir) sim.Ok({{"cmd", "screenshot"}, {"path", std::string(dir) + "/" + name}});
}

TEST(AdOverlaySim, HouseAdAndRewardedVideoAreClosedByPathAndReportTheirEnd) {
    InProcessSim sim(ScratchDir());
    sim.StartGame();
    Brackle::Engine::LocalAdNetwork& network = sim.Server().App().AdNetwork();
    const auto& settings = network.Settings();
    const std::string inter = settings.editorAdUnits.interstitialId, video = settings.editorAdUnits.rewardedId;
    // One counter serves both formats, so it reads 1 after the interstitial closes and 2 after the
    // rewarded video.
    int hidden = 0, rewards = 0;
    network.interstitial.onAdHidden.Subscribe([&](const std::string&, const SdkAdInfo*) { ++hidden; });
    network.rewarded.onAdHidden.Subscribe([&](const std::string&, const SdkAdInfo*) { ++hidden; });
    network.rewarded.onAdReceivedReward.Subscribe([&](const std::string&, const SdkReward&, const SdkAdInfo*) { ++rewards; });
    network.SetSdkKey(settings.sdkKey);
    network.InitializeSdk();
    sim.Ok({{"cmd", "advance"}, {"seconds", 1}});
    network.LoadInterstitial(inter);
    network.LoadRewardedAd(video);
    // Both loads start at the same simulated moment, so one wait covers them; the extra half
    // second keeps the check off the exact end of the delay.
    sim.Ok({{"cmd", "advance"}, {"seconds", settings.behaviour.loadDelaySeconds + 0.5}});
    ASSERT_TRUE(network.IsInterstitialReady(inter));
    ASSERT_TRUE(network.IsRewardedAdReady(video));

    network.ShowInterstitial(inter, "", "");
    sim.Ok({{"cmd", "advance"}, {"seconds", 1}});
    json ad = sim.State().at("ad");
    EXPECT_EQ(ad.at("kind"), "interstitial");
    EXPECT_FALSE(ad.at("closable").get<bool>());
    EXPECT_EQ(Objects(sim), json::array()) << "nothing of the game, and no close button yet";
    // A second of the ad has already passed, so waiting the whole delay again ends one second
    // beyond it. The check before this step relies on a configured delay longer than that first
    // second.
    sim.Ok({{"cmd", "advance"}, {"seconds", settings.closeButtonDelaySeconds}});
    EXPECT_EQ(Objects(sim), json::array({"AdOverlay/BtnClose"}));
    Screenshot(sim, "ads-house.png");
    sim.Ok({{"cmd", "click"}, {"object", "AdOverlay/BtnClose"}});
    EXPECT_EQ(hidden, 1);
    // With no ad on screen the state still has its "ad" object, and only the kind in it is null.
    EXPECT_EQ(sim.State().at("ad").at("kind"), nullptr);

    network.ShowRewardedAd(video, "", "");
    sim.Ok({{"cmd", "advance"}, {"seconds", 3.5}});
    ad = sim.State().at("ad");
    EXPECT_EQ(ad.at("kind"), "rewarded");
    // The countdown rounds up to whole seconds, and stopping on a half second avoids a boundary: a
    // 10 second video would have 6.5 left and show 7.
    const int left = static_cast<int>(std::ceil(settings.rewardedVideoSeconds - 3.5));
    EXPECT_EQ(ad.at("text"), "Reward in " + std::to_string(left));
    // The close button is listed while the countdown still runs, so its presence does not show
    // that the reward is due.
    EXPECT_EQ(Objects(sim), json::array({"AdOverlay/BtnClose"}));
    Screenshot(sim, "ads-rewarded.png");
    // Added to the 3.5 seconds already played, a full video length passes the end whatever length
    // is configured.
    sim.Ok({{"cmd", "advance"}, {"seconds", settings.rewardedVideoSeconds}});
    sim.Ok({{"cmd", "click"}, {"object", "AdOverlay/BtnClose"}});
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(hidden, 2);
    EXPECT_FALSE(Objects(sim).empty()) << "the game takes taps again";
}

TEST(AdOverlaySim, AdsCommandChangesHowTheNetworkFillsFromThenOn) {
    InProcessSim sim(ScratchDir());
    sim.StartGame();
    Brackle::Engine::LocalAdNetwork& network = sim.Server().App().AdNetwork();
    const std::string unit = network.Settings().editorAdUnits.interstitialId;
    // A fill above 1, a negative delay and an error that is not text are each refused. The last
    // command pairs a valid fill of 0 with a bad error: the rate staying at 1 shows that the valid
    // half is not applied either.
    for (const json& bad : {json{{"cmd", "ads"}, {"fill", 1.5}}, json{{"cmd", "ads"}, {"loadDelay", -1}},
                            json{{"cmd", "ads"}, {"error", 5}}, json{{"cmd", "ads"}, {"fill", 0}, {"error", 5}}}) {
        EXPECT_FALSE(sim.Send(bad).at("ok").get<bool>()) << bad.dump();
        EXPECT_DOUBLE_EQ(network.Settings().behaviour.fillRate, 1) << "a refused command changes nothing";
    }
    sim.Ok({{"cmd", "ads"}, {"fill", 0}, {"loadDelay", 0.5}, {"error", "Out of house ads"}});
    std::vector<std::string> failures;
    network.interstitial.onAdLoadFailed.Subscribe(
        [&](const std::string&, const Brackle::Engine::SdkErrorInfo& e) { failures.push_back(e.message); });
    network.SetSdkKey(network.Settings().sdkKey);
    network.InitializeSdk();
    sim.Ok({{"cmd", "advance"}, {"seconds", 1}});
    network.LoadInterstitial(unit);
    // Just past the 0.5 second delay set by the command, when the load has to have failed.
    sim.Ok({{"cmd", "advance"}, {"seconds", 0.6}});
    // Comparing the whole list also checks that the failure is reported exactly once.
    EXPECT_EQ(failures, std::vector<std::string>{"Out of house ads"});
}

}  // namespace
}  // namespace SimTests
