/*
 * Divides the work for an ad between pure virtual commands, which the adapter implements, and
 * event handlers, which it calls as the SDK reports back. An interstitial or rewarded load begins
 * with the start handler, ends in the success or failure handler, and a later close marks the
 * model as waiting for the next request. Callbacks should be set before the first request, because
 * an earlier event updates the state but reaches nobody. The flags are plain members without
 * locking.
 */
#pragma once
// One model per ad kind: it talks to the mediation SDK (the adapter derives from these) and
// keeps the kind's load state. Events reach the owning controller through the callbacks it
// sets; a callback that is not set is skipped.
#include <cstdint>
#include <functional>
#include <string>

#include "ads/framework/AdTypes.h"

namespace Brackle::Ads {

using AdInfoCallback = std::function<void(const AdInfo&)>;
using AdErrorCallback = std::function<void(const std::string&)>;

// Loaded and shown are separate states: one loaded banner can go through several show and hide
// rounds, and a load event does not touch the shown flag.
class BannerAdModelBase {
public:
    // The factory hands models out as unique_ptr to the base, so deleting through the base must
    // reach the adapter's destructor.
    virtual ~BannerAdModelBase() = default;

    bool IsRequesting() const { return _isRequesting; }
    bool IsLoaded() const { return _isLoaded; }
    bool IsShow() const { return _isShow; }

    virtual void Request() = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;
    virtual void Hide() = 0;
    virtual void HandleAdHide();
    virtual void HandleAdShow();
    virtual void HandleAdLoaded(const AdInfo& adInfo);
    virtual void HandleAdLoadFail(const std::string& error);
    virtual void HandleAdPaid(const AdInfo& adInfo);

    void SetCallback(std::function<void()> onAdHide, std::function<void()> onAdShow, AdInfoCallback onAdLoaded,
                     AdErrorCallback onAdLoadedFailed, AdInfoCallback onAdPaid);

protected:
    bool _isLoaded = false;
    bool _isShow = false;
    bool _isRequesting = false;
    // Failures since the last successful load; a success resets it to 0.
    std::int32_t _failedTimes = 0;
    std::function<void()> _onAdHide;
    std::function<void()> _onAdShow;
    AdInfoCallback _onAdLoaded;
    AdErrorCallback _onAdLoadedFailed;
    AdInfoCallback _onAdPaid;
};

// IsLoaded is answered by the adapter, whereas AdReady returns the flag kept here from the events;
// the two are separate sources.
class InterstitialModelBase {
public:
    virtual ~InterstitialModelBase() = default;

    std::int32_t LoadFailTime() const { return _loadFailedTimes; }
    bool AdReady() const { return _isAdReady; }
    bool IsRequesting() const { return _isRequesting; }
    bool IsWaitingToRequest() const { return _isWaitingToRequest; }

    virtual void Request() = 0;
    virtual bool IsLoaded() = 0;
    virtual void Show() = 0;
    virtual void OnFailedLoad(const std::string& error);
    virtual void OnLoadAdSuccess(const AdInfo& adInfo);
    virtual void OnAdClose(const AdInfo& adInfo);
    virtual void OnAdOpen(const AdInfo& adInfo);
    virtual void OnAdPaid(const AdInfo& adInfo);
    // The SDK could not display the ad it had: the show is over and a new load is due.
    virtual void OnAdDisplayFailed(const std::string& error);

    // The last four parameters share one type, so arguments in the wrong order still compile.
    // Close comes before opening here.
    void SetCallback(AdErrorCallback onLoadedFail, AdInfoCallback onLoadAdSuccess, AdInfoCallback onAdClose,
                     AdInfoCallback onAdOpening, AdInfoCallback onAdPaid);
    // Kept apart from SetCallback, so a controller that wants display failures has to make both
    // calls.
    void SetDisplayFailedCallback(AdErrorCallback onAdDisplayFailed) { _onAdDisplayFailed = std::move(onAdDisplayFailed); }
    void OnStartRequestAd();

protected:
    std::int32_t _loadFailedTimes = 0;
    bool _isAdReady = false;
    bool _isRequesting = false;
    // Set by a failed load, a close or a failed display, and cleared by OnStartRequestAd. It is
    // false on a new model too, so false does not mean that a request was made.
    bool _isWaitingToRequest = false;
    AdErrorCallback _onLoadedFail;
    AdInfoCallback _onLoadAdSuccess;
    AdInfoCallback _onAdClose;
    AdInfoCallback _onAdOpening;
    AdInfoCallback _onAdPaid;
    AdErrorCallback _onAdDisplayFailed;
};

// Loaded state is kept purely from the events here, with no question to the adapter, so the
// adapter must report starts, loads, failures and closes for IsRewardedVideoLoaded to be right.
class RewardedAdModelBase {
public:
    virtual ~RewardedAdModelBase() = default;

    bool IsWaitingRequestVideo() const { return _isWaitingRequestVideo; }
    bool IsRewardedVideoLoaded() const { return _isRewardedVideoLoaded; }
    std::int32_t FailedTimes() const { return _failedTimes; }

    virtual void Show() = 0;
    virtual void Request() = 0;
    virtual void HandleRewardedVideoOpened(const AdInfo& adInfo);
    virtual void HandleRewardedVideoClosed(const AdInfo& adInfo);
    virtual void HandleAdPaid(const AdInfo& adInfo);

    // Opening comes before close here, the reverse of InterstitialModelBase; both have the same
    // type, so a swap compiles unnoticed.
    void SetCallback(std::function<void()> onAdRewarded, AdInfoCallback onLoadAdSuccess, AdErrorCallback onLoadAdFailed,
                     AdInfoCallback onAdOpening, AdInfoCallback onAdClose, AdInfoCallback onAdPaid);
    void HandleStartRequestAd();
    void HandleOnAdRewarded();
    void HandleRewardedVideoLoaded(const AdInfo& adInfo);
    void HandleRewardBasedVideoFailedToLoad(const std::string& messageError);

protected:
    bool _isWaitingRequestVideo = false;
    bool _isRewardedVideoLoaded = false;
    bool _isRequestingRewardedVideo = false;
    std::int32_t _failedTimes = 0;
    std::function<void()> _onAdRewarded;
    AdInfoCallback _onLoadAdSuccess;
    AdErrorCallback _onLoadAdFailed;
    AdInfoCallback _onAdOpening;
    AdInfoCallback _onAdClose;
    AdInfoCallback _onAdPaid;
};

}  // namespace Brackle::Ads
