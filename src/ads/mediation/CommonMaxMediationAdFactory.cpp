/*
 * Starts the mediation SDK and makes the interstitial, rewarded and banner models for the running
 * platform. The three getters go through ChosenMaxMediationAdUnitKeys, which settles on one key
 * set at the first call and keeps it. Where that set has an empty identifier for a kind, the base
 * factory's answer is returned instead. InitSDK is a coroutine that answers through its reference
 * argument, so the caller's bool must outlive the wait.
 */
#include "ads/mediation/CommonMaxMediationAdFactory.h"

#include "ads/framework/AdLog.h"
#include "ads/mediation/MaxMediationAds.h"
#include "platform/engine/Time.h"

namespace Brackle::Ads::MaxMediation {

namespace E = Brackle::Engine;

std::optional<CommonMaxMediationAdFactory::MaxMediationAdUnitKeys> CommonMaxMediationAdFactory::MaxMediationAdUnitKeys::From(
    const E::AdUnitKeys& keys) {
    const std::optional<AdOperationSystem> platform = ParseAdOperationSystem(keys.platform);
    if (!platform) return std::nullopt;
    return MaxMediationAdUnitKeys(*platform, keys.bannerId, keys.interstitialId, keys.rewardedId);
}

CommonMaxMediationAdFactory::CommonMaxMediationAdFactory(E::IAdMediationSdk& sdk, Settings settings)
    : sdk(sdk),
      _maxMediationSDKKey(std::move(settings.sdkKey)),
      _arrSupportedPlaformAdUnitKeys(std::move(settings.supportedPlatformAdUnitKeys)),
      _editorAdUnitKeys(std::move(settings.editorAdUnitKeys)) {}

// The reference points into the optional member, which is not assigned again once set, so it holds
// as long as the factory does.
const CommonMaxMediationAdFactory::MaxMediationAdUnitKeys& CommonMaxMediationAdFactory::ChosenMaxMediationAdUnitKeys() {
    if (_chosenMaxMediationAdUnitKeys) return *_chosenMaxMediationAdUnitKeys;
    // Used whatever platform the editor set itself names, when no supported set matches.
    MaxMediationAdUnitKeys chosen = _editorAdUnitKeys;
    const AdOperationSystem platform = AdOperationSystemChecker::GetAdOperationSystem();
    for (const MaxMediationAdUnitKeys& keys : _arrSupportedPlaformAdUnitKeys)
        if (keys.AdPlatform() == platform) {
            chosen = keys;
            break;
        }
    _chosenMaxMediationAdUnitKeys = std::move(chosen);
    return *_chosenMaxMediationAdUnitKeys;
}

std::unique_ptr<InterstitialModelBase> CommonMaxMediationAdFactory::GetCommonForceAd() {
    const std::string& id = ChosenMaxMediationAdUnitKeys().MaxMediationInterstitialID();
    if (id.empty()) return AdFactoryBase::GetCommonForceAd();
    return std::make_unique<MaxMediationInterstitalAd>(sdk, id);
}

std::unique_ptr<RewardedAdModelBase> CommonMaxMediationAdFactory::GetCommonRewardedAd() {
    const std::string& id = ChosenMaxMediationAdUnitKeys().MaxMediationRewardID();
    if (id.empty()) return AdFactoryBase::GetCommonRewardedAd();
    return std::make_unique<MaxMediationRewardAd>(sdk, id);
}

std::unique_ptr<BannerAdModelBase> CommonMaxMediationAdFactory::GetCommonBannerAd() {
    const std::string& id = ChosenMaxMediationAdUnitKeys().MaxMediationBannerID();
    if (id.empty()) return AdFactoryBase::GetCommonBannerAd();
    return std::make_unique<MaxMediationBannerAd>(sdk, id);
}

E::Task CommonMaxMediationAdFactory::InitSDK(bool& result) {
    // Shared with the handler, which stays subscribed after this coroutine has ended and may still
    // write the flag after a timeout.
    auto done = std::make_shared<bool>(false);
    // Kept for the SDK's life; a second report changes nothing.
    sdk.onSdkInitialized.Subscribe([done] { *done = true; });
    // The handler is already subscribed and the key is set before the start, so a report made
    // during InitializeSdk is not missed.
    sdk.SetSdkKey(_maxMediationSDKKey);
    sdk.InitializeSdk();
    const double giveUpAt = E::Time::realtimeSinceStartup + SDK_INIT_TIMEOUT_SECONDS;
    // A named awaitable: a temporary with captures in the co_await expression is not safe with
    // every compiler.
    const E::WaitUntil startedOrGivenUp{[done, giveUpAt] { return *done || E::Time::realtimeSinceStartup >= giveUpAt; }};
    co_await startedOrGivenUp;
    // The wait ends for either reason, so the flag decides: a start reported just as the time runs
    // out still counts as success.
    if (!*done) {
        AdLog::WriteFailure("the mediation SDK did not report its start within 30 s; running without ads");
        result = false;
        co_return;
    }
    result = true;
}

}  // namespace Brackle::Ads::MaxMediation
