#include "services/InitSDKManager.h"

#include <memory>

#include "data/UserDataManager.h"
#include "data/remote/RemoteConfigManager.h"

namespace Brackle::Quillory::Main {

using Brackle::Engine::Task;
using Brackle::Engine::WaitUntil;

namespace {

// A wait whose condition already holds takes no frame.
Task Await(std::function<bool()> condition) {
    if (!condition()) co_await WaitUntil{condition};
}

}  // namespace

void InitSDKManager::Start() { StartCoroutine(StartSequence()); }

// A failure in either step ends the task, which the engine logs; the later steps do not run.
Task InitSDKManager::StartSequence() {
    co_await InitFirebase();
    co_await InitAdSDKTask();
}

Task InitSDKManager::InitFirebase() {
    auto started = std::make_shared<bool>(false);
    RemoteConfigManager::Instance().InitFirebase([started] { *started = true; });
    co_await Await([started] { return *started; });
}

void InitSDKManager::InitAdSDK() { StartCoroutine(InitAdSDKTask()); }

Task InitSDKManager::InitAdSDKTask() {
    co_await Await([] { return UserDataManager::IsAlive(); });
    co_await Await([] { return UserDataManager::IsAlive() && UserDataManager::Instance().IsGetDataDone(); });
    co_await Await([] { return RemoteConfigManager::IsAlive(); });
    co_await Await([] { return RemoteConfigManager::IsAlive() && RemoteConfigManager::Instance().IsDoneFetch(); });
    if (!UserDataManager::Instance().IsCanLoadAdAfterTutorial()) co_return;
    if (startAds) co_await startAds();
}

}  // namespace Brackle::Quillory::Main
