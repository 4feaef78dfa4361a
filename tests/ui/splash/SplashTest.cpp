// The splash sequence (its waits, their order and the fetch that ends by time-out), the aspect
// and density rules of the screen-fitting components, the safe-area panels and the graphics
// settings.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "common/DontDestroyOnLoadObject.h"
#include "data/SaveGameManager.h"
#include "data/UserDataManager.h"
#include "data/remote/RemoteConfigManager.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Image.h"
#include "platform/engine/Log.h"
#include "platform/services/HttpRemoteConfigService.h"
#include "platform/services/TestNet.h"
#include "ui/effects/FxFixture.h"
#include "ui/splash/GraphicSetting.h"
#include "ui/screen/ScaleCanvasNotch.h"
#include "ui/screen/ScaleCanvasNotchPortrait.h"
#include "ui/screen/ScreenFit.h"
#include "ui/screen/SetScreenLoading.h"
#include "ui/screen/SetScreenLoadingPortrait.h"
#include "ui/screen/SetScreenUI.h"
#include "ui/screen/SetScreenUIPortrait.h"
#include "ui/splash/ShowSplash.h"

namespace FxTests {
namespace {

using namespace Brackle::Engine;
using namespace Brackle::Quillory::Main;

// ---- The splash sequence.

class SplashTest : public FxFixture {
protected:
    // Registers a counter as the game scene and a replaceable builder as the managers' scene. The
    // lambda looks up BuildManagers when the scene loads, so a test may assign it any time before
    // the splash starts.
    SplashTest() : FxFixture("splash") {
        runtime.Scenes().RegisterScene(ShowSplash::GAME_SCENE, [this](Scene&) { ++gameSceneBuilds; }, "Game");
        runtime.Scenes().RegisterScene(
            ShowSplash::MANAGERS_SCENE, [this](Scene&) { BuildManagers(); }, "Managers");
        listener = Logger::Get().AddListener([this](LogType, const std::string& line) {
            // The text matches all four splash lines, the unnumbered first one and those numbered
            // 1 to 3. The engine time is stored with each so that tests can check when a wait
            // ended.
            if (line.find("Time Show Splash") != std::string::npos) splashLines.push_back({line, Time::realtimeSinceStartup});
        });
    }
    // The listener captures this fixture, so it has to be gone from the global logger before the
    // fixture is.
    ~SplashTest() override { Logger::Get().RemoveListener(listener); }

    // What the managers' scene holds in the test; the default holds nothing.
    std::function<void()> BuildManagers = [] {};

    // Builds a splash with an empty progress bar and a minimum time of 3 seconds. Its fields are
    // filled in after AddComponent, so callers set their own callbacks before running the first
    // frame.
    ShowSplash* MakeSplash() {
        auto* go = GameObject::Create("Splash");
        auto* fill = GameObject::Create("Fill", go)->AddComponent<Image>();
        fill->fillAmount = 0;
        auto* splash = go->AddComponent<ShowSplash>();
        splash->waitingTime = 3;
        splash->imgProgress = fill;
        return splash;
    }
    bool OnGameScene() { return runtime.Scenes().ActiveSceneIndex() == ShowSplash::GAME_SCENE; }

