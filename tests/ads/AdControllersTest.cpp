// The framework on the adapter: start order, the request queue's spacing and holds, retries,
// the one-shot callbacks, the per-frame order of a rewarded video's events, and the adapter's
// handling of events and descriptions.
#include <gtest/gtest.h>

#include "ads/AdsFixture.h"

namespace AdsTests {
namespace {

using Ads = AdsScene;

TEST_F(Ads, TheStartWaitsForTheSdkThenQueuedLoadsGoOutTwoAndAHalfSecondsApart) {
    sdk.reportInitialized = false;
    Build();
    // The banner asked for early waits in the queue like the rest.
    requests->RequestAd(banner);
    Seconds(5);
    EXPECT_EQ(sdk.sdkKey, "key-from-settings");
    EXPECT_FALSE(initiator->IsInitCompleted());
    EXPECT_TRUE(sdk.calls.empty());

    sdk.Initialized();
    Seconds(6);
    ASSERT_TRUE(initiator->IsInitCompleted());
    ASSERT_EQ(sdk.calls.size(), 4u);  // banner (create, colour), interstitial, rewarded
    EXPECT_EQ(sdk.calls[0].what, "CreateBanner");
    EXPECT_EQ(sdk.calls[2].what, "LoadInterstitial");
    EXPECT_EQ(sdk.calls[3].what, "LoadRewardedAd");
    EXPECT_NEAR(sdk.calls[2].time - sdk.calls[0].time, 2.5, 0.11);
    EXPECT_NEAR(sdk.calls[3].time - sdk.calls[0].time, 5.0, 0.11);
}

TEST_F(Ads, AnSdkThatNeverReportsItsStartLeavesTheRunWithoutAds) {
    sdk.reportInitialized = false;
    Build();
    // Real time: the headless frames are 0.1 s.
    Seconds(31);
    EXPECT_FALSE(initiator->IsInitCompleted());
    sdk.Initialized();
    Seconds(5);
    EXPECT_FALSE(initiator->IsInitCompleted());
    EXPECT_TRUE(sdk.calls.empty());
}

TEST_F(Ads, AnUnreachableNetworkHoldsTheQueueAndIsLookedAtAgainEveryTwoAndAHalfSeconds) {
    device.reachable = false;
    Build();
    Seconds(10);
    EXPECT_EQ(sdk.CountOf("LoadInterstitial"), 0);
    device.reachable = true;
    const float back = E::Time::time;
    Seconds(3);
    ASSERT_EQ(sdk.CountOf("LoadInterstitial"), 1);
    EXPECT_LE(sdk.TimesOf("LoadInterstitial")[0] - back, 2.6);
}

TEST_F(Ads, AWeakDeviceDropsRequestsAndLosesItsBannerAtTheFirstShortage) {
    Build();
    device.memoryMB = 1024;
    device.remaining = 100;
    const std::size_t queued = requests->QueuedCount();
    requests->RequestAd(banner);
    EXPECT_EQ(requests->QueuedCount(), queued);
    // The queue saw the shortage in its frame: the banner goes once.
    Frames(2);
    EXPECT_EQ(sdk.CountOf("DestroyBanner"), 1);
}

TEST_F(Ads, LoadFailuresAreRetriedAfterTheFixedDelayOfTheirKindThatNeverGrows) {
    Build();
    struct Case {
        const char* load;
        std::string unit;
        double delay;
    };
    const Case cases[] = {{"LoadInterstitial", INTER, 12.0}, {"LoadRewardedAd", REWARD, 5.0}, {"CreateBanner", BANNER, 7.0}};
    requests->RequestAd(banner);
    Seconds(8);  // all three first loads are out
    for (const Case& c : cases) ASSERT_EQ(sdk.CountOf(c.load), 1) << c.load;
    for (int failure = 0; failure < 2; ++failure) {
        for (const Case& c : cases) {
            const int before = sdk.CountOf(c.load);
            sdk.LoadFailed(c.unit, "no fill");
            const float failedAt = E::Time::time;
            Seconds(c.delay - 0.3);
            EXPECT_EQ(sdk.CountOf(c.load), before) << c.load << " retried early";
            Seconds(0.6);
            ASSERT_EQ(sdk.CountOf(c.load), before + 1) << c.load << " after failure " << failure;
            // The latch, the wait and the queue each take up to a frame.
            EXPECT_NEAR(sdk.TimesOf(c.load).back() - failedAt, c.delay, 0.4) << c.load;
        }
    }
}

// The checker decides only the re-requests: the first loads and direct requests go out anyway.
TEST_F(Ads, ADeviceSetWithoutForcedAdsStopsTheirRetriesOnly) {
    struct NoForcedAds final : A::AdCheckerBase {
        void InitChecker() override {}
        bool IsCanLoadCommonForceAd() override { return false; }
    };
    Build(EditorUnits(), true, std::make_shared<NoForcedAds>());
    Seconds(3);
    ASSERT_EQ(sdk.CountOf("LoadInterstitial"), 1);
    ASSERT_EQ(sdk.CountOf("LoadRewardedAd"), 1);
    sdk.LoadFailed(INTER, "no fill");
    sdk.LoadFailed(REWARD, "no fill");
    Seconds(15);
    EXPECT_EQ(sdk.CountOf("LoadInterstitial"), 1);
    EXPECT_EQ(sdk.CountOf("LoadRewardedAd"), 2);
}

TEST_F(Ads, RewardAndCloseBeforeTheSameFrameRunCloseThenRewardWithTheLoadRecord) {
    Build();
    LoadFullScreenAds();
    std::vector<std::string> order;
    reward
        ->RegisterCloseRewardAdCallback([&](const A::AdInfo& i) {
            order.push_back("close " + i.adNetwork);
            // Registered for the next video: this reward does not pay it.
            reward->RegisterSuccessWatchAdAdCallback([&](const A::AdInfo&) { order.push_back("next"); });
        })
        .RegisterSuccessWatchAdAdCallback([&](const A::AdInfo& i) { order.push_back("reward " + i.adNetwork); });
    ASSERT_TRUE(reward->StartShowAd());
    sdk.Displayed(REWARD);
    sdk.Rewarded(REWARD);
    sdk.Hidden(REWARD);
    EXPECT_TRUE(order.empty());
    Frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"close net-load", "reward net-load"}));
    EXPECT_FALSE(reward->IsLoadedAd());
    // 1 s after the close, and 2.5 s after the queue's last request.
    Seconds(3);
    EXPECT_EQ(sdk.CountOf("LoadRewardedAd"), 2);
}

