/*
 * Puts the test in the place of the ad service. What the controllers ask for ends up in the call
 * list of FakeAdSdk, and the test answers by raising an event for a unit, which the controllers
 * handle like a real answer. AdsScene owns the fakes and the runtime, and its Build must run
 * before a test touches manager or the controllers. The game's side is played by hooks that write
 * into plain fields of the scene. Two clocks run apart: frames move the engine time by 0.1 s each,
 * while the wall clock stands still until a test moves it.
 */
#pragma once
// The ad framework on a headless runtime: a fake mediation service that records every call and
// raises events when the test says so, a fake device, a hand-moved wall clock, and the request
// queue, initiator and three game controllers built as the game builds them. Frames are 0.1 s.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/framework/AdDevice.h"
#include "ads/framework/AdInitiator.h"
#include "ads/framework/AdRequestController.h"
#include "ads/mediation/CommonMaxMediationAdFactory.h"
#include "ads/mediation/MaxAdInfoParser.h"
#include "ads/policy/AdManager.h"
#include "ads/policy/GlimmetAds.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/services/IAdMediationSdk.h"
#include "services/AnalyticManager.h"

namespace AdsTests {

namespace E = Brackle::Engine;
namespace A = Brackle::Ads;
using Brackle::Ads::MaxMediation::CommonMaxMediationAdFactory;
using namespace Brackle::Quillory::Main;

// The ids double as the key to the kind of ad: EventsOf compares with the first two and takes
// anything else as rewarded.
inline const std::string BANNER = "unit-banner";
inline const std::string INTER = "unit-inter";
inline const std::string REWARD = "unit-reward";

// Loads are recorded, not answered: the test raises the answer. Readiness per unit is what the
// test last loaded or cleared.
class FakeAdSdk final : public E::IAdMediationSdk {
public:
    // The time is the engine time of the call, not the wall clock, so a test can measure the
    // spacing between loads.
    struct Call {
        std::string what;
        std::string unit;
        float time;
    };

    void SetSdkKey(const std::string& key) override { sdkKey = key; }
    // With reportInitialized set, the answer comes inside this call. A test that wants a slow
    // start clears it and calls Initialized later.
    void InitializeSdk() override {
        initializeCalls += 1;
        if (reportInitialized) Initialized();
    }
    bool IsInitialized() const override { return initialized; }
    void Initialized() {
        // Set before the event, so a listener that asks IsInitialized sees true.
        initialized = true;
        onSdkInitialized.Invoke();
    }

    void CreateBanner(const std::string& unit, E::BannerPosition) override { Record("CreateBanner", unit); }
    void SetBannerBackgroundColor(const std::string& unit, E::Color) override { Record("BannerColor", unit); }
    void ShowBanner(const std::string& unit) override { Record("ShowBanner", unit); }
    void HideBanner(const std::string& unit) override { Record("HideBanner", unit); }
    void DestroyBanner(const std::string& unit) override { Record("DestroyBanner", unit); }

    void LoadInterstitial(const std::string& unit) override { Record("LoadInterstitial", unit); }
    // The count comes first because at throws for a unit that was never loaded or cleared; such a
    // unit is simply not ready.
    bool IsInterstitialReady(const std::string& unit) const override { return ready.count(unit) && ready.at(unit); }
    void ShowInterstitial(const std::string& unit, const std::string&, const std::string&) override {
        Record("ShowInterstitial", unit);
    }
    void LoadRewardedAd(const std::string& unit) override { Record("LoadRewardedAd", unit); }
    bool IsRewardedAdReady(const std::string& unit) const override { return ready.count(unit) && ready.at(unit); }
    void ShowRewardedAd(const std::string& unit, const std::string&, const std::string&) override {
        Record("ShowRewardedAd", unit);
    }

