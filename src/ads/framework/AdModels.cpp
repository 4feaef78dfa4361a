/*
 * Default event handling for the three ad kinds. A handler first brings the load flags and the
 * failure count up to date, then passes the event on through the callback stored earlier, so a
 * callback that queries the model sees the new state. Paid, opened and rewarded events change no
 * state and are only forwarded. An override of a virtual handler has to call the base version, or
 * both the bookkeeping and the callback are lost.
 */
#include "ads/framework/AdModels.h"

#include <utility>

namespace Brackle::Ads {

namespace {
// Calling an empty std::function throws std::bad_function_call, so an unset callback is skipped
// here for all handlers.
template <class F, class... A>
void Call(const F& f, const A&... a) {
    if (f) f(a...);
}
}  // namespace

// ---- Banner.

void BannerAdModelBase::SetCallback(std::function<void()> onAdHide, std::function<void()> onAdShow,
                                    AdInfoCallback onAdLoaded, AdErrorCallback onAdLoadedFailed, AdInfoCallback onAdPaid) {
    // All five are replaced together; passing an empty function removes the one set before.
    _onAdHide = std::move(onAdHide);
    _onAdShow = std::move(onAdShow);
    _onAdLoaded = std::move(onAdLoaded);
    _onAdLoadedFailed = std::move(onAdLoadedFailed);
    _onAdPaid = std::move(onAdPaid);
}

void BannerAdModelBase::HandleAdHide() {
    // _isLoaded stays as it was, so a hidden banner can be shown again without a new load.
    _isShow = false;
    Call(_onAdHide);
}

void BannerAdModelBase::HandleAdShow() {
    _isShow = true;
    Call(_onAdShow);
}

void BannerAdModelBase::HandleAdLoaded(const AdInfo& adInfo) {
    // The count covers failures in a row: two failures and then a load take it through 1, 2 and 0.
    _failedTimes = 0;
    _isLoaded = true;
    Call(_onAdLoaded, adInfo);
}

void BannerAdModelBase::HandleAdLoadFail(const std::string& error) {
    // Clears the flag even if an earlier load had succeeded, so the controller's ShowBanner does
    // nothing until a load succeeds again.
    _isLoaded = false;
    _failedTimes += 1;
    Call(_onAdLoadedFailed, error);
}

void BannerAdModelBase::HandleAdPaid(const AdInfo& adInfo) { Call(_onAdPaid, adInfo); }

// ---- Interstitial.

void InterstitialModelBase::SetCallback(AdErrorCallback onLoadedFail, AdInfoCallback onLoadAdSuccess,
                                        AdInfoCallback onAdClose, AdInfoCallback onAdOpening, AdInfoCallback onAdPaid) {
    _onLoadedFail = std::move(onLoadedFail);
    _onLoadAdSuccess = std::move(onLoadAdSuccess);
    _onAdClose = std::move(onAdClose);
    _onAdOpening = std::move(onAdOpening);
    _onAdPaid = std::move(onAdPaid);
}

// Moves the model from waiting to requesting. Readiness is dropped at once, so AdReady stays false
// until this load succeeds.
void InterstitialModelBase::OnStartRequestAd() {
    _isWaitingToRequest = false;
    _isAdReady = false;
    _isRequesting = true;
}

void InterstitialModelBase::OnFailedLoad(const std::string& error) {
    _isRequesting = false;
    // Waiting is set before the callback runs, so the listener already finds the model due for
    // another request.
    _isWaitingToRequest = true;
    _loadFailedTimes += 1;
    Call(_onLoadedFail, error);
}

void InterstitialModelBase::OnLoadAdSuccess(const AdInfo& adInfo) {
    _loadFailedTimes = 0;
    _isAdReady = true;
    _isRequesting = false;
    Call(_onLoadAdSuccess, adInfo);
}

void InterstitialModelBase::OnAdClose(const AdInfo& adInfo) {
    _isWaitingToRequest = true;
    Call(_onAdClose, adInfo);
}

void InterstitialModelBase::OnAdOpen(const AdInfo& adInfo) { Call(_onAdOpening, adInfo); }

void InterstitialModelBase::OnAdPaid(const AdInfo& adInfo) { Call(_onAdPaid, adInfo); }

void InterstitialModelBase::OnAdDisplayFailed(const std::string& error) {
    // The ad that could not be shown no longer counts as ready. The callback used here comes from
    // SetDisplayFailedCallback; SetCallback neither sets nor clears it.
    _isAdReady = false;
    _isWaitingToRequest = true;
    Call(_onAdDisplayFailed, error);
}

// ---- Rewarded.

void RewardedAdModelBase::SetCallback(std::function<void()> onAdRewarded, AdInfoCallback onLoadAdSuccess,
                                      AdErrorCallback onLoadAdFailed, AdInfoCallback onAdOpening,
                                      AdInfoCallback onAdClose, AdInfoCallback onAdPaid) {
    _onAdRewarded = std::move(onAdRewarded);
    _onLoadAdSuccess = std::move(onLoadAdSuccess);
    _onLoadAdFailed = std::move(onLoadAdFailed);
    _onAdOpening = std::move(onAdOpening);
    _onAdClose = std::move(onAdClose);
    _onAdPaid = std::move(onAdPaid);
}

void RewardedAdModelBase::HandleStartRequestAd() {
    _isWaitingRequestVideo = false;
    _isRewardedVideoLoaded = false;
    _isRequestingRewardedVideo = true;
}

void RewardedAdModelBase::HandleRewardedVideoLoaded(const AdInfo& adInfo) {
    _isRewardedVideoLoaded = true;
    _failedTimes = 0;
    _isRequestingRewardedVideo = false;
    Call(_onLoadAdSuccess, adInfo);
}

void RewardedAdModelBase::HandleRewardBasedVideoFailedToLoad(const std::string& messageError) {
    _isRequestingRewardedVideo = false;
    _isWaitingRequestVideo = true;
    _isRewardedVideoLoaded = false;
    _failedTimes += 1;
    Call(_onLoadAdFailed, messageError);
}

void RewardedAdModelBase::HandleRewardedVideoClosed(const AdInfo& adInfo) {
    _isWaitingRequestVideo = true;
    // The watched ad is used up. Clearing the flag before the callback makes the controller's
    // IsLoadedAd false already inside the close handling.
    _isRewardedVideoLoaded = false;
    Call(_onAdClose, adInfo);
}

// The reward is an event of its own, apart from the close, so a close alone does not mean the
// reward was earned.
void RewardedAdModelBase::HandleOnAdRewarded() { Call(_onAdRewarded); }

void RewardedAdModelBase::HandleRewardedVideoOpened(const AdInfo& adInfo) { Call(_onAdOpening, adInfo); }

void RewardedAdModelBase::HandleAdPaid(const AdInfo& adInfo) { Call(_onAdPaid, adInfo); }

}  // namespace Brackle::Ads
