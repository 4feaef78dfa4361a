#pragma once
// A headless runtime (screen of a chosen size) with one empty scene loaded, for the effects,
// sound and splash tests. It leaves no hooks, pools, tweens or screen settings behind.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/engine/tween/TweenManager.h"
#include "platform/headless/HeadlessBackend.h"
#include "ui/effects/EffectManager.h"
#include "sound/VibrationAndroid.h"
#include "sound/VibrationManager.h"

namespace FxTests {

inline Brackle::Engine::HeadlessBackend::Options QuietOptions(int width = 1080, int height = 1920) {
    Brackle::Engine::HeadlessBackend::Options o;
    o.renderFrames = false;
    o.width = width;
    o.height = height;
    return o;
}

// One directory per test: the tests of a suite run side by side as separate processes.
inline std::string FreshDataDir(const std::string& name) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string dir = ::testing::TempDir() + "quillory_fx_" + name + (info ? std::string("_") + info->name() : "");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

class FxFixture : public ::testing::Test {
protected:
    explicit FxFixture(const std::string& name = "scene", int width = 1080, int height = 1920)
        : dataDir(FreshDataDir(name)), backend(dataDir, QuietOptions(width, height)), runtime(backend) {
        using namespace Brackle::Quillory::Main;
        Brackle::Engine::Application::persistentDataPath = dataDir;
        runtime.Scenes().RegisterScene(0, [](Brackle::Engine::Scene&) {}, "Test");
        runtime.Scenes().LoadScene(0);
        ResetStatics();
    }
    ~FxFixture() override {
        Brackle::Engine::TweenManager::Shared().KillAll();
        ResetStatics();
    }

    static void ResetStatics() {
        using namespace Brackle::Quillory::Main;
        VibrationAndroid::SetVibrator(nullptr);
        VibrationAndroid::ResetForTests();
        VibrationManager::isMobilePlatform = false;
        Brackle::Engine::Application::platform = Brackle::Engine::RuntimePlatform::LinuxPlayer;
        Brackle::Engine::Time::timeScale = 1;
        Brackle::Engine::Screen::safeAreaSet = false;
        Brackle::Engine::Screen::dpi = 160;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Tick();
    }
    // Runs frames of 1/60 s for about `seconds`.
    void Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds * 60.0))); }

    std::string dataDir;
    Brackle::Engine::HeadlessBackend backend;
    Brackle::Engine::Runtime runtime;
};

}  // namespace FxTests
