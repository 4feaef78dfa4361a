#pragma once
// The factory on the mediation SDK: starts the SDK with its key and makes the models for the
// ad units of this platform. The key and the unit identifiers are settings handed in; none
// is written in code or logged.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/framework/AdDevice.h"
#include "ads/framework/AdFactoryBase.h"
#include "platform/services/IAdMediationSdk.h"

namespace Brackle::Ads::MaxMediation {

class CommonMaxMediationAdFactory final : public AdFactoryBase {
public:
    // One platform's ad units.
    class MaxMediationAdUnitKeys {
    public:
        MaxMediationAdUnitKeys() = default;
        MaxMediationAdUnitKeys(AdOperationSystem platform, std::string bannerId, std::string interstitialId,
                               std::string rewardId)
            : _adPlatform(platform),
              _maxMediationBannerID(std::move(bannerId)),
              _maxMediationInterstitialID(std::move(interstitialId)),
              _maxMediationRewardID(std::move(rewardId)) {}
        // The service's settings form; nullopt when its platform name is unknown.
        static std::optional<MaxMediationAdUnitKeys> From(const Brackle::Engine::AdUnitKeys& keys);

        AdOperationSystem AdPlatform() const { return _adPlatform; }
        const std::string& MaxMediationBannerID() const { return _maxMediationBannerID; }
        const std::string& MaxMediationInterstitialID() const { return _maxMediationInterstitialID; }
        const std::string& MaxMediationRewardID() const { return _maxMediationRewardID; }

    private:
        AdOperationSystem _adPlatform = AdOperationSystem::Editor;
        std::string _maxMediationBannerID;
        std::string _maxMediationInterstitialID;
        std::string _maxMediationRewardID;
    };

    struct Settings {
        std::string sdkKey;
        std::vector<MaxMediationAdUnitKeys> supportedPlatformAdUnitKeys;
        MaxMediationAdUnitKeys editorAdUnitKeys;
    };

    // Real seconds after which a start the SDK never reported is given up.
    static constexpr double SDK_INIT_TIMEOUT_SECONDS = 30;

    CommonMaxMediationAdFactory(Brackle::Engine::IAdMediationSdk& sdk, Settings settings);

    Brackle::Engine::Task InitSDK(bool& result) override;
    std::unique_ptr<InterstitialModelBase> GetCommonForceAd() override;
    std::unique_ptr<RewardedAdModelBase> GetCommonRewardedAd() override;
    std::unique_ptr<BannerAdModelBase> GetCommonBannerAd() override;

    // Chosen on first need, then kept: the first set for this platform, else the editor set.
    const MaxMediationAdUnitKeys& ChosenMaxMediationAdUnitKeys();

private:
    Brackle::Engine::IAdMediationSdk& sdk;
    std::string _maxMediationSDKKey;
    std::vector<MaxMediationAdUnitKeys> _arrSupportedPlaformAdUnitKeys;
    MaxMediationAdUnitKeys _editorAdUnitKeys;
    std::optional<MaxMediationAdUnitKeys> _chosenMaxMediationAdUnitKeys;
};

}  // namespace Brackle::Ads::MaxMediation
