/*
 * Runs the forced and rewarded ad flows and keeps the counts behind the ad reports. A forced ad
 * passes the checks in ShowForceAd, then a coroutine covers the game, hooks callbacks into the
 * interstitial controller and starts the show; a rewarded video does the same without the cover.
 * Both flows clear the pause-ad flag with BeginAdAway and hand it back through EndAdAway. Opened
 * and missed ads feed requestAd and loadedAd, which OnApplicationPause reports and resets.
 * Controllers and services may be absent, so their references are looked up and tested at each
 * use.
 */
#include "ads/policy/AdManager.h"

#include <algorithm>

#include "ads/framework/AdDevice.h"
#include "ads/framework/AdInitiator.h"
#include "ads/framework/AdRequestController.h"
#include "ads/policy/GlimmetAds.h"
#include "ads/rules/ForceAdRules.h"
#include "common/Helper.h"
#include "data/remote/RemoteConfigManager.h"
#include "data/remote/RemoteValues.h"
#include "services/AnalyticManager.h"

namespace Brackle::Quillory::Main {

namespace E = Brackle::Engine;
using Brackle::Ads::AdAction;
using Brackle::Ads::AdInfo;
using Brackle::Ads::AdType;

namespace {
bool IsNetworkReachable() { return Brackle::Ads::AdDevice::Get().IsNetworkReachable(); }
// AdType's values 0 to 2 are the slots of AdCounts, so a new kind needs a longer array too.
constexpr std::size_t Index(AdType type) { return static_cast<std::size_t>(type); }
}  // namespace

void AdManager::SetControllers(const Controllers& c) {
    adRequestController = c.adRequestController;
    bannerAdController = c.bannerAdController;
    interstitialAdController = c.interstitialAdController;
    rewardAdController = c.rewardAdController;
}

void AdManager::SetAnalytics(AnalyticManager* a, AdjustAnalytics* b) {
    analytics = a;
    attribution = b;
}

void AdManager::SetRemoteConfig(RemoteConfigManager* remote) { remoteConfig = remote; }

AnalyticManager* AdManager::Analytics() const { return analytics.Get(); }
AdjustAnalytics* AdManager::Attribution() const { return attribution.Get(); }

void AdManager::Awake() {
    if (!AwakeSingleton()) return;
    // The first forced ad is timed from here. Left at 0, the time since the last ad would be
    // decades and the time gaps would hold at once.
    lastAdTimeStamp = Helper::GetTimestampSecond();
}

void AdManager::Start() { StartCoroutine(LoadRemoteValues()); }

E::Task AdManager::LoadRemoteValues() {
    // The reference is looked up at each test, so the remote configuration may be handed in after
    // Start. There is no time limit: until the fetch ends, the built-in values stay in force.
    co_await E::WaitUntil{[this] {
        const RemoteConfigManager* remote = remoteConfig.Get();
        return remote && remote->IsDoneFetch();
    }};
    if (const RemoteConfigManager* remote = remoteConfig.Get()) ApplyRemoteValues(*remote);
}

void AdManager::ApplyRemoteValues(const RemoteValues& v) {
    timeToShowAd = static_cast<float>(v.TimeToShowNextForceAd());
    minMoveShowBanner = v.MinMoveShowBanner();
    minMoveToShowForce1stPlay = v.MinMoveToShowForceFirstPlay();
    minMoveToShowForce2Ads = v.MinMoveToShowForceNextAd();
    timeToShowRating = v.TimeShowRating();
    timePauseApp = v.TimePauseAppShowAd();
    minTimeShowMatchedForceAd = v.MinTimeShowMatchedForceAd();
    isShowForceAdMatch = v.IsShowForceMatch();
    isShowForceAdPauseApp = v.IsShowForcePauseApp();
    isLoadedRemote = true;
}

bool AdManager::IsRewardAdLoaded() const {
    GlimmetRewardAdController* c = rewardAdController.Get();
    return c && c->IsLoadedAd();
}

bool AdManager::IsInterstitialAdLoaded() const {
    GlimmetInterstitialAdController* c = interstitialAdController.Get();
    return c && c->IsLoadedAd();
}

std::optional<AdType> AdManager::ShowingAd() const {
    if (const auto* c = interstitialAdController.Get(); c && c->IsShowing()) return AdType::Force;
    if (const auto* c = rewardAdController.Get(); c && c->IsShowing()) return AdType::Reward;
    return std::nullopt;
}

bool AdManager::IsBannerShown() const {
    const GlimmetBannerAdController* c = bannerAdController.Get();
    return c && c->IsShown();
}

bool AdManager::IsAdInitCompleted() const {
    const Brackle::Ads::AdRequestController* q = adRequestController.Get();
    const Brackle::Ads::AdInitiator* initiator = q ? q->Initiator() : nullptr;
    return initiator && initiator->IsInitCompleted();
}

// ---- Moves.

void AdManager::SetMoveCountSinceFirstPlay(int value) {
    // Only the exact hit asks, so the banner is requested once per run.
    if (value == minMoveShowBanner)
        if (Brackle::Ads::AdRequestController* q = adRequestController.Get()) q->RequestAd(bannerAdController.Get());
    // The rules work on a copy, and the two move counts are written back; CountForceAdMove leaves
    // the time stamp alone.
    ForceAdCounters counters{moveCountSinceFirstPlay, moveCountSinceLastAd, lastAdTimeStamp};
    CountForceAdMove(counters, value);
    moveCountSinceFirstPlay = counters.moveCountSinceFirstPlay;
    moveCountSinceLastAd = counters.moveCountSinceLastAd;
    if (game.storeMoveCountTotal) game.storeMoveCountTotal(moveCountSinceFirstPlay);
}

// ---- Forced ads.

bool AdManager::CheckShowForceAd(bool isMatch) {
    // With the built-in values, 150 moves into the run, 5 moves and 30 s after the last ad, a
    // plain ask is allowed, while an ask after a match is refused until 300 s have passed.
    const ForceAdTuning tuning{timeToShowAd, minMoveToShowForce1stPlay, minMoveToShowForce2Ads,
                               minTimeShowMatchedForceAd, isShowForceAdMatch};
    return ForceAdTimingAllows(tuning, {moveCountSinceFirstPlay, moveCountSinceLastAd, lastAdTimeStamp},
                               Helper::GetTimestampSecond(), isMatch);
}

void AdManager::ShowForceAd(int adToShow, const std::string& reason, std::function<void()> callback) {
    const bool streakUnlocked = game.isStreakUnlock && game.isStreakUnlock();
    // Of the timing rules only the first-play minimum is tested here; the gaps since the last ad
    // are left to CheckShowForceAd. The callback runs on refusal too, so the caller's flow goes on
    // without an ad.
    if (adToShow <= 0 || !streakUnlocked || moveCountSinceFirstPlay < minMoveToShowForce1stPlay ||
        Brackle::Ads::AdMemoryChecker::IsDeviceWeak()) {
        if (callback) callback();
        return;
    }
    StartCoroutine(ShowForceAdSequence(reason, std::move(callback)));
}

// Both parameters are taken by value, because the coroutine goes on after ShowForceAd has returned
// and its arguments may be gone.
E::Task AdManager::ShowForceAdSequence(std::string reason, std::function<void()> callback) {
    GlimmetInterstitialAdController* controller = interstitialAdController.Get();
    if (!controller || !controller->IsLoadedAd()) {
        ShowAdFail(callback, AdType::Force);
        co_return;
    }
    BeginAdAway();
    if (game.stopPlayGame) game.stopPlayGame(true);
    co_await E::WaitForSeconds{FORCE_AD_COVER_WAIT};

    // The hook is copied and the manager held through a reference that can turn null, so the ad's
    // callbacks can still run the caller's callback and lift the cover once the manager is gone.
    const std::function<void(bool)> stopPlay = game.stopPlayGame;
    const E::ObjectRef<AdManager> self(this);
    const std::function<void()> extended = [callback, stopPlay, self] {
        if (AdManager* m = self.Get()) m->EndAdAway();
        if (callback) callback();
        if (stopPlay) stopPlay(false);
    };
    // Looked up again, since the controller may have been destroyed during the half-second wait.
    controller = interstitialAdController.Get();
    if (!controller) {
        if (stopPlay) stopPlay(false);
        ShowAdFail(extended, AdType::Force);
        co_return;
    }
    controller->SetBtnClick(reason);
    controller
        ->RegisterCloseAdCallback([extended, self](const AdInfo&) {
            extended();
            // Looked up only after the caller's callback has run, as that may have destroyed the
            // manager. The callback therefore still sees the old time stamp and move count.
            if (AdManager* m = self.Get()) {
                m->lastAdTimeStamp = Helper::GetTimestampSecond();
                m->moveCountSinceLastAd = 0;
            }
        })
        .RegisterFailToShowAdCallback(extended)
        .RegisterOpenAdCallback([self, reason](const AdInfo& info) {
            AdManager* m = self.Get();
            if (!m) return;
            // An opened ad counts as requested and as loaded, a miss only as requested: two ads
            // opened and one missed while online give 3 requested and 2 loaded.
            m->requestAd[Index(AdType::Force)] += 1;
            m->loadedAd[Index(AdType::Force)] += 1;
            if (AnalyticManager* a = m->Analytics()) a->LogAd(AdAction::Trigger, AdType::Force, info, reason);
        });
    if (!controller->StartShowAd()) {
        // The ad went away during the wait.
        if (stopPlay) stopPlay(false);
        ShowAdFail(extended, AdType::Force);
    }
}

void AdManager::ShowAdFail(const std::function<void()>& callback, AdType adType) {
    // A miss while offline is not counted as a request. Banners are left out because
    // BannerShowAnalytic counts theirs.
    if (adType != AdType::Banner && IsNetworkReachable()) requestAd[Index(adType)] += 1;
    if (callback) callback();
}

// ---- Rewarded videos.

void AdManager::ShowAdError() {
    if (game.showAdError) game.showAdError();
}

void AdManager::ShowRewardedVideo(AdCallback onSuccessRewardedVideo, Brackle::Ads::AdSourceCalled adSourceCalled,
                                  AdCallback onCloseRewardVideo) {
    if (Brackle::Ads::AdMemoryChecker::IsDeviceWeak()) {
        ShowAdError();
        return;
    }
    GlimmetRewardAdController* controller = rewardAdController.Get();
    if (!controller || !controller->IsLoadedAd()) {
        // Counted as in ShowAdFail. On this path neither of the caller's callbacks runs; the
        // player gets the notice instead.
        if (IsNetworkReachable()) requestAd[Index(AdType::Reward)] += 1;
        ShowAdError();
        return;
    }
    BeginAdAway();
    const std::string source(Brackle::Ads::AdSourceCalledName(adSourceCalled));
    controller->SetBtnClick(source);
    const E::ObjectRef<AdManager> self(this);
    controller
        ->RegisterCloseRewardAdCallback([self](const AdInfo&) {
            if (AdManager* m = self.Get()) m->EndAdAway();
        })
        .RegisterCloseRewardAdCallback(std::move(onCloseRewardVideo))
        .RegisterSuccessWatchAdAdCallback(std::move(onSuccessRewardedVideo))
        .RegisterSuccessWatchAdAdCallback([self, source](const AdInfo& info) {
            AdManager* m = self.Get();
            if (!m) return;
            // A watched video also restarts the time gap for forced ads: seen at second 1000, it
            // holds back a plain forced ad until 1030 with the built-in 30 s. The moves since the
            // last forced ad are kept.
            m->lastAdTimeStamp = Helper::GetTimestampSecond();
            if (AnalyticManager* a = m->Analytics()) a->LogAd(AdAction::Impression, AdType::Reward, info, source);
        })
        .RegisterOpenAdCallback([self, source](const AdInfo& info) {
            AdManager* m = self.Get();
            if (!m) return;
            m->requestAd[Index(AdType::Reward)] += 1;
            m->loadedAd[Index(AdType::Reward)] += 1;
            if (AnalyticManager* a = m->Analytics()) a->LogAd(AdAction::Trigger, AdType::Reward, info, source);
        });
    if (!controller->StartShowAd()) EndAdAway();
}

void AdManager::BeginAdAway() {
    if (game.setShowAdOnPause) game.setShowAdOnPause(false);
    // Cleared for each ad, so that EndAdAway judges only by pauses since this one began.
    appPausedDuringAd = false;
}

void AdManager::EndAdAway() {
    if (!appPausedDuringAd && game.setShowAdOnPause) game.setShowAdOnPause(true);
}

// ---- Counts and reports.

void AdManager::AddLoadFailedEvent(const std::string& error, AdType type) {
    // A linear search over a vector keeps the errors in the order they first came. An error met
    // once for a forced ad and twice for a rewarded one holds the counts 1, 2, 0.
    auto it = std::find_if(loadAdFailedDic.begin(), loadAdFailedDic.end(),
                           [&](const auto& entry) { return entry.first == error; });
    if (it == loadAdFailedDic.end()) it = loadAdFailedDic.insert(loadAdFailedDic.end(), {error, Brackle::Ads::AdCounts{}});
    it->second[Index(type)] += 1;
}

void AdManager::BannerShowAnalytic(int inAdLoaded) {
    // With inAdLoaded 0 only the request count grows; with 1 both do.
    requestAd[Index(AdType::Banner)] += 1;
    loadedAd[Index(AdType::Banner)] += inAdLoaded;
}

void AdManager::OnApplicationPause(bool paused) {
    AnalyticManager* a = Analytics();
    if (paused) {
        appPausedDuringAd = true;
        if (a) a->LogAdCheck(requestAd, loadedAd);
        // Reset even when analytics is unset, whereas the failure counts below are kept until a
        // resume finds it set.
        requestAd = {};
        loadedAd = {};
        return;
    }
    if (!a || loadAdFailedDic.empty()) return;
    for (const auto& [error, counts] : loadAdFailedDic)
        if (counts[0] + counts[1] + counts[2] > 0) a->LogAdFailed(error, counts);
    loadAdFailedDic.clear();
}

}  // namespace Brackle::Quillory::Main