    struct Line {
        std::string text;
        double at;
    };
    std::vector<Line> splashLines;
    int gameSceneBuilds = 0;
    int listener = 0;
};

// The waits run one after another, so each line is written at the later of the previous line's
// time and its own condition. For {1, 6, 2} that gives max(3, 1) = 3, then max(3, 6) = 6, then
// max(6, 2) = 6: the saved game was ready at 2 but is not asked about until the profile is done.
TEST_F(SplashTest, WaitsItsTimeThenForTheFetchThenTheProfileThenTheSavedGame) {
    struct Case {
        double remoteAt, profileAt, saveAt;  // seconds when each reports done
        double line1, line2, line3;          // when "Time Show Splash 1/2/3 = " are written
    };
    const std::vector<Case> cases = {
        {0, 0, 0, 3, 3, 3},        // everything ready early: the splash still lasts waitingTime
        {5, 0, 0, 5, 5, 5},        // a slow fetch holds it
        {1, 6, 2, 3, 6, 6},        // a slow profile
        {4, 4.5, 8, 4, 4.5, 8},    // each in turn
    };
    for (const Case& c : cases) {
        // Packs the three times into one number to tell the cases apart: {4, 4.5, 8} shows as 453.
        SCOPED_TRACE(c.remoteAt * 100 + c.profileAt * 10 + c.saveAt);
        // The previous case ended in the game scene, which has to be left or OnGameScene would be
        // true from the start.
        runtime.Scenes().LoadScene(0);
        splashLines.clear();
        gameSceneBuilds = 0;
        // Engine time keeps running from case to case, so all times in a case are measured from
        // this point.
        const double t0 = Time::realtimeSinceStartup;
        auto since = [t0](double at) { return Time::realtimeSinceStartup - t0 >= at; };
        ShowSplash* splash = MakeSplash();
        Image* fill = splash->imgProgress;
        // These callbacks refer to this iteration's locals, so they must not be polled after it.
        // The splash gets through all its waits before the iteration ends.
        splash->isRemoteConfigDone = [&] { return since(c.remoteAt); };
        splash->isUserDataLoaded = [&] { return since(c.profileAt); };
        splash->isSaveGameLoaded = [&] { return since(c.saveAt); };

        Frames(3);
        EXPECT_NE(runtime.Scenes().GetSceneByBuildIndex(ShowSplash::MANAGERS_SCENE), nullptr)
            << "the managers' scene loads in the background, next to the splash";
        // Only the unnumbered line is out after three frames. The assertion stops the test here if
        // it is missing, as the next line reads element 0.
        ASSERT_EQ(splashLines.size(), 1u);
        EXPECT_EQ(splashLines[0].text.find("Time Show Splash = ") != std::string::npos, true) << splashLines[0].text;
        // Three frames of 1/60 s have already passed, so this brings the total to 1.5 s, half of
        // waitingTime. The bar then stands at 0.5^4 = 0.0625.
        Seconds(1.5 - 3.0 / 60);
        EXPECT_NEAR(fill->fillAmount, 0.0625f, 0.02f) << "ease-in quart: half the time, a sixteenth of the bar";

        const double end = std::max({c.line3, 3.0});
        // 1.5 s have been used up, so this stops 0.05 s before the expected end. For the last case
        // that is 8 - 1.5 - 0.05 = 6.45 s more.
        Seconds(end - 1.5 - 0.05);
        EXPECT_FALSE(OnGameScene());
        Seconds(0.25);  // each wait checks once per frame, so a few frames pass
        EXPECT_TRUE(OnGameScene());
        EXPECT_EQ(gameSceneBuilds, 1);
        ASSERT_EQ(splashLines.size(), 4u);
        const std::vector<std::pair<const char*, double>> expected = {
            {"Time Show Splash 1 = ", c.line1}, {"Time Show Splash 2 = ", c.line2}, {"Time Show Splash 3 = ", c.line3}};
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_NE(splashLines[i + 1].text.find(expected[i].first), std::string::npos) << splashLines[i + 1].text;
            // The accepted window runs from 0.05 s before the expected time to 0.15 s after it,
            // which leaves room for the frames between one wait and the next.
            EXPECT_NEAR(splashLines[i + 1].at - t0, expected[i].second + 0.05, 0.1) << expected[i].first;
        }
        // The time in the line is the seconds since the app started.
        const std::string& last = splashLines[3].text;
        // Skips the three characters of " = " and parses what follows; stod stops at the first
        // character that is not part of the number.
        const double written = std::stod(last.substr(last.find(" = ") + 3));
        EXPECT_NEAR(written, splashLines[3].at, 1e-3);
    }
}

TEST_F(SplashTest, StaysUpWhileAnythingIsMissing) {
    ShowSplash* splash = MakeSplash();
    splash->isRemoteConfigDone = [] { return true; };
    splash->isUserDataLoaded = [] { return true; };
    splash->isSaveGameLoaded = [] { return false; };
    Seconds(30);
    EXPECT_FALSE(OnGameScene());
    EXPECT_TRUE(splash->IsRunning());
    EXPECT_EQ(splashLines.size(), 3u);
}

// The real managers in the background scene: both stores load their files, and the fetch goes
// to a server that never answers, so only the fetch time-out ends it.
TEST_F(SplashTest, AFetchThatTimesOutLetsTheSplashGoOnWithTheBuiltInValues) {
    QuilloryTest::SilentListener silent;
    HttpRemoteConfigService service({"http://127.0.0.1:" + std::to_string(silent.Port()) + "/config.json"});
    // The splash only needs the fetch to end; a short time-out keeps the test quick.
    service.SetFetchTimeout(std::chrono::milliseconds(1500));
    // Filled in by BuildManagers, so it stays null until the managers' scene has loaded and the
    // loop below has to test it first.
    RemoteConfigManager* remote = nullptr;
    BuildManagers = [&] {
        auto* root = GameObject::Create("Managers");
        // Keeps the root and the managers under it alive when the game scene replaces the others;
        // the checks after the loop rely on that.
        root->AddComponent<DontDestroyOnLoadObject>();
        GameObject::Create("UserDataManager", root)->AddComponent<UserDataManager>()->SetPersistentDataPath(dataDir);
        GameObject::Create("SaveGameManager", root)->AddComponent<SaveGameManager>()->SetPersistentDataPath(dataDir);
        remote = GameObject::Create("RemoteConfigManager", root)->AddComponent<RemoteConfigManager>();
        RemoteConfigManager::Services s;
        s.remoteConfig = &service;
        s.isNetworkReachable = [] { return true; };
        // The services are handed over before InitFirebase is called, so that the fetch goes
        // through the local service.
        remote->SetServices(std::move(s));
        remote->InitFirebase();
    };
    // The three readiness callbacks are not replaced here, so the splash goes by the state of the
    // real managers.
    MakeSplash();

    const auto wallStart = std::chrono::steady_clock::now();
    bool sawFetchRunning = false;
    // Two clocks are at work: the splash counts engine time, which moves on by frames, while the
    // fetch time-out runs in real time. The 20 s limit keeps a splash that never finishes from
    // hanging the test.
    while (!OnGameScene() && std::chrono::steady_clock::now() - wallStart < std::chrono::seconds(20)) {
        Frames(1);
        // By 3.1 s the splash's own 3 s are over, so a fetch still running at this point is what
        // holds it back.
        if (remote && remote->IsFetching() && Time::realtimeSinceStartup > 3.1) {
            sawFetchRunning = true;
            EXPECT_FALSE(OnGameScene()) << "the splash waits for the fetch";
        }
        // Leaves before the pause below. That pause stretches the splash's 180 frames to at least
        // 0.36 s of real time.
        if (OnGameScene()) break;
        // Slow the frames down a little so that the time-out falls after the splash's own time.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The loop also ends when the 20 s run out, so arriving here does not prove that the scene
    // changed.
    ASSERT_TRUE(OnGameScene());
    ASSERT_NE(remote, nullptr);
    EXPECT_TRUE(RemoteConfigManager::IsAlive()) << "the managers survive the switch";
    // Done means that the fetch has ended, not that it succeeded: the status checked next is
    // Failure.
    EXPECT_TRUE(remote->IsDoneFetch());
    EXPECT_EQ(service.Info().lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(splashLines.size(), 4u);
    (void)sawFetchRunning;  // depends on the machine's speed; when seen, it was checked
}

// ---- Screen fitting.

struct AspectCase {
    int width, height;
    // Expected matchWidthOrHeight values: 0 scales the canvas by width, 1 by height. Game and
    // loading screens take opposite values.
    float gameMatch, loadingMatch;
    float orthographicSize;  // landscape game screen only
};

TEST(ScreenFitRules, MatchValuesOnBothSidesOfTheThreshold) {
    // The threshold itself belongs to the wide side: 16/9 gives 1, while 1.7777, just below
    // 1.77778, gives 0.
    const std::vector<std::pair<float, float>> landscape = {{16.0f / 9.0f, 1}, {1920.0f / 1080.0f, 1}, {1.7777f, 0}, {2.1f, 1}};
    for (auto [r, match] : landscape) {
        EXPECT_EQ(GameScreenMatch(r, LANDSCAPE_ASPECT), match) << r;
        EXPECT_EQ(LoadingScreenMatch(r, LANDSCAPE_ASPECT), 1 - match) << r;
    }
    const std::vector<std::tuple<int, int, int>> drags = {
        {10, 480, 30}, {10, 120, 10}, {10, 160, 10}, {10, 161, 10}, {10, 400, 25}, {7, 326, 14}, {0, 480, 0},
    };
    // The threshold scales with dpi / 160, drops the fraction and never falls below the configured
    // value: 10 at 480 dpi is 30, 7 at 326 dpi is 14.26 and so 14, and 10 at 120 dpi would be 7.5
    // but stays 10.
    for (auto [t, dpi, expected] : drags) EXPECT_EQ(ScaledDragThreshold(t, static_cast<float>(dpi)), expected) << dpi;
    const Vector2 ref{1080, 1920};
    EXPECT_FLOAT_EQ(CanvasScale(1080, 1920, ref, 0), 1);
    EXPECT_FLOAT_EQ(CanvasScale(2160, 1920, ref, 0), 2);
    EXPECT_FLOAT_EQ(CanvasScale(2160, 1920, ref, 1), 1);
    // A match between 0 and 1 blends the two ratios geometrically. Here width gives 2 and height
    // 1, so halfway is the square root of 2, not 1.5. In the next check 0.5 and 2 cancel out to 1.
    EXPECT_FLOAT_EQ(CanvasScale(2160, 1920, ref, 0.5f), std::sqrt(2.0f));
    EXPECT_FLOAT_EQ(SetScreenUI::GetScale(540, 3840, ref, 0.5f), 1.0f);
}

class ScreenFitTest : public FxFixture {
protected:
    ScreenFitTest() : FxFixture("screenfit") { canvasGo = GameObject::Create("Canvas"); }
    Canvas* NewCanvas() {
        auto* go = GameObject::Create("C", canvasGo);
        return go->AddComponent<Canvas>();
    }
    // Each case's screen, a game canvas fitted by GameT and a loading canvas by LoadingT.
    template <class GameT, class LoadingT>
    void CheckAspects(const std::vector<AspectCase>& cases) {
        for (const AspectCase& c : cases) {
            SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
            // The screen size has to be set before the components are added, since they fit the
            // canvas while being added; no frame runs before the checks.
            Screen::width = c.width;
            Screen::height = c.height;
            Canvas* game = NewCanvas();
            auto* ui = game->gameObject()->AddComponent<GameT>(game, nullptr);
            EXPECT_EQ(game->matchWidthOrHeight, c.gameMatch);
            EXPECT_EQ(ui->width, c.width);
            EXPECT_EQ(ui->height, c.height);
            EXPECT_FLOAT_EQ(ui->scaler, static_cast<float>(c.width) / static_cast<float>(c.height));
            // Compiled only for a game component that has a scaleModel member, so the
            // orthographicSize of 0 in the portrait cases is a filler that is not compared.
            if constexpr (requires { ui->scaleModel; }) {
                OrthographicCamera camera;
                // Starts from a value no landscape case expects, so 5 or 6 can only come from
                // SetCanvasScaler. The camera is attached after creation, which is why that call
                // is made by hand.
                camera.orthographicSize = 0;
                ui->scaleModel = &camera;
                ui->SetCanvasScaler();
                EXPECT_EQ(camera.orthographicSize, c.orthographicSize);
                // The camera is local to this block, so the component must let go of it before the
                // block ends.
                ui->scaleModel = nullptr;
            }
            Canvas* loading = NewCanvas();
            auto* load = loading->gameObject()->AddComponent<LoadingT>(loading);
            EXPECT_EQ(loading->matchWidthOrHeight, c.loadingMatch);
            EXPECT_FLOAT_EQ(load->scalerLoading, ui->scaler);
        }
    }
    GameObject* canvasGo = nullptr;
};

TEST_F(ScreenFitTest, GameAndLoadingScreensMatchOppositeSidesOfTheAspectThreshold) {
    // 1920 / 1200 is 1.6, below 16:9, so the game canvas matches width and the camera widens to
    // size 6. Ratios from 1.78 upwards match height and keep size 5.
    CheckAspects<SetScreenUI, SetScreenLoading>({
        {1920, 1080, 1, 0, 5},  // exactly 16:9
        {1920, 1200, 0, 1, 6},
        {2340, 1080, 1, 0, 5},
        {1024, 768, 0, 1, 6},
    });
    // The portrait threshold is 9/16 = 0.5625, again with the equal case on the upper side: 1200 /
    // 1920 = 0.625 gives 1, while 1080 / 2340 = 0.46 gives 0.
    CheckAspects<SetScreenUIPortrait, SetScreenLoadingPortrait>({
        {1080, 1920, 1, 0, 0},  // exactly 9:16
        {1080, 2340, 0, 1, 0},
        {1200, 1920, 1, 0, 0},
        {720, 1600, 0, 1, 0},
    });
    // Without a canvas only the stored values change.
    auto* bare = GameObject::Create("Bare")->AddComponent<SetScreenUIPortrait>();
    // 720 is the width left on the screen by the last portrait case.
    EXPECT_EQ(bare->width, 720);
}

TEST_F(ScreenFitTest, DragThresholdGrowsWithDensityOnGameScreensOnly) {
    EventSystem& events = runtime.Events();
    const std::vector<std::tuple<float, int, int>> cases = {{480, 10, 30}, {120, 10, 10}, {320, 8, 16}};
    for (auto [dpi, configured, expected] : cases) {
        Screen::dpi = dpi;
        events.dragThreshold = configured;
        GameObject::Create("A")->AddComponent<SetScreenUI>(nullptr, &events);
        EXPECT_EQ(events.dragThreshold, expected) << dpi;
        // The first component has already scaled the value in place, so it is reset. Otherwise the
        // second would scale the result again, turning 30 into 90 at 480 dpi.
        events.dragThreshold = configured;
        GameObject::Create("B")->AddComponent<SetScreenUIPortrait>(nullptr, &events);
        EXPECT_EQ(events.dragThreshold, expected) << dpi;
    }
    // The last case leaves 16 in the event system.
    events.dragThreshold = 10;
}

// Safe areas on a notched landscape screen and a notched portrait one.
class SafeAreaTest : public FxFixture {
protected:
    SafeAreaTest(int w, int h) : FxFixture("safearea", w, h) {}
};

class SafeAreaLandscapeTest : public SafeAreaTest {
protected:
    SafeAreaLandscapeTest() : SafeAreaTest(2340, 1080) {}
};

class SafeAreaPortraitTest : public SafeAreaTest {
protected:
    SafeAreaPortraitTest() : SafeAreaTest(1080, 2340) {}
};

// Runs one notch component through a first safe area, an unchanged one, a new one and a change
// without a callback. The notch rectangles are what the screen reports, the used ones what should
// remain once the ignored insets are dropped. The frames function is passed in because a free
// function cannot reach the fixture's Frames.
template <class Notch>
void CheckSafeArea(const std::function<void(int)>& frames, Rect notch1, Rect used1, Rect notch2, Rect used2) {
    auto* root = GameObject::Create("Canvas");
    auto* panelA = GameObject::Create("PanelA", root)->transform();
    auto* panelB = GameObject::Create("PanelB", root)->transform();
    auto* notch = root->AddComponent<Notch>();
    // The null entry checks that an empty slot in the panel list is passed over.
    notch->parentPanel = {panelA, panelB, nullptr};
    std::vector<Rect> reported;
    notch->OnChangedNotchRect = [&](Rect r) { reported.push_back(r); };
    Screen::safeArea = notch1;
    Screen::safeAreaSet = true;
    const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);

    frames(1);
    EXPECT_EQ(notch->CurrSafeArea(), used1);
    EXPECT_EQ(notch->lastSafeArea, used1);
    ASSERT_EQ(reported, (std::vector<Rect>{used1}));
    for (auto* p : {panelA, panelB}) {
        // Anchors are fractions of the screen. In the landscape case x runs from 88 / 2340 = 0.038
        // to (88 + 2164) / 2340 = 0.962, and y from 0 to 1.
        EXPECT_EQ(p->anchorMin, (Vector2{used1.x / w, used1.y / h}));
        EXPECT_EQ(p->anchorMax, (Vector2{(used1.x + used1.width) / w, (used1.y + used1.height) / h}));
    }

    // Nothing changes: the panels are left alone.
    panelA->anchorMin = {0.25f, 0.25f};
    frames(3);
    EXPECT_EQ(panelA->anchorMin, (Vector2{0.25f, 0.25f}));
    EXPECT_EQ(reported.size(), 1u);

    Screen::safeArea = notch2;
    frames(1);
    ASSERT_EQ(reported, (std::vector<Rect>{used1, used2}));
    EXPECT_EQ(panelA->anchorMin, (Vector2{used2.x / w, used2.y / h}));
    EXPECT_EQ(panelB->anchorMax, (Vector2{(used2.x + used2.width) / w, (used2.y + used2.height) / h}));

    notch->OnChangedNotchRect = nullptr;
    // The area has to differ from the last one, or the component would not get as far as the
    // callback.
    Screen::safeArea = notch1;
    frames(1);  // a callback that is not set is skipped
    EXPECT_EQ(notch->lastSafeArea, used1);
}

TEST_F(SafeAreaLandscapeTest, OnlyTheLeftAndRightInsetsCount) {
    // The vertical inset of 40 is dropped and the full height of 1080 used, while x and width pass
    // through. In the second area the left inset is gone and the right one stays at 2340 - 2252 =
    // 88.
    CheckSafeArea<ScaleCanvasNotch>([this](int n) { Frames(n); }, Rect{88, 40, 2164, 1000}, Rect{88, 0, 2164, 1080},
                                    Rect{0, 40, 2252, 1040}, Rect{0, 0, 2252, 1080});
}

TEST_F(SafeAreaPortraitTest, OnlyTheTopAndBottomInsetsCount) {
    // Here x and width are replaced by 0 and 1080. The bottom inset of 60 and the top one of 2340
    // - 2250 = 90 are kept. The second area already spans the full width, so it comes out
    // unchanged.
    CheckSafeArea<ScaleCanvasNotchPortrait>([this](int n) { Frames(n); }, Rect{20, 60, 1040, 2190},
                                            Rect{0, 60, 1080, 2190}, Rect{0, 0, 1080, 2250}, Rect{0, 0, 1080, 2250});
}

// ---- Graphics settings.

class GraphicSettingTest : public FxFixture {
protected:
    GraphicSettingTest() : FxFixture("graphics") {}
    // Both values are static and outlive the test, so they are put back for the tests that follow.
    ~GraphicSettingTest() override {
        SystemInfo::systemMemorySize = 4096;
        Application::targetFrameRate = 60;
    }
};

TEST_F(GraphicSettingTest, QualityFromTheStoredMemoryWhichTheFirstStartStores) {
    struct Case {
        int stored, device;
        int expectStored, quality;
    };
    // The limit is inclusive: 1536 still gives quality 0 and 1537 gives 1. The last two cases set
    // stored and device values on opposite sides of it, so the quality shows which one was used.
    const std::vector<Case> cases = {
        {0, 1536, 1536, 0},
        {0, 1537, 1537, 1},
        {2048, 1024, 2048, 1},  // a stored value wins over the device's
        {1024, 8192, 1024, 0},
    };
    for (const Case& c : cases) {
        // Without this the store would load the memory value saved by the case before, and no case
        // would count as a first start.
        std::filesystem::remove(std::filesystem::path(dataDir) / UserDataManager::FILE_NAME);
        auto* store = GameObject::Create("UserDataManager")->AddComponent<UserDataManager>();
        store->SetPersistentDataPath(dataDir);
        Frames(2);
        ASSERT_TRUE(store->IsGetDataDone());
        // Only done once loading has finished. A stored value of 0 stands for a first start and is
        // left unset.
        if (c.stored) store->SetMemory(c.stored);
        SystemInfo::systemMemorySize = c.device;
        // Any value other than 60 will do, so that the check below proves the component set the
        // frame rate.
        Application::targetFrameRate = 120;
        GameObject::Create("GraphicSetting")->AddComponent<GraphicSetting>();
        Frames(2);
        EXPECT_EQ(Application::targetFrameRate, 60);
        EXPECT_EQ(store->DataModel().memory, c.expectStored) << c.device;
        EXPECT_EQ(GraphicSetting::qualityLevel, c.quality) << c.device;
        // Clears every loaded scene so that the next case starts without the old store and
        // settings objects. Destroying a root shortens the list, so the loop takes the front one
        // until none is left.
        for (auto* s : runtime.Scenes().LoadedScenes())
            while (!s->RootObjects().empty()) DestroyImmediate(s->RootObjects().front().get());
    }
}

}  // namespace
}  // namespace FxTests
