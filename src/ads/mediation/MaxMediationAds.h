#pragma once
// The three ad models on the mediation SDK. Each listens to the SDK's events of its kind, which
// every unit of that kind shares, and acts only on those of its own ad unit (exact text match).
// The subscriptions end with the model.
#include <string>
#include <vector>

#include "ads/framework/AdModels.h"
#include "platform/engine/Event.h"
#include "platform/services/IAdMediationSdk.h"

namespace Brackle::Ads::MaxMediation {

class MaxMediationBannerAd final : public BannerAdModelBase {
public:
    MaxMediationBannerAd(Brackle::Engine::IAdMediationSdk& sdk, std::string maxMediationBannerID);
    void Request() override;
    void Show() override;
    void Destroy() override;
    void Hide() override;

private:
    Brackle::Engine::IAdMediationSdk& sdk;
    std::string _maxMediationBannerID;
    std::vector<Brackle::Engine::ScopedConnection> connections;
};

class MaxMediationInterstitalAd final : public InterstitialModelBase {
public:
    MaxMediationInterstitalAd(Brackle::Engine::IAdMediationSdk& sdk, std::string maxMediationInterstitialID);
    void Request() override;
    bool IsLoaded() override;
    void Show() override;

private:
    Brackle::Engine::IAdMediationSdk& sdk;
    std::string _maxMediationInterstitialID;
    std::vector<Brackle::Engine::ScopedConnection> connections;
};

class MaxMediationRewardAd final : public RewardedAdModelBase {
public:
    MaxMediationRewardAd(Brackle::Engine::IAdMediationSdk& sdk, std::string maxMediationRewardedID);
    void Request() override;
    void Show() override;

private:
    Brackle::Engine::IAdMediationSdk& sdk;
    std::string _maxMediationRewardedID;
    std::vector<Brackle::Engine::ScopedConnection> connections;
};

}  // namespace Brackle::Ads::MaxMediation
