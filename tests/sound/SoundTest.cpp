// The sound manager plays the table's clips while the sound switch is on, and both switches
// live in the profile; haptics reach the vibrator only on a phone with vibration on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/AssetRoot.h"
#include "widgets/EffectClickButton.h"
#include "data/UserDataManager.h"
#include "platform/engine/Button.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Image.h"
#include "ui/effects/BonusInfo.h"
#include "ui/effects/FxFixture.h"
#include "sound/SoundManager.h"
#include "sound/SoundViews.h"
#include "sound/VibrationAndroid.h"
#include "sound/VibrationManager.h"

namespace FxTests {
namespace {

using namespace Brackle::Engine;
using namespace Brackle::Quillory::Main;

// Runs the sound manager, a click button and the haptics code, then checks what reached the
// recording audio backend or the logging vibrator. The sound tests first start a profile store and
// a sound manager on one data directory, so a switch flipped through the manager can be read back
// from the file by a second store. The haptics tests set the platform and the operating system
// description before they initialise, because the choice of vibration call depends on both. The
// sound table and the API level parser are checked without a fixture.
class SoundTest : public FxFixture {
protected:
    SoundTest() : FxFixture("sound") {}

    // The profile store and the sound manager, started (the store has loaded its file).
    SoundManager* StartManagers() {
        // The directory is set before the frames run, so the load that happens by the end of them
        // reads from the test's own `dataDir`.
        auto* store = GameObject::Create("UserDataManager")->AddComponent<UserDataManager>();
        store->SetPersistentDataPath(dataDir);
        SoundManager* sound = BuildSoundManager(nullptr);
        Frames(2);
        return sound;
    }

    // The profile as a later run would read it from the file.
    UserDataModel ReadProfileFile() {
        // A second store that belongs to no GameObject, so `Load` is called by hand. It shares
        // nothing with the running store but the directory, so a flag seen here must have been
        // written to disk. The model is returned by value because `plain` ends with the call.
        UserDataManager plain;
        plain.SetPersistentDataPath(dataDir);
        plain.Load();
        return plain.DataModel();
    }

    GameObject* MakeClickButton() {
        auto* root = GameObject::Create("Canvas");
        root->AddComponent<Canvas>();
        auto* go = GameObject::Create("Button", root);
        // `Click` presses at a fixed point, 540, 960, so the button has to cover it; a changed
        // size or position here can make the clicks miss.
        go->transform()->sizeDelta = {300, 300};
        go->AddComponent<Image>();
        go->AddComponent<Button>();
        go->AddComponent<EffectClickButton>();
        Frames(1);
        return go;
    }

    void Click() {
        // Press and release each get a frame of their own, so the input is handled as two separate
        // events.
        backend.InjectPointerDown(540, 960);
        Frames(1);
        backend.InjectPointerUp(540, 960);
        Frames(1);
    }