    E::SdkAdEvents& EventsOf(const std::string& unit) {
        return unit == BANNER ? banner : unit == INTER ? interstitial : rewarded;
    }
    // The network name differs by event, such as net-load and net-show, so a test can tell which
    // event a value came from.
    static E::SdkAdInfo Info(const std::string& unit, const std::string& network, double revenue = 0) {
        return E::SdkAdInfo{unit, "", "FORMAT", network, revenue};
    }
    void Loaded(const std::string& unit, const std::string& network = "net-load") {
        // Ready before the event goes out, as a handler may ask for readiness or show the ad at
        // once.
        ready[unit] = true;
        const E::SdkAdInfo info = Info(unit, network);
        EventsOf(unit).onAdLoaded.Invoke(unit, &info);
    }
    void LoadFailed(const std::string& unit, const std::string& error) {
        // The error text is passed on unchanged, and the failure counts are kept under it; the
        // code is 1 for every load failure.
        ready[unit] = false;
        EventsOf(unit).onAdLoadFailed.Invoke(unit, E::SdkErrorInfo{1, error});
    }
    void Displayed(const std::string& unit) {
        const E::SdkAdInfo info = Info(unit, "net-show");
        EventsOf(unit).onAdDisplayed.Invoke(unit, &info);
    }
    void Hidden(const std::string& unit, bool withInfo = true) {
        // A shown ad is used up, so the unit needs another Loaded before it can be shown again.
        // With withInfo false the handlers get a null info and must cope with it.
        ready[unit] = false;
        const E::SdkAdInfo info = Info(unit, "net-hide");
        EventsOf(unit).onAdHidden.Invoke(unit, withInfo ? &info : nullptr);
    }
    void Rewarded(const std::string& unit) {
        // The info is a local passed by address, here and in the other events, so a handler must
        // copy what it wants to keep. Readiness is left alone, as the video is still open when the
        // reward comes.
        const E::SdkAdInfo info = Info(unit, "net-reward");
        rewarded.onAdReceivedReward.Invoke(unit, E::SdkReward{"coin", 1}, &info);
    }
    void DisplayFailed(const std::string& unit) {
        // The unit is spent as after a close, and the handlers get a null info pointer.
        ready[unit] = false;
        EventsOf(unit).onAdDisplayFailed.Invoke(unit, E::SdkErrorInfo{2, "cannot display"}, nullptr);
    }

    // Covers all units together, in the order of the calls. The list grows over the whole test, so
    // one that builds several times clears calls in between.
    std::vector<float> TimesOf(const std::string& what) const {
        std::vector<float> out;
        for (const Call& c : calls)
            if (c.what == what) out.push_back(c.time);
        return out;
    }
    int CountOf(const std::string& what) const { return static_cast<int>(TimesOf(what).size()); }

    std::string sdkKey;
    bool reportInitialized = true;
    bool initialized = false;
    int initializeCalls = 0;
    std::map<std::string, bool> ready;
    std::vector<Call> calls;

private:
    void Record(const std::string& what, const std::string& unit) { calls.push_back({what, unit, E::Time::time}); }
};

// The facts are read from the fields at each call, so a test can change one midway, for instance
// to go offline between two requests.
class FakeDevice final : public A::IAdDeviceFacts {
public:
    int SystemMemoryMB() const override { return memoryMB; }
    std::string OperatingSystem() const override { return os; }
    A::AdOperationSystem Platform() const override { return platform; }
    bool IsNetworkReachable() const override { return reachable; }
    std::optional<int> RemainingMemory() const override { return remaining; }

    int memoryMB = 8192;
    std::string os = "Android OS 13 / API-33 (TP1A)";
    // Has to agree with EditorUnits, which fills in the unit ids for the editor platform only.
    A::AdOperationSystem platform = A::AdOperationSystem::Editor;
    bool reachable = true;
    // Empty stands for a device that gives no figure.
    std::optional<int> remaining;
};

inline CommonMaxMediationAdFactory::Settings EditorUnits() {
    CommonMaxMediationAdFactory::Settings s;
    s.sdkKey = "key-from-settings";
    s.editorAdUnitKeys = {A::AdOperationSystem::Editor, BANNER, INTER, REWARD};
    return s;
}

inline E::HeadlessBackend::Options TenthSecondFrames() {
    E::HeadlessBackend::Options o;
    o.renderFrames = false;
    // Seconds turns time into frames at ten per second, so the two must change together.
    o.frameStep = 0.1;
    return o;
}

class AdsScene : public ::testing::Test {
protected:
    AdsScene() : backend(::testing::TempDir() + "quillory_ads", TenthSecondFrames()), runtime(backend) {
        // The fakes are installed before the scene loads and the first frame runs, so nothing in
        // that frame reads the real device or clock.
        A::AdDevice::Set(&device);
        E::WallClock::Set(&clock);
        runtime.Scenes().RegisterScene(0, [](E::Scene&) {}, "Test");
        runtime.Scenes().LoadScene(0);
        Frames(1);
    }
    ~AdsScene() override {
        // Both globals point at members of this object and would dangle after it. This body runs
        // before the members are destroyed, so the pointers are gone first.
        A::AdDevice::Set(nullptr);
        E::WallClock::Set(nullptr);
    }

