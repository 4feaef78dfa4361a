#pragma once
// One scene component per ad kind. A controller owns its model, turns the model's events into
// callbacks on the main loop and asks for a new ad after a fixed delay. SDK events are latched
// in flags and acted on in the next Update, so game callbacks run in frame order; the
// exceptions, which run at once, are the interstitial's load-failure callback and both open
// callbacks.
#include <functional>
#include <string>

#include "ads/framework/AdCallbackList.h"
#include "ads/framework/AdModels.h"
#include "ads/framework/AdTypes.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Task.h"

namespace Brackle::Ads {

class AdRequestController;

class AdControllerBase : public Brackle::Engine::Component {
public:
    void SetAdRequestController(AdRequestController* requests);
    // Queues a load for this controller if the device may load its kind.
    void RequestNewAd();

    virtual void Request() = 0;
    virtual bool IsLoadedAd() = 0;
    virtual bool IsDeviceCanLoadAd() = 0;

protected:
    // Waits `timeInMs` of frame time, then RequestNewAd; ends with this component.
    void StartDelayedRequest(int timeInMs);

    Brackle::Engine::ObjectRef<AdRequestController> _adRequestController;

private:
    Brackle::Engine::Task DelayedRequest(int timeInMs);
};

class BannerAdControllerBase : public AdControllerBase {
public:
    // Milliseconds.
    static constexpr int MIN_SECONDS_TO_REQUEST_WHEN_REQUEST_FAILED_IN_MS = 7000;

    virtual void CreateBannerAdModelBase() = 0;
    virtual void ShowBanner() = 0;
    virtual void DestroyBanner() = 0;
    virtual void HideBanner() = 0;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    virtual void OnAdPaid() {}
    virtual void RequestNewAdAfterSecons(int timeInMs) { StartDelayedRequest(timeInMs); }
    virtual void StartShowAd() { ShowBanner(); }
    virtual void StartDestroyAd() { DestroyBanner(); }
    virtual void HandleAdLoadSuccess(const AdInfo& adInfo);
    virtual void HandleAdLoadFail(const std::string& error);
    virtual void OnLowMemory();

    void SetCallbackToAdModel(BannerAdModelBase* bannerAdModel);
    void HandleAdPaid(const AdInfo& adInfo);

protected:
    AdInfo paidAdInfo;
    bool _isOnAdPaid = false;
    bool _isFailedLoadBannerAd = false;

private:
    int lowMemorySubscription = 0;
};

class InterstitialAdControllerBase : public AdControllerBase {
public:
    // Milliseconds.
    static constexpr int MIN_SECONDS_TO_REQUEST_WHEN_REQUEST_FAILED_IN_MS = 12000;
    static constexpr int INTERVAL_LOAD_NEXT_AD_AFTER_WATCH_IN_MS = 1000;

    virtual void CreateInterstitialAdModelBase() = 0;
    virtual void ShowAd() = 0;
    void Awake() override;
    void Update() override;
    virtual void OnAdPaid() {}
    virtual void HandleForceInterstialAdClosed(const AdInfo& adInfo);
    virtual void HandleLoadedFail(const std::string& error);
    virtual void HandleAdOpening(const AdInfo& adInfo);
    // True when the ad was handed to the SDK; false (and the callbacks dropped) when none is loaded.
    virtual bool StartShowAd();
    virtual void RequestNewAdAfterSecons(int timeInMs) { StartDelayedRequest(timeInMs); }
    // The SDK could not display the ad: the show fails as if no ad had been there.
    virtual void HandleAdDisplayFailed(const std::string& error);

    void SetCallbackToAdModel(InterstitialModelBase* forceAdModel);
    InterstitialAdControllerBase& RegisterCloseAdCallback(std::function<void(const AdInfo&)> onCloseForceInterstial);
    InterstitialAdControllerBase& RegisterFailToShowAdCallback(std::function<void()> onFailToShowInterstial);
    InterstitialAdControllerBase& RegisterOpenAdCallback(std::function<void(const AdInfo&)> onOpenInterstial);
    void HandleLoadedSucess(const AdInfo& adInfo);
    void HandleAdPaid(const AdInfo& adInfo);

    // From the open until the close or failure of a show.
    bool IsShowing() const { return isShowing; }

protected:
    AdInfo adInfo;
    AdInfo paidAdInfo;
    bool _isOnClosedForcedInterestial = false;
    bool _isOnLoadedFailed = false;
    bool _isOnAdPaid = false;
    bool _isOnDisplayFailed = false;
    AdCallbackList<const AdInfo&> _onCloseForceInterstial;
    AdCallbackList<> _onFailToShowInterstial;
    AdCallbackList<const AdInfo&> _onOpenInterstial;

private:
    bool isShowing = false;
};

class RewardedAdControllerBase : public AdControllerBase {
public:
    // Milliseconds.
    static constexpr int MIN_SECONDS_TO_REQUEST_WHEN_REQUEST_FAILED_IN_MS = 5000;
    static constexpr int INTERVAL_LOAD_NEXT_AD_AFTER_WATCH_IN_MS = 1000;

    virtual void CreateRewardAdModelBase() = 0;
    virtual void ShowAd() = 0;
    void Awake() override;
    virtual bool StartShowAd();
    void Update() override;
    virtual void OnAdPaid() {}
    virtual void RequestNewAdAfterSeconds(int timeInMs) { StartDelayedRequest(timeInMs); }
    virtual void HandleRewardedVideoClosed(const AdInfo& adInfo);
    virtual void HandleWatchVideoSuccess();
    virtual void HandleAdOpen(const AdInfo& adInfo);
    virtual void HandleAdLoadedFailed(const std::string& error);
    virtual void HandleAdLoadedSuccess(const AdInfo& adInfo);

    void SetCallbackToAdModel(RewardedAdModelBase* rewardAdModel);
    RewardedAdControllerBase& RegisterSuccessWatchAdAdCallback(std::function<void(const AdInfo&)> onSuccessWatchVideo);
    RewardedAdControllerBase& RegisterCloseRewardAdCallback(std::function<void(const AdInfo&)> onCloseRewardedVideo);
    RewardedAdControllerBase& RegisterOpenAdCallback(std::function<void(const AdInfo&)> onOpenRewardedVideo);
    void HandleAdPaid(const AdInfo& adInfo);

    bool IsShowing() const { return isShowing; }

protected:
    AdInfo adInfo;
    AdInfo paidAdInfo;
    bool _isOnFailedVideoLoaded = false;
    bool _isOnWatchedRewarededSuccessed = false;
    bool _isOnClosedRewardedVideo = false;
    bool _isOnAdPaid = false;
    AdCallbackList<const AdInfo&> _onSuccessWatchVideo;
    // The success callbacks of a video closed before its reward was reported.
    AdCallbackList<const AdInfo&> _awaitingLateReward;
    AdCallbackList<const AdInfo&> _onCloseRewardedVideo;
    AdCallbackList<const AdInfo&> _onOpenRewardedVideo;

private:
    bool isShowing = false;
};

}  // namespace Brackle::Ads
