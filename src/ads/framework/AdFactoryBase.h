#pragma once
// Makes the ad models of one mediation SDK and starts that SDK. The base makes no models.
#include <memory>

#include "ads/framework/AdModels.h"
#include "platform/engine/Task.h"

namespace Brackle::Ads {

class AdFactoryBase {
public:
    virtual ~AdFactoryBase() = default;
    // Finishes once the SDK has started; writes into `result` whether it did.
    virtual Brackle::Engine::Task InitSDK(bool& result) = 0;
    virtual std::unique_ptr<InterstitialModelBase> GetCommonForceAd() { return nullptr; }
    virtual std::unique_ptr<RewardedAdModelBase> GetCommonRewardedAd() { return nullptr; }
    virtual std::unique_ptr<BannerAdModelBase> GetCommonBannerAd() { return nullptr; }
};

}  // namespace Brackle::Ads