    std::vector<std::string> Played() { return backend.Audio().PlayedPaths(); }
};

TEST_F(SoundTest, PlaysTheClipOfTheKindAndFollowsTheSoundSwitchAtOnce) {
    SoundManager* sound = StartManagers();
    MakeClickButton();

    sound->PlaySoundByTypeName(SoundInfoType::TILE);
    Click();
    ASSERT_EQ(Played(), (std::vector<std::string>{AssetPath("sound/tile.wav"), AssetPath("sound/click.wav")}));

    // The call takes no value and flips the switch: on to off here, and back to on at the second
    // call below.
    sound->SfxSetting();
    EXPECT_FALSE(sound->IsSfxOn());
    // Drops the two clips recorded above; otherwise the check for an empty record would fail.
    backend.Audio().ClearRecord();
    sound->PlaySoundByTypeName(SoundInfoType::BACK_SFX);
    Click();
    EXPECT_TRUE(Played().empty()) << "no sound at all while switched off, clicks included";

    // No clearing is needed this time: the muted part left the record empty, so the single click
    // is all it may hold.
    sound->SfxSetting();
    Click();
    EXPECT_EQ(Played(), (std::vector<std::string>{AssetPath("sound/click.wav")}));
}

TEST_F(SoundTest, AKindWithoutARowIsSilentAndTheFirstMatchingRowWins) {
    SoundManager* sound = StartManagers();
    // Replaces the loaded table with two rows of the same kind but different files, so the
    // recorded path tells which row was picked. MATCHED has no row now, although a row still names
    // its file.
    sound->audios.clear();
    AudioStruct first, second;
    first.nameType = second.nameType = SoundInfoType::COMBO;
    first.clip.path = AssetPath("sound/combo.wav");
    second.clip.path = AssetPath("sound/matched.wav");
    sound->audios = {first, second};

    sound->PlaySoundByTypeName(SoundInfoType::MATCHED);
    EXPECT_TRUE(Played().empty());
    sound->PlaySoundByTypeName(SoundInfoType::COMBO);
    EXPECT_EQ(Played(), (std::vector<std::string>{AssetPath("sound/combo.wav")}));
}

TEST_F(SoundTest, EachSwitchWritesOnlyItsOwnFlagAndBothComeBackAfterARestart) {
    SoundManager* sound = StartManagers();
    // Both switches must start on, since the calls below only flip them and the expected flags
    // count from there.
    ASSERT_TRUE(sound->IsSfxOn());
    ASSERT_TRUE(sound->IsVibrateOn());

    sound->VibrateSetting();
    UserDataModel saved = ReadProfileFile();
    EXPECT_FALSE(saved.isVibrateOn);
    EXPECT_TRUE(saved.isSfxOn);

    // After the first flip the file holds sound on, vibration off. This one must change sound
    // alone, so vibration still reads off; writing back a stale copy of the profile would show
    // here.
    sound->SfxSetting();
    saved = ReadProfileFile();
    EXPECT_FALSE(saved.isSfxOn);
    EXPECT_FALSE(saved.isVibrateOn);

    // A new run: fresh objects read the switches from the file.
    for (auto* s : runtime.Scenes().LoadedScenes())
        while (!s->RootObjects().empty()) DestroyImmediate(s->RootObjects().front().get());
    // The loop above destroyed the root objects of the loaded scenes, so `sound` must not be used
    // from here on.
    SoundManager* again = StartManagers();
    EXPECT_FALSE(again->IsSfxOn());
    EXPECT_FALSE(again->IsVibrateOn());
}

TEST_F(SoundTest, StreakSoundByMultiplier) {
    // The sound's number runs one behind the multiplier: 3 gives STREAK2 and 6 gives STREAK5.
    // Values outside 2 to 6, below as well as above, fall to STREAK5.
    const std::vector<std::pair<int, SoundInfoType>> cases = {
        {2, SoundInfoType::STREAK},   {3, SoundInfoType::STREAK2}, {4, SoundInfoType::STREAK3},
        {5, SoundInfoType::STREAK4},  {6, SoundInfoType::STREAK5}, {1, SoundInfoType::STREAK5},
        {7, SoundInfoType::STREAK5},  {0, SoundInfoType::STREAK5},
    };
    for (auto [multiply, expected] : cases) EXPECT_EQ(BonusInfo::StreakSoundFor(multiply), expected) << multiply;

    // `PlayStreakSound` is static and is handed no manager, so one has to be running before the
    // call.
    StartManagers();
    BonusInfo::PlayStreakSound(3);
    EXPECT_EQ(Played(), (std::vector<std::string>{AssetPath("sound/streak2.wav")}));
}

TEST(SoundTable, EveryKindHasAReadableClip) {
    const auto rows = LoadSoundTable(AssetPath("data/sounds.json"));
    ASSERT_EQ(rows.size(), 16u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Row i must hold the kind whose enum value is i, so the order of the JSON file is tied to
        // the order of the enum. A new kind needs its row at the same position, and the count
        // above raised.
        EXPECT_EQ(static_cast<std::size_t>(rows[i].NameType()), i);
        EXPECT_TRUE(std::filesystem::exists(rows[i].Clip().path)) << rows[i].Clip().path;
    }
}

// ---- Haptics.

TEST(HapticsApiLevel, ReadFromTheOsDescription) {
    // The results fit a reading of up to three characters after the first dash: "29 " gives 29 and
    // "34" gives 34, while "9 (" and "13-" are no numbers and give 0.
    const std::vector<std::pair<std::string, int>> cases = {
        {"Android OS 10 / API-29 (QKQ1.190910.002/V12.0.1.0.QFKMIXM)", 29},
        {"Android OS 7.1.2 / API-25 (N2G47H/V9.6.2.0.NCKMIFD)", 25},
        {"Android OS 14 / API-34", 34},
        {"API- 9 ", 9},  // blanks around the number are allowed
        {"Linux 6.1.0-13-amd64", 0},  // "13-" after the first dash is no API level
        {"Linux", 0},  // no API part: level 0, not an error
        {"iOS 17.1", 0},
        {"Android OS 4.4 / API-9 (KOT49H)", 0},  // "9 (" is not a number
        {"API-", 0},
        {"API-x29", 0},
        {"", 0},
    };
    for (const auto& [os, level] : cases) EXPECT_EQ(VibrationAndroid::ParseSdkVersion(os), level) << os;
}

class HapticsTest : public FxFixture {
protected:
    HapticsTest() : FxFixture("haptics") {
        VibrationAndroid::SetVibrator(&vibrator);
        Application::platform = RuntimePlatform::Android;
    }
    void Device(const std::string& os) {
        // The description has to be in place before `Init`, and the reset comes between them so
        // that one test can go through several devices in turn.
        SystemInfo::operatingSystem = os;
        VibrationAndroid::ResetForTests();
        VibrationManager::Init();
    }
    // The description is a static that outlives the fixture, so it is put back for the tests that
    // follow.
    ~HapticsTest() override { SystemInfo::operatingSystem = "Linux"; }
    LoggingVibrator vibrator;
};

TEST_F(HapticsTest, NewerDevicesGetTheWaveformWithAmplitudes) {
    Device("Android OS 10 / API-29 (QKQ1)");
    // The lookup happens during `Init`, before any vibration is asked for; older levels make none,
    // as the next test checks.
    EXPECT_EQ(vibrator.effectLookups, 1);
    // Timings and amplitudes pair up by position, pauses at even places with amplitude 0. Warning
    // reads: wait 0 ms, 80 ms at 255, pause 20 ms, 40 ms at 120. A repeat of -1 plays the wave
    // once.
    const std::vector<std::tuple<HapticTypes, std::vector<std::int64_t>, std::vector<int>>> cases = {
        {HapticTypes::Success, {0, 20, 20, 255}, {0, 40, 0, 255}},
        {HapticTypes::Warning, {0, 80, 20, 40}, {0, 255, 0, 120}},
        {HapticTypes::Failure, {0, 40, 20, 40, 20, 80, 20, 20}, {0, 120, 0, 120, 0, 255, 0, 40}},
        {HapticTypes::LightImpact, {0, 20}, {0, 40}},
        {HapticTypes::Selection, {0, 20}, {0, 40}},
        {HapticTypes::MediumImpact, {0, 40}, {0, 120}},
        {HapticTypes::HeavyImpact, {0, 80}, {0, 255}},
        {HapticTypes::RigidImpact, {0, 20}, {0, 255}},
        {HapticTypes::SoftImpact, {0, 80}, {0, 40}},
    };
    for (const auto& [kind, timings, amplitudes] : cases) {
        vibrator.Clear();
        VibrationAndroid::Vibrate(kind, -1);
        ASSERT_EQ(vibrator.Calls().size(), 1u);
        const auto& call = vibrator.Calls()[0];
        EXPECT_TRUE(call.withAmplitudes);
        EXPECT_EQ(call.wave.timings, timings) << static_cast<int>(kind);
        EXPECT_EQ(call.wave.amplitudes, amplitudes) << static_cast<int>(kind);
        EXPECT_EQ(call.wave.repeat, -1);
    }
    vibrator.Clear();
    VibrationAndroid::Vibrate(HapticTypes::None, -1);
    EXPECT_TRUE(vibrator.Calls().empty());
}

TEST_F(HapticsTest, ApiLevel25AndUnknownLevelsGetTheTimingsWithoutAmplitudes) {
    // A description without an API level reads as level 0: the old way, not a failure.
    for (const char* os : {"Android OS 7.1.2 / API-25 (N2G47H)", "Android OS 8.0", ""}) {
        SCOPED_TRACE(os);
        vibrator.Clear();
        // Zeroed before `Device` runs `Init`, so the count covers this device alone.
        vibrator.effectLookups = 0;
        Device(os);
        EXPECT_EQ(vibrator.effectLookups, 0);
        VibrationAndroid::Vibrate(HapticTypes::Warning, -1);
        ASSERT_EQ(vibrator.Calls().size(), 1u);
        EXPECT_FALSE(vibrator.Calls()[0].withAmplitudes);
        EXPECT_EQ(vibrator.Calls()[0].wave.timings, (std::vector<std::int64_t>{0, 80, 20, 40}));
        EXPECT_EQ(vibrator.Calls()[0].wave.repeat, -1);
    }
}

TEST_F(HapticsTest, TheFacadeNeedsAPhoneAndTheVibrationSwitch) {
    auto* store = GameObject::Create("UserDataManager")->AddComponent<UserDataManager>();
    store->SetPersistentDataPath(dataDir);
    SoundManager* sound = BuildSoundManager(nullptr);
    Frames(2);

    Device("Android OS 10 / API-29");
    VibrationManager::Vibrate(HapticTypes::LightImpact);
    EXPECT_EQ(vibrator.Calls().size(), 1u);

    sound->VibrateSetting();
    VibrationManager::Vibrate(HapticTypes::LightImpact);
    EXPECT_EQ(vibrator.Calls().size(), 1u) << "switched off";

    // Vibration is switched on again first, so the platform is the only reason left for silence.
    // The log is not cleared in this test, so a count that stays at 1 means no further call.
    sound->VibrateSetting();
    Application::platform = RuntimePlatform::LinuxPlayer;
    Device("Linux");
    VibrationManager::Vibrate(HapticTypes::HeavyImpact);
    EXPECT_EQ(vibrator.Calls().size(), 1u) << "not a phone";

    Application::platform = RuntimePlatform::IPhonePlayer;
    Device("iOS 17.1");
    VibrationManager::Vibrate(HapticTypes::HeavyImpact);
    EXPECT_EQ(vibrator.Calls().size(), 1u) << "a phone, but not Android";
}

}  // namespace
}  // namespace FxTests
