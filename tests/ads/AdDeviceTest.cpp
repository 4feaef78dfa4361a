// The device checks: which flag set a device gets, the API level, the weak-device probe and
// the key set the adapter picks for the platform.
#include <gtest/gtest.h>

#include <stdexcept>

#include "ads/AdsFixture.h"
#include "ads/framework/AdChecker.h"

namespace AdsTests {
namespace {

// A flag set reduced to an id, so a test can tell which one was chosen; 0 would mean that none of
// the four configured sets was taken.
struct NamedFlags {
    int id = 0;
    bool IsCanLoadCommonForceAd() const { return id != 1; }
    bool IsCanLoadCommonRewardAd() const { return true; }
    bool IsCanLoadCommonBannerAd() const { return true; }
};

// 1 low memory, 2 old Android, 3 mid memory with Android below 10, 4 default.
class NamedChecker final : public A::CommonAdCheckerBase<NamedFlags> {
public:
    void SetupConfig() override {
        _flagsForRamBelow1_5GB = {1};
        _flagsForAndroidBelow6 = {2};
        _flagsForRamBelow1_5GBAndroidBelow10 = {3};
        _flagsDefault = {4};
    }
};

// Installs the fake device for each test and clears the pointer before the device member is
// destroyed, so nothing keeps pointing at a dead object.
class DeviceChecks : public ::testing::Test {
protected:
    DeviceChecks() { A::AdDevice::Set(&device); }
    ~DeviceChecks() override { A::AdDevice::Set(nullptr); }
    FakeDevice device;
};

TEST_F(DeviceChecks, TheFlagSetFollowsMemoryAndApiLevel) {
    struct Case {
        int memory;
        const char* os;
        int chosen;
    };
    // The rows sit on both sides of each limit: 3072 MB takes set 1 and 3073 MB does not; at 5000
    // MB, API 23 takes set 2 and API 24 the default; with API 29, 4096 MB takes set 3 and 4097 MB
    // the default.
    const Case cases[] = {
        {3072, "Android OS 13 / API-33 (x)", 1}, {3073, "Android OS 13 / API-33 (x)", 4},
        {3073, "Android OS 9 / API-28 (x)", 3},  {5000, "Android OS 6 / API-23 (x)", 2},
        {5000, "Android OS 7 / API-24 (x)", 4},
        {4096, "Android OS 10 / API-29 (x)", 3}, {4096, "Android OS 11 / API-30 (x)", 4},
        {4097, "Android OS 10 / API-29 (x)", 4},
        // No API level to read: the check stops with what it had chosen.
        {3072, "Linux", 1},                     {8192, "Linux", 4},
        {8192, "Android OS / API- x", 4},
    };
    for (const Case& c : cases) {
        device.memoryMB = c.memory;
        device.os = c.os;
        A::AdDevice::Set(&device);
        // A new checker for each row keeps the previous row's choice from carrying over.
        NamedChecker checker;
        checker.InitChecker();
        EXPECT_EQ(checker.ChosenConfig().id, c.chosen) << c.memory << " MB, " << c.os;
    }
}

TEST_F(DeviceChecks, ApiLevelIsTheThreeCharactersAfterTheFirstDash) {
    // The three characters after the dash are "24 ", read as 24. That is above Android 6 (API 23)
    // and below Android 10 (API 29).
    device.os = "Android OS 7.0 / API-24 (NRD90M)";
    A::AdDevice::Set(&device);
    EXPECT_EQ(A::AndroidSDKChecker::GetSDKVersion(), 24);
    EXPECT_FALSE(A::AndroidSDKChecker::IsBelowAndroid6());
    EXPECT_TRUE(A::AndroidSDKChecker::IsBelowAndroid10());
    // Here they are " 9 ", so blanks on either side of the digit must not disturb the number.
    device.os = "Android - 9 x";
    A::AdDevice::Set(&device);
    EXPECT_EQ(A::AndroidSDKChecker::GetSDKVersion(), 9);
    device.os = "Linux 6.1";
    A::AdDevice::Set(&device);
    // Without a dash the direct call throws, whereas InitChecker gets through the same kind of
    // text in the table above.
    EXPECT_THROW(A::AndroidSDKChecker::GetSDKVersion(), std::runtime_error);
}

TEST_F(DeviceChecks, OnlySmallDevicesAskTheMemoryProbe) {
    struct Case {
        int memory;
        std::optional<int> remaining;
        bool weak;
    };
    // 1024 MB is the largest size that consults the probe, so 1025 MB is not weak even with 10
    // remaining. The probe's limit of 250 is inclusive, and a probe without an answer counts as
    // not weak.
    const Case cases[] = {{1025, 10, false}, {1024, 250, true}, {1024, 251, false}, {1024, std::nullopt, false}};
    for (const Case& c : cases) {
        device.memoryMB = c.memory;
        device.remaining = c.remaining;
        int lowMemoryEvents = 0;
        const int id = A::AdMemoryChecker::s_OnLowMemory.Subscribe([&] { lowMemoryEvents += 1; });
        EXPECT_EQ(A::AdMemoryChecker::IsDeviceWeak(), c.weak) << c.memory << " MB";
        // The query itself raises the event, once for a weak answer and not at all otherwise.
        EXPECT_EQ(lowMemoryEvents, c.weak ? 1 : 0);
        // The event is static and the handler refers to a local of this iteration, so it has to be
        // removed before that local goes out of scope.
        A::AdMemoryChecker::s_OnLowMemory.Unsubscribe(id);
    }
}

TEST_F(DeviceChecks, TheFirstKeySetOfThePlatformWinsAndTheEditorSetIsTheFallback) {
    FakeAdSdk sdk;
    CommonMaxMediationAdFactory::Settings settings = EditorUnits();
    // The iOS entry comes first to show that other platforms are skipped, and Android appears
    // twice to show that the earlier entry wins.
    settings.supportedPlatformAdUnitKeys = {{A::AdOperationSystem::iOS, "ios-b", "ios-i", "ios-r"},
                                            {A::AdOperationSystem::Android, "first-b", "first-i", "first-r"},
                                            {A::AdOperationSystem::Android, "second-b", "second-i", "second-r"}};
    device.platform = A::AdOperationSystem::Android;
    CommonMaxMediationAdFactory android(sdk, settings);
    EXPECT_EQ(android.ChosenMaxMediationAdUnitKeys().MaxMediationInterstitialID(), "first-i");
    // Chosen once: a later platform answer changes nothing.
    device.platform = A::AdOperationSystem::iOS;
    EXPECT_EQ(android.ChosenMaxMediationAdUnitKeys().MaxMediationInterstitialID(), "first-i");

    device.platform = A::AdOperationSystem::Editor;
    // The android factory keeps its choice, so the fallback needs a new one. No entry in the list
    // is for Editor, which leaves editorAdUnitKeys.
    CommonMaxMediationAdFactory desktop(sdk, settings);
    EXPECT_EQ(desktop.ChosenMaxMediationAdUnitKeys().MaxMediationRewardID(), REWARD);

    // An empty identifier disables its kind.
    settings.editorAdUnitKeys = {A::AdOperationSystem::Editor, "", INTER, ""};
    // Only the interstitial has an identifier here, so callers must expect null for the other two
    // kinds.
    CommonMaxMediationAdFactory partial(sdk, settings);
    EXPECT_EQ(partial.GetCommonBannerAd(), nullptr);
    EXPECT_EQ(partial.GetCommonRewardedAd(), nullptr);
    EXPECT_NE(partial.GetCommonForceAd(), nullptr);
}

}  // namespace
}  // namespace AdsTests
