// The ad policy: when a forced ad may come, the forced and rewarded flows with their cover,
// callbacks, time stamps and counts, the banner's single request, and the failure counts.
#include <gtest/gtest.h>

#include "ads/AdsFixture.h"
#include "data/remote/RemoteValues.h"

namespace AdsTests {
namespace {

// A case must call Build before Moves or CloseForcedAd, since both go through manager, which is
// null until then.
class Policy : public AdsScene {
protected:
    // The tuning the cases are written for: first forced ad after 150 moves, then 30 s and 5
    // moves apart; 300 s after the last ad for one after a scoring match.
    RemoteValues Tuning() const {
        RemoteValues v;
        v.timeToShowNextForceAd = 30;
        v.minMoveShowBanner = 50;
        v.minMoveToShowForceFirstPlay = 150;
        v.minMoveToShowForceNextAd = 5;
        v.minTimeShowMatchedForceAd = 300;
        v.isShowForceMatch = true;
        return v;
    }
    // Goes through CountMove once per move, so every total on the way is passed; the banner case
    // relies on this to hit its exact move.
    void Moves(int n) {
        for (int i = 0; i < n; ++i) manager->CountMove();
    }
    // A forced ad seen and closed now, which restarts both gaps.
    void CloseForcedAd() {
        // The order matters: the unit must be ready before the request, 0.6 s outlasts the half
        // second of cover so that the ad is really up, and the last frame lets the manager act on
        // the close.
        LoadFullScreenAds();
        manager->ShowForceAd(1, "Pause", {});
        Seconds(0.6);
        sdk.Hidden(INTER);
        Frames(1);
    }
};

TEST_F(Policy, TheFirstForcedAdWaitsForTheMovesOfTheRun) {
    Build();
    manager->ApplyRemoteValues(Tuning());
    // Puts the 30 s and 300 s gaps well behind, so the move count alone decides: 149 moves refuse
    // both kinds of forced ad and the 150th lets both through.
    clock.Advance(1000);
    Moves(149);
    EXPECT_FALSE(manager->CheckShowForceAd(false));
    EXPECT_FALSE(manager->CheckShowForceAd(true));
    Moves(1);
    EXPECT_TRUE(manager->CheckShowForceAd(false));
    EXPECT_TRUE(manager->CheckShowForceAd(true));
}

TEST_F(Policy, ForcedAdGapsInTimeAndMoves) {
    struct Case {
        bool isMatch;
        bool showForceMatch;
        int secondsSinceAd;
        int movesSinceAd;
        bool allowed;
    };
    // The rows sit on both sides of each limit: 29 and 30 s, 4 and 5 moves, 299 and 300 s for a
    // match. The match row allowed at 0 moves shows that the move gap does not bind match ads, and
    // the last row that isShowForceMatch off refuses one even when 300 s and 10 moves have passed.
    const Case cases[] = {
        {false, true, 29, 10, false}, {false, true, 30, 10, true},  {false, true, 30, 4, false},
        {false, true, 30, 5, true},   {true, true, 299, 0, false},  {true, true, 300, 0, true},
        {true, false, 300, 10, false},
    };
    Build();
    // Meets the 150 moves asked before a first ad, which leaves the gaps as the only thing the
    // rows test.
    Moves(150);
    CloseForcedAd();
    for (const Case& c : cases) {
        RemoteValues v = Tuning();
        v.isShowForceMatch = c.showForceMatch;
        manager->ApplyRemoteValues(v);
        // Set from the last stamp rather than advanced, so the elapsed time is exact whatever
        // earlier rows did: a row with 29 stands one second short of the 30 s limit.
        clock.Set(manager->LastAdTimeStamp() + c.secondsSinceAd);
        Moves(c.movesSinceAd);
        EXPECT_EQ(manager->CheckShowForceAd(c.isMatch), c.allowed)
            << (c.isMatch ? "match " : "") << c.secondsSinceAd << " s, " << c.movesSinceAd << " moves";
        // Back to zero moves since the ad for the next case.
        CloseForcedAd();
    }
}

TEST_F(Policy, AForcedAdShowsBehindTheCoverAndItsCloseRunsTheCallbackAndRestartsTheGaps) {
    Build();
    manager->ApplyRemoteValues(Tuning());
    Moves(160);
    LoadFullScreenAds();
    clock.Advance(100);
    int called = 0;
    manager->ShowForceAd(1, "Pause", [&] { ++called; });
    // The flag drops with the request itself, before the cover has run its time and the ad is on
    // screen.
    EXPECT_FALSE(showAdOnPause);
    EXPECT_EQ(cover, (std::vector<bool>{true}));
    Seconds(0.3);
    EXPECT_EQ(sdk.CountOf("ShowInterstitial"), 0);  // the cover shows half a second first
    Seconds(0.3);
    ASSERT_EQ(sdk.CountOf("ShowInterstitial"), 1);
    sdk.Displayed(INTER);
    // Index 0 of the counts is the forced ad, 1 the rewarded video and 2 the banner.
    EXPECT_EQ(manager->RequestAdCounts()[0], 1);
    EXPECT_EQ(manager->LoadedAdCounts()[0], 1);
    EXPECT_EQ(manager->ShowingAd(), A::AdType::Force);
    // Twenty seconds pass with the ad open, so the stamp check below can tell the time of the
    // close from the time of the showing.
    clock.Advance(20);
    sdk.Hidden(INTER);
    // The close event alone does not run the callback; it comes with the next frame.
    EXPECT_EQ(called, 0);
    Frames(1);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(cover, (std::vector<bool>{true, false}));
    EXPECT_EQ(manager->LastAdTimeStamp(), clock.NowUnixSeconds());
    EXPECT_EQ(manager->MoveCountSinceLastAd(), 0);
    EXPECT_FALSE(manager->ShowingAd());
}

TEST_F(Policy, RefusedOrUnavailableForcedAdsRunTheCallbackAtOnce) {
    struct Case {
        const char* what;
        int moves;
        bool streak;
        bool loaded;
        int forceRequests;
    };
    // The first two rows are refused by the policy and count no request, even with an ad loaded.
    // The third passes the policy and counts one, though there is nothing to show. In all three
    // the caller gets its callback inside ShowForceAd and no cover appears.
    const Case cases[] = {
        {"tutorial not far enough", 160, false, true, 0},
        {"too few moves", 149, true, true, 0},
        {"nothing loaded", 160, true, false, 1},
    };
    for (const Case& c : cases) {
        // The fake service outlives each row's objects, so a unit made ready by an earlier row
        // would spoil the one with nothing loaded.
        sdk.ready.clear();
        Build();
        manager->ApplyRemoteValues(Tuning());
        streakUnlocked = c.streak;
        Moves(c.moves);
        if (c.loaded) LoadFullScreenAds();
        int called = 0;
        manager->ShowForceAd(1, "Reset", [&] { ++called; });
        EXPECT_EQ(called, 1) << c.what;
        EXPECT_TRUE(cover.empty()) << c.what;
        EXPECT_EQ(manager->RequestAdCounts()[0], c.forceRequests) << c.what;
        // The row's objects go before the next Build, which would otherwise just overwrite the
        // pointers. The frame lets the destruction take place, and cover is cleared after it so
        // the next row starts from an empty record.
        E::Destroy(root);
        Frames(1);
        cover.clear();
    }
}

// The pause-ad flag is down while an ad is up. An ad that paused the app leaves it to the resume
// (which sets it again after deciding that this pause was the ad's); one that paused nothing
// sets it again at its close, or the player's next long pause would go without its ad.
TEST_F(Policy, ThePauseAdFlagComesBackAtTheCloseOnlyWhenTheAdPausedNothing) {
    for (const bool forced : {true, false})
        for (const bool adPausedTheApp : {false, true}) {
            SCOPED_TRACE(std::string(forced ? "forced" : "rewarded") + (adPausedTheApp ? ", paused" : ""));
            Build();
            manager->ApplyRemoteValues(Tuning());
            Moves(160);
            LoadFullScreenAds();
            // Set again for each round because the field belongs to the fixture: a round in which
            // the app was paused leaves it down, and the check after the request would then prove
            // nothing.
            showAdOnPause = true;
            if (forced) {
                manager->ShowForceAd(1, "Pause", {});
                // Only the forced ad needs this wait, because it shows behind the cover first; a
                // rewarded video reaches the service within the call.
                Seconds(0.6);
            } else {
                manager->ShowRewardedVideo([](const A::AdInfo&) {}, A::AdSourceCalled::NewBestPU);
            }
            EXPECT_FALSE(showAdOnPause);
            if (adPausedTheApp) manager->OnApplicationPause(true);
            sdk.Hidden(forced ? INTER : REWARD);
            Frames(1);
            EXPECT_EQ(showAdOnPause, !adPausedTheApp);
            E::Destroy(root);
            Frames(1);
        }
}

TEST_F(Policy, ARewardedVideoPaysOnTheFrameAfterTheRewardAndMovesOnlyTheTimeStamp) {
    Build();
    LoadFullScreenAds();
    Moves(7);
    const int stampBefore = manager->LastAdTimeStamp();
    int paid = 0;
    clock.Advance(50);
    manager->ShowRewardedVideo([&](const A::AdInfo&) { ++paid; }, A::AdSourceCalled::NewBestPU);
    ASSERT_EQ(sdk.CountOf("ShowRewardedAd"), 1);
    sdk.Displayed(REWARD);
    EXPECT_EQ(manager->RequestAdCounts()[1], 1);
    sdk.Rewarded(REWARD);
    EXPECT_EQ(paid, 0);
    Frames(1);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(manager->LastAdTimeStamp(), stampBefore + 50);
    // A rewarded video restarts the time gap but not the move gap, so the 7 moves still count
    // towards the next forced ad.
    EXPECT_EQ(manager->MoveCountSinceLastAd(), 7);

    // Closed early: no pay and no new time stamp.
    sdk.Hidden(REWARD);
    Frames(1);
    // The close marked the unit as not ready, so it needs a new load before a second video can be
    // shown.
    sdk.Loaded(REWARD);
    clock.Advance(50);
    manager->ShowRewardedVideo([&](const A::AdInfo&) { ++paid; }, A::AdSourceCalled::StarBoxPU);
    sdk.Hidden(REWARD);
    // Pay comes one frame after its event, so two frames are enough for a wrong payment to show
    // up.
    Frames(2);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(manager->LastAdTimeStamp(), stampBefore + 50);
}

TEST_F(Policy, EachRewardedRequestWithoutAVideoOpensTheNoticeAndCountsWhenOnline) {
    Build();
    manager->ShowRewardedVideo([](const A::AdInfo&) {}, A::AdSourceCalled::NewBestPU);
    manager->ShowRewardedVideo([](const A::AdInfo&) {}, A::AdSourceCalled::NewBestPU);
    // Offline, the notice still opens but the request is not counted, hence 3 notices against 2
    // requests.
    device.reachable = false;
    manager->ShowRewardedVideo([](const A::AdInfo&) {}, A::AdSourceCalled::NewBestPU);
    EXPECT_EQ(adErrors, 3);
    EXPECT_EQ(manager->RequestAdCounts()[1], 2);
}

TEST_F(Policy, TheBannerIsRequestedOnTheExactMoveAndMovesAreCapped) {
    struct Case {
        int minMoveShowBanner;
        int moves;
        int bannerLoads;
    };
    // 49 moves ask for no banner, the 50th asks once, and going on to 120 does not ask again. A
    // threshold of 0 gives no request in 60 moves.
    const Case cases[] = {{50, 49, 0}, {50, 50, 1}, {50, 120, 1}, {0, 60, 0}};
    for (const Case& c : cases) {
        sdk.calls.clear();
        Build();
        RemoteValues v = Tuning();
        v.minMoveShowBanner = c.minMoveShowBanner;
        manager->ApplyRemoteValues(v);
        Moves(c.moves);
        // Gives the request queue time to get to the banner, as it spaces the loads it sends out.
        Seconds(8);
        EXPECT_EQ(sdk.CountOf("CreateBanner"), c.bannerLoads) << c.minMoveShowBanner << " / " << c.moves;
        E::Destroy(root);
        Frames(1);
    }
    Build();
    manager->SetMoveCountSinceFirstPlay(10001);
    EXPECT_EQ(manager->MoveCountSinceFirstPlay(), 10000);
    EXPECT_EQ(storedMoveTotal, 10000);
    // The setter caps the total at 10000, both in memory and in what it stores, yet the count
    // since the last ad reads 1, not the total that was passed in.
    EXPECT_EQ(manager->MoveCountSinceLastAd(), 1);
}

TEST_F(Policy, LoadFailuresAreCountedPerErrorTextAndKindUntilTheResumeReport) {
    Build();
    Seconds(6);
    sdk.LoadFailed(INTER, "timeout");
    Seconds(13);
    sdk.LoadFailed(INTER, "timeout");
    sdk.LoadFailed(REWARD, "timeout");
    ASSERT_EQ(manager->LoadAdFailedDic().size(), 1u);
    EXPECT_EQ(manager->LoadAdFailedDic()[0].first, "timeout");
    // Failures with the same text share one entry, which holds a count per kind: two forced, one
    // rewarded, no banner.
    EXPECT_EQ(manager->LoadAdFailedDic()[0].second, (A::AdCounts{2, 1, 0}));

    // Without analytics nothing is reported and the counts stay; with it they go out.
    manager->OnApplicationPause(false);
    EXPECT_EQ(manager->LoadAdFailedDic().size(), 1u);
    auto* analytics = E::GameObject::Create("Analytics", root)->AddComponent<AnalyticManager>();
    manager->SetAnalytics(analytics, nullptr);
    manager->OnApplicationPause(false);
    EXPECT_TRUE(manager->LoadAdFailedDic().empty());
}

TEST_F(Policy, AnAppPauseResetsTheOpportunityCounts) {
    Build();
    manager->ShowRewardedVideo([](const A::AdInfo&) {}, A::AdSourceCalled::OutOfRotate);
    // Adds one banner request and puts the 2 passed in under the loaded banners, while the video
    // asked for above had nothing loaded and counts as a request only.
    manager->BannerShowAnalytic(2);
    EXPECT_EQ(manager->RequestAdCounts(), (A::AdCounts{0, 1, 1}));
    EXPECT_EQ(manager->LoadedAdCounts(), (A::AdCounts{0, 0, 2}));
    // Going into pause clears these counts, whereas the load failures are dealt with on the way
    // back, when the argument is false.
    manager->OnApplicationPause(true);
    EXPECT_EQ(manager->RequestAdCounts(), (A::AdCounts{}));
    EXPECT_EQ(manager->LoadedAdCounts(), (A::AdCounts{}));
}

}  // namespace
}  // namespace AdsTests
