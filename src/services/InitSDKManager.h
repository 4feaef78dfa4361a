#pragma once
// Start order of the outside services. Remote configuration starts here; ads are off until the
// ad framework is built.
#include "common/MonoSingleton.h"
#include "platform/engine/Object.h"

namespace Brackle::Ads {
class AdInitiator;
}

namespace Brackle::Quillory::Main {

class InitSDKManager : public Brackle::Singleton::MonoSingleton<InitSDKManager> {
public:
    void Start() override;
    void InitFirebase();
    // Starts the ad initiator, not waiting for it; nothing without one.
    void InitAdSDK();
    void SetAdInitiator(Brackle::Ads::AdInitiator* initiator);

private:
    Brackle::Engine::ObjectRef<Brackle::Ads::AdInitiator> _adInitiator;
};

}  // namespace Brackle::Quillory::Main
