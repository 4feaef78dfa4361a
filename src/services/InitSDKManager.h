#pragma once
// Start order of the outside services. Remote configuration starts here; ads are off until the
// ad framework is built.
#include "common/MonoSingleton.h"

namespace Brackle::Quillory::Main {

class InitSDKManager : public Brackle::Singleton::MonoSingleton<InitSDKManager> {
public:
    void Start() override;
    void InitFirebase();
    void InitAdSDK() { ++adSdkStartRequests; }
    // How often the ad start-up has been asked for (the tutorial asks once its first lessons end).
    int AdSdkStartRequests() const { return adSdkStartRequests; }

private:
    int adSdkStartRequests = 0;
};

}  // namespace Brackle::Quillory::Main