// Networks report the reward when it is earned, before the close, or (some) after it: each
// pays its own video once, a repeated report pays nothing more, and a late one never pays the
// viewer of the next video.
TEST_F(Ads, AReportedRewardPaysItsVideoOnceWhetherItComesBeforeOrAfterTheClose) {
    Build();
    LoadFullScreenAds();
    for (const bool late : {false, true}) {
        SCOPED_TRACE(late);
        int paid = 0, next = 0;
        reward
            ->RegisterCloseRewardAdCallback([&](const A::AdInfo&) {
                reward->RegisterSuccessWatchAdAdCallback([&](const A::AdInfo&) { ++next; });
            })
            .RegisterSuccessWatchAdAdCallback([&](const A::AdInfo&) { ++paid; });
        ASSERT_TRUE(reward->StartShowAd());
        sdk.Displayed(REWARD);
        if (!late) {
            sdk.Rewarded(REWARD);
            Frames(1);
            EXPECT_EQ(paid, 1) << "paid while the video is still open";
        }
        sdk.Hidden(REWARD);
        Frames(1);
        sdk.Rewarded(REWARD);
        Frames(1);
        sdk.Rewarded(REWARD);
        Frames(1);
        EXPECT_EQ(paid, 1);
        EXPECT_EQ(next, 0) << "the next video's viewer is not paid by this one";
        // The next video, started by whoever registered for it, drops nothing of it.
        sdk.Loaded(REWARD);
        Frames(1);
        ASSERT_TRUE(reward->StartShowAd());
        sdk.Rewarded(REWARD);
        sdk.Hidden(REWARD);
        Frames(1);
        EXPECT_EQ(next, 1);
        sdk.Loaded(REWARD);
        Frames(1);
    }
}

