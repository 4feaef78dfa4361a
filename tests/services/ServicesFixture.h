/*
 * Runs service code against a real Runtime that renders no frames. The fixture makes its
 * directory, builds the backend and runtime on it, points the static persistent path at it and
 * loads scene 0, so a test body starts in a loaded scene and moves time on with Frames. The two
 * recorders implement the service interfaces, keep what they are given in public members for later
 * checks, and can be told to throw in place of recording an event.
 */
#pragma once
// A headless runtime with one empty scene and its own data directory, and recording stand-ins
// for the outside analytics and attribution services.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Settings.h"
#include "platform/engine/tween/TweenManager.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/services/IAnalyticsService.h"
#include "platform/services/IAttributionService.h"

namespace ServicesTests {

using namespace Brackle::Engine;

struct RecordingAnalytics : IAnalyticsService {
    struct Sent {
        std::string name;
        EventParams params;
    };
    std::vector<Sent> sent;
    std::string failOn;  // an event of this name throws
    bool collecting = false;
    std::string user;

    void SetAnalyticsCollectionEnabled(bool enabled) override { collecting = enabled; }
    void SetUserId(const std::string& id) override { user = id; }
    void LogEvent(const std::string& name, const EventParams& params) override {
        // Throws before the push, so a failed event leaves no entry in sent.
        if (name == failOn) throw std::runtime_error("service down");
        sent.push_back({name, params});
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Sent& s : sent) names.push_back(s.name);
        return names;
    }
    // Returns the first match or nullptr. The pointer goes into sent, so a later LogEvent may
    // reallocate the vector and leave it dangling.
    const Sent* Find(const std::string& name) const {
        for (const Sent& s : sent)
            if (s.name == name) return &s;
        return nullptr;
    }
};

struct RecordingAttribution : IAttributionService {
    std::vector<std::string> events;  // "name:token"
    std::vector<AdRevenueRecord> revenues;
    AttributionConfig config;
    bool started = false, readOaid = false, readSamsung = false;
    bool fail = false;

    void SetReadOaid(bool read) override { readOaid = read; }
    void SetReadSamsungReferrer(bool read) override { readSamsung = read; }
    void Start(const AttributionConfig& c) override {
        config = c;
        started = true;
    }
    // The one method here that obeys fail; Start and TrackAdRevenue record even while it is set.
    void TrackEvent(std::string_view name, const std::string& token) override {
        if (fail) throw std::runtime_error("sdk down");
        events.push_back(std::string(name) + ":" + token);
    }
    void TrackAdRevenue(const AdRevenueRecord& r) override { revenues.push_back(r); }
};

class ServicesFixture : public ::testing::Test {
protected:
    static HeadlessBackend::Options Quiet() {
        HeadlessBackend::Options o;
        o.renderFrames = false;
        return o;
    }
    // The name joins suite and test, and the wipe keeps files of an earlier run out. Parameterized
    // names contain slashes, which create_directories turns into nested directories.
    static std::string FreshDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string dir = ::testing::TempDir() + "quillory_services_" + info->test_suite_name() + "_" + info->name();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        return dir;
    }

    // The members are initialised in declaration order: backend needs dataDir and runtime needs
    // backend, so keep that order below.
    ServicesFixture() : dataDir(FreshDir()), backend(dataDir, Quiet()), runtime(backend) {
        Application::persistentDataPath = dataDir;
        PlayerPrefs::Unload();
        runtime.Scenes().RegisterScene(0, [](Scene&) {}, "Test");
        runtime.Scenes().LoadScene(0);
    }
    // The tween manager is shared between tests. This body runs before the members are destroyed,
    // so tweens go while the runtime still exists.
    ~ServicesFixture() override { TweenManager::Shared().KillAll(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Tick();
    }

    std::string dataDir;
    HeadlessBackend backend;
    Runtime runtime;
};

}  // namespace ServicesTests