    // The game's ad objects, with the game's checker unless one is given; the initiator starts
    // at once unless `start` is false.
    void Build(CommonMaxMediationAdFactory::Settings settings = EditorUnits(), bool start = true,
               std::shared_ptr<A::AdCheckerBase> useChecker = nullptr) {
        factory = std::make_shared<CommonMaxMediationAdFactory>(sdk, std::move(settings));
        checker = useChecker ? std::move(useChecker) : std::make_shared<GlimmetAdChecker>();
        // All the objects hang under root, so destroying it ends the whole set. A test that builds
        // again must do that first, as Build only overwrites the pointers.
        root = E::GameObject::Create("Ads");
        manager = E::GameObject::Create("AdManager", root)->AddComponent<AdManager>();
        requests = root->AddComponent<A::AdRequestController>();
        banner = E::GameObject::Create("Banner", root)->AddComponent<GlimmetBannerAdController>(factory, checker);
        inter = E::GameObject::Create("Inter", root)->AddComponent<GlimmetInterstitialAdController>(factory, checker);
        reward = E::GameObject::Create("Reward", root)->AddComponent<GlimmetRewardAdController>(factory, checker);
        for (A::AdControllerBase* c : std::vector<A::AdControllerBase*>{banner, inter, reward})
            c->SetAdRequestController(requests);
        banner->SetAdManager(manager);
        inter->SetAdManager(manager);
        reward->SetAdManager(manager);
        initiator = root->AddComponent<A::AdInitiator>();
        // Keeps the start in the hands of this method: the service must not answer before the
        // checker, the queue and the controllers are in place.
        initiator->SetAutoInit(false);
        initiator->SetAdFactory(factory);
        initiator->SetAdChecker(checker);
        initiator->SetAdRequestController(requests);
        // The banner is left out and reaches the manager alone, since it is asked for on a certain
        // move and not at the start.
        initiator->SetAdControllers({inter, reward});
        requests->SetAdInitiator(initiator);
        manager->SetControllers({requests, banner, inter, reward});
        // The hooks capture this and write to the fields below, so they must not be called once
        // the scene object is gone.
        AdManager::GameHooks hooks;
        hooks.setShowAdOnPause = [this](bool on) { showAdOnPause = on; };
        hooks.stopPlayGame = [this](bool stop) { cover.push_back(stop); };
        hooks.isStreakUnlock = [this] { return streakUnlocked; };
        hooks.storeMoveCountTotal = [this](int moves) { storedMoveTotal = moves; };
        hooks.showAdError = [this] { adErrors += 1; };
        manager->SetGameHooks(std::move(hooks));
        if (start) initiator->BeginInitSDK();
        Frames(1);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Tick();
    }
    // Adding a half rounds to the nearest frame, so a product that falls just short of a whole
    // number does not lose one: 0.6 s gives 6.5, cut to 6 frames.
    void Seconds(double s) { Frames(static_cast<int>(s * 10 + 0.5)); }

    // Loads until both full-screen kinds are ready (the queue spaces their requests 2.5 s).
    void LoadFullScreenAds() {
        // Three seconds cover the 2.5 s between the two requests, so both are out before the
        // answers come.
        Seconds(3);
        sdk.Loaded(INTER);
        sdk.Loaded(REWARD);
        Frames(1);
    }

    // The order of these members matters: they are destroyed from the bottom up, so the runtime
    // goes before the backend it was built on, and before the clock, device and service.
    FakeAdSdk sdk;
    FakeDevice device;
    E::ManualWallClock clock{1'700'000'000};
    E::HeadlessBackend backend;
    E::Runtime runtime;

    std::shared_ptr<CommonMaxMediationAdFactory> factory;
    std::shared_ptr<A::AdCheckerBase> checker;
    // These pointers do not own anything; the components belong to the object tree and the
    // pointers dangle once root is destroyed.
    E::GameObject* root = nullptr;
    AdManager* manager = nullptr;
    A::AdRequestController* requests = nullptr;
    GlimmetBannerAdController* banner = nullptr;
    GlimmetInterstitialAdController* inter = nullptr;
    GlimmetRewardAdController* reward = nullptr;
    A::AdInitiator* initiator = nullptr;

    bool showAdOnPause = true;
    // One entry per call of the hook, true for play stopped and false for play resumed, so order
    // and number can both be checked.
    std::vector<bool> cover;
    bool streakUnlocked = true;
    // The -1 tells a total that was never stored from a stored 0.
    int storedMoveTotal = -1;
    int adErrors = 0;
};

}  // namespace AdsTests
