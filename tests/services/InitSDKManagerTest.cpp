// The start-up order of the outside services and the tutorial gate of the ad start.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ServicesFixture.h"
#include "data/UserDataManager.h"
#include "data/remote/RemoteConfigManager.h"
#include "platform/engine/Task.h"
#include "platform/engine/Threads.h"
#include "services/InitSDKManager.h"

namespace ServicesTests {
namespace {

using namespace Brackle::Quillory::Main;

// A remote service whose fetch ends when the test says.
struct HeldFetchService : IRemoteConfigService {
    // Points to the fixture's shared list and must be set before a fetch starts, because it is
    // used without a null check.
    std::vector<std::string>* order = nullptr;
    FetchCallback pending;
    // Answers at once, so nothing but the fetch itself can hold up the start.
    void CheckAndFixDependencies(DependencyCallback onDone) override { onDone(DependencyStatus::Available); }
    void SetDefaults(const RemoteDefaults&) override {}
    void SetFetchTimeout(std::chrono::milliseconds) override {}
    void FetchAndActivate(FetchCallback onComplete) override {
        order->push_back("fetch started");
        // The callback is kept and not called, which leaves the fetch open for as many frames as
        // the test likes.
        pending = std::move(onComplete);
    }
    void Finish() {
        FetchResult r;
        r.status = LastFetchStatus::Success;
        // Moved out before the call, so a callback that starts another fetch can fill pending
        // again without replacing the function that is running. Calling Finish before a fetch has
        // started would throw, as an empty std::function does.
        auto done = std::move(pending);
        done(r);
    }
    ConfigValue GetValue(const std::string&) const override { return {}; }
    std::vector<std::string> Keys() const override { return {}; }
    ConfigInfo Info() const override {
        ConfigInfo i;
        i.lastFetchStatus = LastFetchStatus::Success;
        return i;
    }
};

// Writes into the same list as the fetch and the ad start, so one comparison shows the order of
// all three.
struct OrderSink : IAnalyticsSink {
    std::vector<std::string>* order = nullptr;
    void Initialization() override { order->push_back("analytics"); }
};

class InitSDKTest : public ServicesFixture {
protected:
    InitSDKTest() {
        remote.order = &order;
        sink.order = &order;
    }

    // The managers as the long-lived scene holds them, with the profile stored at `step`.
    void Launch(int storedStep) {
        {
            // A separate manager writes the profile and is gone before the scene's own manager is
            // created to read it.
            UserDataManager first;
            first.SetPersistentDataPath(dataDir);
            first.Start();
            first.SetTutStep(storedStep);
            first.Save();
            // The save goes through the shared worker, so wait for it before the profile is read
            // again.
            SerialWorker::Shared().WaitIdle(std::chrono::seconds(5));
        }
        root = GameObject::Create("Managers");
        GameObject::Create("UserDataManager", root)->AddComponent<UserDataManager>()->SetPersistentDataPath(dataDir);
        auto* rcm = GameObject::Create("RemoteConfigManager", root)->AddComponent<RemoteConfigManager>();
        RemoteConfigManager::Services s;
        s.remoteConfig = &remote;
        s.analytics = &sink;
        rcm->SetServices(std::move(s));
        // Stands in for the real ad start: it notes "ads" and finishes without waiting for
        // anything.
        sdk = GameObject::Create("InitSDKManager", root)->AddComponent<InitSDKManager>([this]() -> Task {
            order.push_back("ads");
            co_return;
        });
    }
    int AdStarts() const { return static_cast<int>(std::count(order.begin(), order.end(), "ads")); }

    std::vector<std::string> order;
    HeldFetchService remote;
    OrderSink sink;
    InitSDKManager* sdk = nullptr;
    GameObject* root = nullptr;
};

TEST_F(InitSDKTest, AdsStartAfterTheFetchOnlyPastTutorialStep10) {
    // The gate is strict: 11 lets the ads start and 10 does not.
    for (int step : {11, 10}) {
        SCOPED_TRACE(step);
        order.clear();
        Launch(step);
        // Ten frames give an early ad start time to show itself while the fetch is still open.
        Frames(10);
        EXPECT_EQ(order, (std::vector<std::string>{"fetch started", "analytics"})) << "no ad start before the fetch ends";
        remote.Finish();
        Frames(3);
        const std::vector<std::string> started = {"fetch started", "analytics", "ads"};
        const std::vector<std::string> notStarted = {"fetch started", "analytics"};
        EXPECT_EQ(order, step > 10 ? started : notStarted);
        // The managers must be gone before the next round launches a new set over the same list
        // and services.
        DestroyImmediate(root);
        Frames(1);
    }
}

TEST_F(InitSDKTest, ANewPlayersAdsStartWhenTheTutorialReachesStep14) {
    Launch(0);
    Frames(2);
    remote.Finish();
    Frames(3);
    EXPECT_EQ(AdStarts(), 0);
    // Finishing the fetch started no ads at step 0, so the start is asked for again once the step
    // has moved on. The count must then be exactly 1.
    UserDataManager::Instance().SetTutStep(14);
    sdk->InitAdSDK();
    Frames(2);
    EXPECT_EQ(AdStarts(), 1);
}

}  // namespace
}  // namespace ServicesTests
