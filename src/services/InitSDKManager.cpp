#include "services/InitSDKManager.h"

#include "data/UserDataManager.h"
#include "data/remote/RemoteConfigManager.h"

namespace Brackle::Quillory::Main {

using Brackle::Engine::Task;
using Brackle::Engine::WaitUntil;

namespace {

// A wait whose condition already holds takes no frame.
bool ProfileExists() { return UserDataManager::IsAlive(); }
bool ProfileLoaded() { return UserDataManager::IsAlive() && UserDataManager::Instance().IsGetDataDone(); }
bool RemoteExists() { return RemoteConfigManager::IsAlive(); }
bool FetchDone() { return RemoteConfigManager::IsAlive() && RemoteConfigManager::Instance().IsDoneFetch(); }

}  // namespace

void InitSDKManager::Start() { StartCoroutine(StartSequence()); }

// A failure in either step ends the task, which the engine logs; the later steps do not run.
Task InitSDKManager::StartSequence() {
    co_await InitFirebase();
    co_await InitAdSDKTask();
}

Task InitSDKManager::InitFirebase() {
    firebaseStarted = false;
    RemoteConfigManager::Instance().InitFirebase([this] { firebaseStarted = true; });
    if (!firebaseStarted) co_await WaitUntil{[this] { return firebaseStarted; }};
}

void InitSDKManager::InitAdSDK() {
    ++adSdkStartRequests;
    StartCoroutine(InitAdSDKTask());
}

Task InitSDKManager::InitAdSDKTask() {
    if (!ProfileExists()) co_await WaitUntil{ProfileExists};
    if (!ProfileLoaded()) co_await WaitUntil{ProfileLoaded};
    if (!RemoteExists()) co_await WaitUntil{RemoteExists};
    if (!FetchDone()) co_await WaitUntil{FetchDone};
    if (!UserDataManager::Instance().IsCanLoadAdAfterTutorial()) co_return;
    if (startAds) co_await startAds();
}

}  // namespace Brackle::Quillory::Main
