/*
 * Turns SDK calls and events into the hooks of the ad model base classes. Each constructor
 * subscribes to the shared events of its kind, and each handler compares the unit identifier
 * before it passes the parsed description or error text to the base. Requests and shows go the
 * other way, from the model to the SDK with the same identifier. Results therefore arrive through
 * events, not return values, and a model must exist before its request for the outcome to be
 * heard.
 */
#include "ads/mediation/MaxMediationAds.h"

#include <utility>

#include "ads/mediation/MaxAdInfoParser.h"

namespace Brackle::Ads::MaxMediation {

namespace E = Brackle::Engine;

namespace {
AdInfo Parse(const E::SdkAdInfo* info) { return MaxAdInfoParser::ParseToBaseAdInfo(info); }
}  // namespace

// ---- Banner.

MaxMediationBannerAd::MaxMediationBannerAd(E::IAdMediationSdk& sdk, std::string id)
    : sdk(sdk), _maxMediationBannerID(std::move(id)) {
    E::SdkAdEvents& events = sdk.banner;
    connections.push_back(events.onAdLoaded.Connect([this](const std::string& unit, const E::SdkAdInfo* info) {
        if (unit != _maxMediationBannerID) return;
        HandleAdLoaded(Parse(info));
        // A banner needs no outside call to appear: each load of this unit is reported to the base
        // first and then shown.
        Show();
    }));
    connections.push_back(events.onAdLoadFailed.Connect([this](const std::string& unit, const E::SdkErrorInfo& error) {
        if (unit == _maxMediationBannerID) HandleAdLoadFail(error.message);
    }));
    connections.push_back(events.onAdRevenuePaid.Connect([this](const std::string& unit, const E::SdkAdInfo* info) {
        if (unit == _maxMediationBannerID) HandleAdPaid(Parse(info));
    }));
}

// No start-of-request hook is called here, unlike in the other two models. The colour is set by
// identifier, so it follows the call that creates the banner.
void MaxMediationBannerAd::Request() {
    sdk.CreateBanner(_maxMediationBannerID, E::BannerPosition::BottomCenter);
    sdk.SetBannerBackgroundColor(_maxMediationBannerID, E::Color{1, 1, 1, 1});
}

// The base hears of the show straight after the SDK call, because no display event is subscribed
// for banners.
void MaxMediationBannerAd::Show() {
    sdk.ShowBanner(_maxMediationBannerID);
    HandleAdShow();
}

void MaxMediationBannerAd::Hide() {
    sdk.HideBanner(_maxMediationBannerID);
    HandleAdHide();
}

// Removes only the SDK's banner. The subscriptions stay until the model itself is destroyed, so
// the outcome of a later Request is still heard.
void MaxMediationBannerAd::Destroy() { sdk.DestroyBanner(_maxMediationBannerID); }

// ---- Interstitial.

MaxMediationInterstitalAd::MaxMediationInterstitalAd(E::IAdMediationSdk& sdk, std::string id)
    : sdk(sdk), _maxMediationInterstitialID(std::move(id)) {
    E::SdkAdEvents& events = sdk.interstitial;
    // The handlers hold this reference as well as the model's address, so the model must stay at
    // one address. The connections are declared after the identifier and so are destroyed before
    // it.
    const std::string& own = _maxMediationInterstitialID;
    connections.push_back(events.onAdLoaded.Connect([this, &own](const std::string& unit, const E::SdkAdInfo* info) {
        if (unit == own) OnLoadAdSuccess(Parse(info));
    }));
    connections.push_back(events.onAdLoadFailed.Connect([this, &own](const std::string& unit, const E::SdkErrorInfo& e) {
        if (unit == own) OnFailedLoad(e.message);
    }));
    connections.push_back(events.onAdDisplayed.Connect([this, &own](const std::string& unit, const E::SdkAdInfo* info) {
        if (unit == own) OnAdOpen(Parse(info));
    }));
    connections.push_back(events.onAdHidden.Connect([this, &own](const std::string& unit, const E::SdkAdInfo* info) {
        if (unit == own) OnAdClose(Parse(info));
    }));
    // Forwarded, so the caller waiting on this show hears that it failed.
    connections.push_back(events.onAdDisplayFailed.Connect(
        [this, &own](const std::string& unit, const E::SdkErrorInfo& e, const E::SdkAdInfo*) {
            if (unit == own) OnAdDisplayFailed(e.message);
        }));
    connections.push_back(events.onAdRevenuePaid.Connect([this, &own](const std::string& unit, const E::SdkAdInfo* info) {
        if (unit == own) OnAdPaid(Parse(info));
    }));
}

void MaxMediationInterstitalAd::Request() {
    // Told before the SDK call, so the base has noted the request even if the outcome is reported
    // during that call.
    OnStartRequestAd();
    sdk.LoadInterstitial(_maxMediationInterstitialID);
}

bool MaxMediationInterstitalAd::IsLoaded() { return sdk.IsInterstitialReady(_maxMediationInterstitialID); }

// Readiness is asked again at the moment of showing. If the ad is not ready, nothing happens and
// no hook is called, so a caller that waits for an ending must check IsLoaded first.
void MaxMediationInterstitalAd::Show() {
    if (sdk.IsInterstitialReady(_maxMediationInterstitialID)) sdk.ShowInterstitial(_maxMediationInterstitialID, "", "");
}

// ---- Rewarded.

MaxMediationRewardAd::MaxMediationRewardAd(E::IAdMediationSdk& sdk, std::string id)
    : sdk(sdk), _maxMediationRewardedID(std::move(id)) {
    E::SdkAdEvents& events = sdk.rewarded;
    // Refers to the member, not to the constructor's parameter, which is gone when the events
    // arrive.
    const std::string& own = _maxMediationRewardedID;
    connections.push_back(events.onAdLoaded.Connect([this, &own](const std::string& unit, const E::SdkAdInfo* info) {
        if (unit == own) HandleRewardedVideoLoaded(Parse(info));
    }));
    connections.push_back(events.onAdLoadFailed.Connect([this, &own](const std::string& unit, const E::SdkErrorInfo& e) {
        if (unit == own) HandleRewardBasedVideoFailedToLoad(e.message);
    }));
    connections.push_back(events.onAdDisplayed.Connect([this, &own](const std::string& unit, const E::SdkAdInfo* info) {
        if (unit == own) HandleRewardedVideoOpened(Parse(info));
    }));
    connections.push_back(events.onAdHidden.Connect([this, &own](const std::string& unit, const E::SdkAdInfo* info) {
        if (unit == own) HandleRewardedVideoClosed(Parse(info));
    }));
    // A video that cannot be displayed ends as one closed without its reward.
    connections.push_back(events.onAdDisplayFailed.Connect(
        [this, &own](const std::string& unit, const E::SdkErrorInfo&, const E::SdkAdInfo* info) {
            // The error text is dropped here, while the interstitial model passes it on.
            if (unit == own) HandleRewardedVideoClosed(Parse(info));
        }));
    connections.push_back(events.onAdReceivedReward.Connect(
        [this, &own](const std::string& unit, const E::SdkReward&, const E::SdkAdInfo*) {
            // The kind and amount of the reward are ignored; the base learns only that it was
            // earned. Closing is reported separately by the hidden event.
            if (unit == own) HandleOnAdRewarded();
        }));
    connections.push_back(events.onAdRevenuePaid.Connect([this, &own](const std::string& unit, const E::SdkAdInfo* info) {
        if (unit == own) HandleAdPaid(Parse(info));
    }));
}

void MaxMediationRewardAd::Request() {
    HandleStartRequestAd();
    sdk.LoadRewardedAd(_maxMediationRewardedID);
}

// Does nothing when the video is not ready; neither the close hook nor the reward hook follows
// from such a call.
void MaxMediationRewardAd::Show() {
    if (sdk.IsRewardedAdReady(_maxMediationRewardedID)) sdk.ShowRewardedAd(_maxMediationRewardedID, "", "");
}

}  // namespace Brackle::Ads::MaxMediation
