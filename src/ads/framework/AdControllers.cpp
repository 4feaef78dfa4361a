/*
 * Drives banner, interstitial and rewarded ads from model creation to reload. Awake has the
 * subclass create its model, SetCallbackToAdModel binds the model's events to the Handle methods,
 * and those mostly record what happened in flags and stored infos. Update consumes the flags,
 * settles the registered callbacks and schedules the next load, which after its delay reaches the
 * shared request queue through RequestNewAd. For an interstitial or rewarded show the game
 * registers its callbacks first and then calls StartShowAd, which drops them when no ad is loaded.
 */
#include "ads/framework/AdControllers.h"

#include "ads/framework/AdDevice.h"
#include "ads/framework/AdLog.h"
#include "ads/framework/AdRequestController.h"

namespace Brackle::Ads {

namespace E = Brackle::Engine;

// ---- Base.

void AdControllerBase::SetAdRequestController(AdRequestController* requests) { _adRequestController = requests; }

void AdControllerBase::RequestNewAd() {
    if (!IsDeviceCanLoadAd()) return;
    // With the queue unset or gone the attempt ends silently; nothing here schedules another.
    if (AdRequestController* requests = _adRequestController.Get()) requests->RequestAd(this);
}

void AdControllerBase::StartDelayedRequest(int timeInMs) { StartCoroutine(DelayedRequest(timeInMs)); }

E::Task AdControllerBase::DelayedRequest(int timeInMs) {
    // The float division keeps fractions of a second: 7000 gives 7.0 s, 1500 would give 1.5 s.
    // Whether the device may load this kind is asked after the wait, inside RequestNewAd.
    co_await E::WaitForSeconds{static_cast<float>(timeInMs) / 1000.0f};
    RequestNewAd();
}

// ---- Banner.

void BannerAdControllerBase::Awake() {
    CreateBannerAdModelBase();
    // The handler captures this, so the subscription has to end before the component does. A
    // subclass that overrides Awake or OnDestroy must still call the base version.
    lowMemorySubscription = AdMemoryChecker::s_OnLowMemory.Subscribe([this] { OnLowMemory(); });
}

void BannerAdControllerBase::OnDestroy() {
    if (lowMemorySubscription) AdMemoryChecker::s_OnLowMemory.Unsubscribe(lowMemorySubscription);
    lowMemorySubscription = 0;
}

void BannerAdControllerBase::SetCallbackToAdModel(BannerAdModelBase* bannerAdModel) {
    if (!bannerAdModel) return;
    // The first two slots stay empty because this controller reacts to load, failure and payment.
    // The lambdas capture this, so the model must not raise events after the controller is gone.
    bannerAdModel->SetCallback(
        {}, {}, [this](const AdInfo& info) { HandleAdLoadSuccess(info); },
        [this](const std::string& error) { HandleAdLoadFail(error); }, [this](const AdInfo& info) { HandleAdPaid(info); });
}

void BannerAdControllerBase::HandleAdLoadSuccess(const AdInfo&) { AdLog::Write("banner ad load success"); }

void BannerAdControllerBase::HandleAdLoadFail(const std::string&) {
    AdLog::WriteFailure("banner ad load failed");
    // Several failures before the next Update collapse into one retry, 7 seconds later.
    _isFailedLoadBannerAd = true;
}

void BannerAdControllerBase::HandleAdPaid(const AdInfo& info) {
    // Stored before the flag is raised, so OnAdPaid, which takes no argument, finds the payment
    // here.
    paidAdInfo = info;
    _isOnAdPaid = true;
}

void BannerAdControllerBase::Update() {
    if (_isFailedLoadBannerAd) {
        // Cleared before acting, so a failure reported during the call stays latched for the next
        // frame.
        _isFailedLoadBannerAd = false;
        RequestNewAdAfterSecons(MIN_SECONDS_TO_REQUEST_WHEN_REQUEST_FAILED_IN_MS);
    }
    if (_isOnAdPaid) {
        _isOnAdPaid = false;
        OnAdPaid();
    }
}

void BannerAdControllerBase::OnLowMemory() {
    // Once: the banner goes for good at the first shortage.
    if (lowMemorySubscription) AdMemoryChecker::s_OnLowMemory.Unsubscribe(lowMemorySubscription);
    // Zero means no subscription, which keeps OnDestroy from ending the same one twice.
    lowMemorySubscription = 0;
    StartDestroyAd();
}

// ---- Interstitial.

void InterstitialAdControllerBase::Awake() { CreateInterstitialAdModelBase(); }

void InterstitialAdControllerBase::SetCallbackToAdModel(InterstitialModelBase* forceAdModel) {
    if (!forceAdModel) return;
    forceAdModel->SetCallback([this](const std::string& error) { HandleLoadedFail(error); },
                              [this](const AdInfo& info) { HandleLoadedSucess(info); },
                              [this](const AdInfo& info) { HandleForceInterstialAdClosed(info); },
                              [this](const AdInfo& info) { HandleAdOpening(info); },
                              [this](const AdInfo& info) { HandleAdPaid(info); });
    // A display failure has its own setter and is handled apart from a load failure: it is
    // latched, and its retry comes sooner.
    forceAdModel->SetDisplayFailedCallback([this](const std::string& error) { HandleAdDisplayFailed(error); });
}

InterstitialAdControllerBase& InterstitialAdControllerBase::RegisterCloseAdCallback(
    std::function<void(const AdInfo&)> onCloseForceInterstial) {
    _onCloseForceInterstial.Add(std::move(onCloseForceInterstial));
    return *this;
}

InterstitialAdControllerBase& InterstitialAdControllerBase::RegisterFailToShowAdCallback(
    std::function<void()> onFailToShowInterstial) {
    _onFailToShowInterstial.Add(std::move(onFailToShowInterstial));
    return *this;
}

InterstitialAdControllerBase& InterstitialAdControllerBase::RegisterOpenAdCallback(
    std::function<void(const AdInfo&)> onOpenInterstial) {
    _onOpenInterstial.Add(std::move(onOpenInterstial));
    return *this;
}

// Kept until the ad closes: Update hands this load-time info to the close callbacks, not the one
// the close event brings.
void InterstitialAdControllerBase::HandleLoadedSucess(const AdInfo& info) { adInfo = info; }

void InterstitialAdControllerBase::HandleAdPaid(const AdInfo& info) {
    paidAdInfo = info;
    _isOnAdPaid = true;
}

void InterstitialAdControllerBase::HandleLoadedFail(const std::string&) {
    _isOnLoadedFailed = true;
    isShowing = false;
    // The failure callbacks are taken and the other lists emptied before anything is invoked, so
    // callbacks that a failure handler registers for a later show survive. The retry is left to
    // Update through the flag, 12 seconds on.
    auto failed = _onFailToShowInterstial.Take();
    _onCloseForceInterstial.Clear();
    _onOpenInterstial.Clear();
    failed.InvokeOnce();
}

void InterstitialAdControllerBase::HandleAdOpening(const AdInfo& info) { _onOpenInterstial.InvokeOnce(info); }

void InterstitialAdControllerBase::HandleForceInterstialAdClosed(const AdInfo&) {
    // If the opening was never reported, its callbacks would otherwise wait and fire for the next
    // ad.
    _onOpenInterstial.Clear();
    _isOnClosedForcedInterestial = true;
    AdLog::Write("interstitial ad close");
}

void InterstitialAdControllerBase::HandleAdDisplayFailed(const std::string& error) {
    _onOpenInterstial.Clear();
    _isOnDisplayFailed = true;
    AdLog::WriteFailure("interstitial ad display failed: " + error);
}

void InterstitialAdControllerBase::Update() {
    if (_isOnClosedForcedInterestial) {
        _isOnClosedForcedInterestial = false;
        // Reset before the callbacks run, so a close handler that asks IsShowing gets false and
        // may start another show.
        isShowing = false;
        // A show ends in either a close or a failure. Taking one list and clearing the other
        // before invoking settles this show and leaves room for what the callbacks register for
        // the next one.
        auto closed = _onCloseForceInterstial.Take();
        _onFailToShowInterstial.Clear();
        closed.InvokeOnce(adInfo);
        RequestNewAdAfterSecons(INTERVAL_LOAD_NEXT_AD_AFTER_WATCH_IN_MS);
    }
    if (_isOnDisplayFailed) {
        _isOnDisplayFailed = false;
        isShowing = false;
        auto failed = _onFailToShowInterstial.Take();
        _onCloseForceInterstial.Clear();
        failed.InvokeOnce();
        RequestNewAdAfterSecons(INTERVAL_LOAD_NEXT_AD_AFTER_WATCH_IN_MS);
    }
    if (_isOnLoadedFailed) {
        _isOnLoadedFailed = false;
        RequestNewAdAfterSecons(MIN_SECONDS_TO_REQUEST_WHEN_REQUEST_FAILED_IN_MS);
    }
    if (_isOnAdPaid) {
        _isOnAdPaid = false;
        OnAdPaid();
    }
}

bool InterstitialAdControllerBase::StartShowAd() {
    AdLog::Write("interstitial start show ad");
    if (IsLoadedAd()) {
        // Set before ShowAd, so a load failure reported from inside that call can reset it; set
        // afterwards, it would stay true with nothing on screen.
        isShowing = true;
        ShowAd();
        return true;
    }
    // No callback runs on this path, not even the failure one, so the caller has to act on the
    // false result itself.
    _onCloseForceInterstial.Clear();
    _onFailToShowInterstial.Clear();
    _onOpenInterstial.Clear();
    return false;
}

// ---- Rewarded.

void RewardedAdControllerBase::Awake() { CreateRewardAdModelBase(); }

void RewardedAdControllerBase::SetCallbackToAdModel(RewardedAdModelBase* rewardAdModel) {
    if (!rewardAdModel) return;
    rewardAdModel->SetCallback([this] { HandleWatchVideoSuccess(); },
                               [this](const AdInfo& info) { HandleAdLoadedSuccess(info); },
                               [this](const std::string& error) { HandleAdLoadedFailed(error); },
                               [this](const AdInfo& info) { HandleAdOpen(info); },
                               [this](const AdInfo& info) { HandleRewardedVideoClosed(info); },
                               [this](const AdInfo& info) { HandleAdPaid(info); });
}

RewardedAdControllerBase& RewardedAdControllerBase::RegisterSuccessWatchAdAdCallback(
    std::function<void(const AdInfo&)> onSuccessWatchVideo) {
    _onSuccessWatchVideo.Add(std::move(onSuccessWatchVideo));
    return *this;
}

RewardedAdControllerBase& RewardedAdControllerBase::RegisterCloseRewardAdCallback(
    std::function<void(const AdInfo&)> onCloseRewardedVideo) {
    _onCloseRewardedVideo.Add(std::move(onCloseRewardedVideo));
    return *this;
}

RewardedAdControllerBase& RewardedAdControllerBase::RegisterOpenAdCallback(
    std::function<void(const AdInfo&)> onOpenRewardedVideo) {
    _onOpenRewardedVideo.Add(std::move(onOpenRewardedVideo));
    return *this;
}

// Update passes this info to both the close and the success callbacks.
void RewardedAdControllerBase::HandleAdLoadedSuccess(const AdInfo& info) { adInfo = info; }

void RewardedAdControllerBase::HandleAdPaid(const AdInfo& info) {
    paidAdInfo = info;
    _isOnAdPaid = true;
}

// Unlike the interstitial, a failed load here leaves the registered callbacks and the showing
// state alone; it just leads to a retry after 5 seconds.
void RewardedAdControllerBase::HandleAdLoadedFailed(const std::string&) { _isOnFailedVideoLoaded = true; }

void RewardedAdControllerBase::HandleRewardedVideoClosed(const AdInfo&) { _isOnClosedRewardedVideo = true; }

// A flag, not a count: two reports before the same Update pay once.
void RewardedAdControllerBase::HandleWatchVideoSuccess() { _isOnWatchedRewarededSuccessed = true; }

void RewardedAdControllerBase::HandleAdOpen(const AdInfo& info) { _onOpenRewardedVideo.InvokeOnce(info); }

// Handles the close before the reward, so when both arrive in one frame the close callbacks run
// first and the success callbacks second. If the reward comes in an earlier frame, it is paid
// while isShowing is true, and the later close sets aside an empty list.
void RewardedAdControllerBase::Update() {
    if (_isOnFailedVideoLoaded) {
        _isOnFailedVideoLoaded = false;
        RequestNewAdAfterSeconds(MIN_SECONDS_TO_REQUEST_WHEN_REQUEST_FAILED_IN_MS);
    }
    // The success callbacks of the video that just closed; those a close callback registers
    // belong to the next video.
    AdCallbackList<const AdInfo&> earned;
    // Tells the reward step that the list is already chosen. Without it, isShowing being false by
    // then, the step would replace the earned callbacks with the late-reward list and pay nobody.
    bool closedThisFrame = false;
    if (_isOnClosedRewardedVideo) {
        _isOnClosedRewardedVideo = false;
        closedThisFrame = true;
        isShowing = false;
        // Some networks report the reward after the close: a video closed before its reward
        // keeps its success callbacks aside until the next video starts, so a late reward
        // still pays once and an early close never does.
        if (_isOnWatchedRewarededSuccessed) earned = _onSuccessWatchVideo.Take();
        else _awaitingLateReward = _onSuccessWatchVideo.Take();
        // Taken out before being invoked, because a close handler may register callbacks for the
        // next video or even start it.
        auto closed = _onCloseRewardedVideo.Take();
        _onOpenRewardedVideo.Clear();
        closed.InvokeOnce(adInfo);
        AdLog::Write("reward ad close");
        RequestNewAdAfterSeconds(INTERVAL_LOAD_NEXT_AD_AFTER_WATCH_IN_MS);
    }
    if (_isOnWatchedRewarededSuccessed) {
        _isOnWatchedRewarededSuccessed = false;
        // Once per video, however often or late the network reports it: during the show it
        // pays that show's callbacks, after the close those kept aside for it, never the next
        // video's (a close callback may already have registered them).
        if (!closedThisFrame) earned = isShowing ? _onSuccessWatchVideo.Take() : _awaitingLateReward.Take();
        // Taking a list empties its source, so a second report for the same video finds nothing
        // left to pay.
        earned.InvokeOnce(adInfo);
    }
    if (_isOnAdPaid) {
        _isOnAdPaid = false;
        OnAdPaid();
    }
}

bool RewardedAdControllerBase::StartShowAd() {
    AdLog::Write("reward ad start show ad");
    // A reward still owed to the last video is not this one's.
    _awaitingLateReward.Clear();
    if (IsLoadedAd()) {
        // Set before ShowAd so that a reward is matched with this show's callbacks, not with those
        // kept for a late one.
        isShowing = true;
        ShowAd();
        return true;
    }
    // Dropped so that they cannot fire for a later video; the caller learns of it from the false
    // result alone.
    _onSuccessWatchVideo.Clear();
    _onCloseRewardedVideo.Clear();
    _onOpenRewardedVideo.Clear();
    return false;
}

}  // namespace Brackle::Ads
