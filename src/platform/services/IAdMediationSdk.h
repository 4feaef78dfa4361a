#pragma once
// The ad mediation service as the game's ad adapter sees it: initialise with a key, then load,
// show, hide and destroy ads per ad unit, and hear back through events. Events of a kind are
// shared by every unit of that kind (each carries its unit's identifier) and are always raised
// on the main loop, never from another thread. The ad unit identifiers and the key are
// settings; implementations never log them.
#include <string>

#include "platform/engine/Backend.h"
#include "platform/engine/Event.h"

namespace Brackle::Engine {

// What the service tells about one ad.
struct SdkAdInfo {
    std::string adUnitIdentifier;
    std::string placement;
    std::string adFormat;     // "BANNER", "INTER", "REWARDED"
    std::string networkName;
    double revenue = 0;       // of this impression, in the service's currency
};

struct SdkErrorInfo {
    int code = 0;
    std::string message;
};

struct SdkReward {
    std::string label;
    int amount = 0;
};

enum class BannerPosition { BottomCenter, TopCenter };

// The events of one ad format. An event without a description passes nullptr.
struct SdkAdEvents {
    Event<const std::string&, const SdkAdInfo*> onAdLoaded;
    Event<const std::string&, const SdkErrorInfo&> onAdLoadFailed;
    Event<const std::string&, const SdkAdInfo*> onAdDisplayed;
    Event<const std::string&, const SdkAdInfo*> onAdClicked;
    Event<const std::string&, const SdkAdInfo*> onAdHidden;
    Event<const std::string&, const SdkErrorInfo&, const SdkAdInfo*> onAdDisplayFailed;
    Event<const std::string&, const SdkReward&, const SdkAdInfo*> onAdReceivedReward;  // rewarded only
    Event<const std::string&, const SdkAdInfo*> onAdRevenuePaid;
};

class IAdMediationSdk {
public:
    virtual ~IAdMediationSdk() = default;

    virtual void SetSdkKey(const std::string& sdkKey) = 0;
    virtual void InitializeSdk() = 0;
    virtual bool IsInitialized() const = 0;

    virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
    virtual void SetBannerBackgroundColor(const std::string& adUnitId, Color color) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;
    virtual void DestroyBanner(const std::string& adUnitId) = 0;

    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    virtual void ShowInterstitial(const std::string& adUnitId, const std::string& placement,
                                  const std::string& customData) = 0;

    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId, const std::string& placement,
                                const std::string& customData) = 0;

    Event<> onSdkInitialized;
    SdkAdEvents banner;
    SdkAdEvents interstitial;
    SdkAdEvents rewarded;
};

// The key and the ad unit identifiers of one platform, as the build's settings give them.
struct AdUnitKeys {
    std::string platform;  // "Android", "IPhonePlayer", "Editor"
    std::string bannerId;
    std::string interstitialId;
    std::string rewardedId;
};

}  // namespace Brackle::Engine
