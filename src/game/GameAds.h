#pragma once
// The ads of the managers scene: the request queue, the initiator, the three game controllers
// on the mediation adapter, the device checker and the ad policy that drives them.
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/services/IAdMediationSdk.h"

namespace Brackle::Ads {
class AdInitiator;
}

namespace Brackle::Quillory::Main {

class AdManager;
class AnalyticManager;
class AdjustAnalytics;
class RemoteConfigManager;

// What the ads are built from; not owned. The key and the ad units are settings: the first
// "Editor" entry is the fallback set, the others are the per-platform sets in order.
struct AdServices {
    Brackle::Engine::IAdMediationSdk* sdk = nullptr;
    std::string sdkKey;
    std::vector<Brackle::Engine::AdUnitKeys> adUnitKeys;
    AnalyticManager* analytics = nullptr;
    AdjustAnalytics* attribution = nullptr;
    RemoteConfigManager* remoteConfig = nullptr;
};

struct BuiltAds {
    AdManager* manager = nullptr;
    Brackle::Ads::AdInitiator* initiator = nullptr;  // nullptr without an SDK
};

// Under `root`. Without an SDK only the policy is built, and no ad is ever available.
BuiltAds BuildAds(Brackle::Engine::GameObject* root, const AdServices& services);

}  // namespace Brackle::Quillory::Main
