#pragma once
// The start order of the outside services: remote configuration and analytics first, then the
// ad services, and these only once the profile and the remote values are in and the player is
// far enough into the tutorial. The ad start itself belongs to a layer above this one: the
// composition root hands it in as `startAds` (none: the ads are left alone).
#include <functional>

#include "common/MonoSingleton.h"
#include "platform/engine/Task.h"

namespace Brackle::Quillory::Main {

class InitSDKManager : public Brackle::Singleton::MonoSingleton<InitSDKManager> {
public:
    // Starts the ad services; the task ends when they have started.
    using AdStarter = std::function<Brackle::Engine::Task()>;

    InitSDKManager() = default;
    explicit InitSDKManager(AdStarter startAds) : startAds(std::move(startAds)) {}

    void Start() override;

    // Runs the remote configuration start (which also initialises analytics); ends once that
    // start has been made, not when the fetch is done.
    Brackle::Engine::Task InitFirebase();
    // Starts the ad services when their conditions hold, without the caller waiting (the
    // tutorial's call when it records step 14).
    void InitAdSDK();
    // The same, as a task the start sequence waits for.
    Brackle::Engine::Task InitAdSDKTask();
    // How often the ad start-up has been asked for from outside (the tutorial asks once its
    // first lessons end).
    int AdSdkStartRequests() const { return adSdkStartRequests; }

    void SetAdStarter(AdStarter starter) { startAds = std::move(starter); }

private:
    Brackle::Engine::Task StartSequence();
    AdStarter startAds;
    bool firebaseStarted = false;
    int adSdkStartRequests = 0;
};

}  // namespace Brackle::Quillory::Main