TEST_F(Ads, NothingLoadedRefusesTheShowAndItsCallbacksNeverFire) {
    Build();
    int fired = 0;
    inter->RegisterCloseAdCallback([&](const A::AdInfo&) { ++fired; }).RegisterFailToShowAdCallback([&] { ++fired; });
    EXPECT_FALSE(inter->StartShowAd());
    reward->RegisterCloseRewardAdCallback([&](const A::AdInfo&) { ++fired; });
    EXPECT_FALSE(reward->StartShowAd());
    LoadFullScreenAds();
    sdk.Hidden(INTER);
    sdk.LoadFailed(INTER, "x");
    sdk.Hidden(REWARD);
    Frames(2);
    EXPECT_EQ(fired, 0);
}

TEST_F(Ads, EventsOfAnotherUnitChangeNothingAndAMissingDescriptionIsAnEmptyRecord) {
    Build();
    Seconds(3);
    const E::SdkAdInfo other = FakeAdSdk::Info("unit-other", "n");
    sdk.interstitial.onAdLoaded.Invoke("unit-other", &other);
    sdk.rewarded.onAdLoaded.Invoke("Unit-Reward", &other);
    EXPECT_FALSE(inter->Model()->AdReady());
    EXPECT_FALSE(reward->IsLoadedAd());

    sdk.Loaded(INTER);
    std::optional<A::AdInfo> closedWith;
    inter->RegisterCloseAdCallback([&](const A::AdInfo& i) { closedWith = i; });
    ASSERT_TRUE(inter->StartShowAd());
    sdk.Hidden(INTER, false);
    Frames(1);
    ASSERT_TRUE(closedWith);
    EXPECT_EQ(closedWith->adNetwork, "net-load");  // the record stored at load time
    EXPECT_EQ(closedWith->currencyCode, "USD");
    EXPECT_TRUE(A::MaxMediation::MaxAdInfoParser::ParseToBaseAdInfo(nullptr).IsEmpty());
}

// A video closed early pays nothing, not even to the next video's viewer; a display failure
// ends the show for whoever waits on it.
TEST_F(Ads, UnpaidClosesAndDisplayFailuresLeaveNoCallbackBehind) {
    Build();
    LoadFullScreenAds();
    int firstPaid = 0, secondPaid = 0, closes = 0;
    reward->RegisterSuccessWatchAdAdCallback([&](const A::AdInfo&) { ++firstPaid; });
    ASSERT_TRUE(reward->StartShowAd());
    sdk.Hidden(REWARD);
    Frames(1);
    sdk.Loaded(REWARD);
    reward->RegisterSuccessWatchAdAdCallback([&](const A::AdInfo&) { ++secondPaid; });
    ASSERT_TRUE(reward->StartShowAd());
    sdk.Rewarded(REWARD);
    sdk.Hidden(REWARD);
    Frames(1);
    EXPECT_EQ(firstPaid, 0);
    EXPECT_EQ(secondPaid, 1);

    sdk.Loaded(REWARD);
    reward->RegisterSuccessWatchAdAdCallback([&](const A::AdInfo&) { ++firstPaid; })
        .RegisterCloseRewardAdCallback([&](const A::AdInfo&) { ++closes; });
    ASSERT_TRUE(reward->StartShowAd());
    sdk.DisplayFailed(REWARD);
    Frames(1);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(firstPaid, 0);

    int failed = 0;
    inter->RegisterFailToShowAdCallback([&] { ++failed; }).RegisterCloseAdCallback([&](const A::AdInfo&) { ++closes; });
    ASSERT_TRUE(inter->StartShowAd());
    sdk.DisplayFailed(INTER);
    Frames(1);
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(inter->IsShowing());
    sdk.Hidden(INTER);
    Frames(1);
    EXPECT_EQ(closes, 1);
}

TEST_F(Ads, TheBannerShowsItselfWhenItLoadsAndRevenueIsAlwaysInDollars) {
    Build();
    requests->RequestAd(banner);
    Seconds(6);  // behind the first two loads
    ASSERT_EQ(sdk.CountOf("CreateBanner"), 1);
    sdk.Loaded(BANNER);
    EXPECT_EQ(sdk.CountOf("ShowBanner"), 1);
    EXPECT_TRUE(banner->IsShown());
    const E::SdkAdInfo paid = FakeAdSdk::Info(BANNER, "n", 0.25);
    const A::AdInfo record = A::MaxMediation::MaxAdInfoParser::ParseToBaseAdInfo(&paid);
    EXPECT_EQ(record.currencyCode, "USD");
    EXPECT_DOUBLE_EQ(record.revenue, 0.25);
}

}  // namespace
}  // namespace AdsTests
