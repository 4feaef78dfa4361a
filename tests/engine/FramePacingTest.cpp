// Frame pacing and the "draw only what changed" signal of the desktop loop: the sleep before the
// next frame, and which frames reach the renderer once skipUnchangedFrames is on.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/FakeBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FramePacing.h"
#include "platform/engine/Task.h"
#include "platform/engine/Time.h"
#include "platform/engine/UI.h"
#include "platform/engine/tween/TweenManager.h"

namespace Brackle::Engine {
namespace {

TEST(FrameSleepSeconds, WaitsOutTheRestOfTheFrameSlotAndNeverLonger) {
    struct Case {
        const char* what;
        double now, lastFrameStart;
        int rate;
        double expected;
    };
    // The sleep is the frame slot less the time already used, kept between zero and one slot. At
    // 60 frames a second, 4 ms into a slot of about 16.7 ms leaves about 12.7 ms. With the clock
    // five seconds behind the start, the plain difference would be over five seconds, hence the
    // upper bound.
    const Case cases[] = {
        {"early frame sleeps the rest", 10.004, 10.0, 60, 1.0 / 60.0 - 0.004},
        {"frame that took its whole slot", 10.0 + 1.0 / 60.0, 10.0, 60, 0},
        {"late frame goes on at once", 10.05, 10.0, 60, 0},
        {"another rate", 3.01, 3.0, 30, 1.0 / 30.0 - 0.01},
        {"no limit", 10.001, 10.0, 0, 0},
        {"negative rate is no limit", 10.001, 10.0, -1, 0},
        {"clock behind the start waits one slot at most", 5.0, 10.0, 60, 1.0 / 60.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(FrameSleepSeconds(c.now, c.lastFrameStart, c.rate), c.expected, 1e-9);
    }
}

// The coroutine keeps a reference to the flag, so the flag must live until the coroutine has ended
// or will not be resumed again.
Task AfterSeconds(float seconds, bool& done) {
    co_await WaitForSeconds{seconds};
    done = true;
}

// Never finishes by itself; whoever starts it has to stop it.
Task EveryFrame() {
    for (;;) co_await NextFrame{};
}

// A scene of one image under a canvas, with unchanged frames skipped. Tests first let it settle,
// then cause one thing and see whether the next Tick reaches the renderer and how long the loop
// may sleep.
class RedrawSignalTest : public ::testing::Test {
public:
    // Declared before the runtime, which is built on it, and so destroyed after it.
    Testing::FakeBackend backend;
    Runtime runtime{backend};
    Image* image = nullptr;

    void SetUp() override {
        runtime.skipUnchangedFrames = true;
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* box = GameObject::Create("box", canvas);
        box->transform()->sizeDelta = {200, 100};
        image = box->AddComponent<Image>();
    }
    void TearDown() override {
        // The tween manager and the time scale are shared by the whole process. Tweens left
        // running would call setters that point into this fixture, and a changed scale would upset
        // the next test.
        TweenManager::Shared().KillAll();
        Time::timeScale = 1;
    }

    // Ticks until two frames in a row are not drawn; false when the picture never settles.
    bool Settle(int limit = 20) {
        int still = 0;
        for (int i = 0; i < limit && still < 2; ++i) {
            runtime.Tick();
            // A drawn frame sets the count back to zero, so one quiet frame between two drawn ones
            // does not pass for a settled picture.
            still = runtime.LastFrameDrawn() ? 0 : still + 1;
        }
        return still >= 2;
    }
    // Frames handed to the renderer by one more Tick.
    int TickFrames() {
        // The renderer's count is never reset, so the frames of this Tick are the difference.
        const int before = backend.renderer.framesEnded;
        runtime.Tick();
        return backend.renderer.framesEnded - before;
    }
};

TEST_F(RedrawSignalTest, AStillSceneStopsDrawingAndMayWaitTheLongestIdle) {
    EXPECT_EQ(TickFrames(), 1);  // the first frame is always shown
    ASSERT_TRUE(Settle());
    EXPECT_EQ(TickFrames(), 0);
    EXPECT_FALSE(runtime.LastFrameDrawn());
    EXPECT_DOUBLE_EQ(runtime.IdleWaitSeconds(), Runtime::MAX_IDLE_WAIT);
}

TEST_F(RedrawSignalTest, WhatChangesThePictureOrMayChangeItIsDrawn) {
    struct Case {
        const char* what;
        std::function<void(RedrawSignalTest&)> cause;
    };
    // The cases run one after another on the same scene. Hiding the image comes last, since the
    // colour and the move need it visible to change the picture.
    const Case cases[] = {
        {"a colour set between frames", [](RedrawSignalTest& t) { t.image->color = Color{1, 0, 0, 1}; }},
        {"a pointer event", [](RedrawSignalTest& t) { t.backend.Pointer(InputEventType::PointerMove, 10, 10); }},
        {"the back key", [](RedrawSignalTest& t) { t.backend.Event(InputEventType::Back); }},
        {"a moved object", [](RedrawSignalTest& t) { t.image->transform()->anchoredPosition = {30, 40}; }},
        {"a hidden object", [](RedrawSignalTest& t) { t.image->gameObject()->SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without a settled picture first, the drawn frame could be left over from the case
        // before.
        ASSERT_TRUE(Settle());
        c.cause(*this);
        EXPECT_EQ(TickFrames(), 1);
        EXPECT_DOUBLE_EQ(runtime.IdleWaitSeconds(), 0);  // a change may take another frame to settle
    }
}

TEST_F(RedrawSignalTest, ARunningTweenDrawsEveryFrameAndKeepsTheLoopAwake) {
    ASSERT_TRUE(Settle());
    TweenManager::Shared().To(1.0f, 0.0f, 0.25f, [this](float v) { image->color.a = v; });
    int drawn = 0;
    for (int i = 0; i < 10; ++i) {
        drawn += TickFrames();
        // The wait is zero during the tween; sleeping longer would make the animation jerk.
        EXPECT_DOUBLE_EQ(runtime.IdleWaitSeconds(), 0) << "frame " << i;
    }
    EXPECT_EQ(drawn, 10);
    // A tween of 0.25 s takes about 15 frames and ten have passed, so the rest fits within the 20
    // ticks Settle allows.
    ASSERT_TRUE(Settle());  // once it ended the picture is still again
}

TEST_F(RedrawSignalTest, ATweenThatChangesNothingVisibleStillKeepsTheLoopAwake) {
    ASSERT_TRUE(Settle());
    float hidden = 0;
    TweenManager::Shared().To(0.0f, 1.0f, 1.0f, [&hidden](float v) { hidden = v; });
    // No frame is drawn, yet the wait below is zero: it follows from a tween being in progress,
    // not from whether the picture changed.
    EXPECT_EQ(TickFrames(), 0);
    EXPECT_DOUBLE_EQ(runtime.IdleWaitSeconds(), 0);
}

// What will change nothing until its time, or until other code moves it, lets the loop idle:
// a tween in its delay (a hint that shows in a few seconds), a paused one, a Start waiting on
// an inactive object.
TEST_F(RedrawSignalTest, WaitingTweensAndStartsOnInactiveObjectsLetTheLoopIdle) {
    ASSERT_TRUE(Settle());
    TweenManager& tweens = TweenManager::Shared();
    Tween paused = tweens.To(0.0f, 1.0f, 1.0f, [](float) {});
    paused.SetLoops(-1).Pause();
    EXPECT_DOUBLE_EQ(runtime.IdleWaitSeconds(), Runtime::MAX_IDLE_WAIT) << "a paused tween";

    struct Counted : Component {
        int starts = 0;
        void Start() override { ++starts; }
    };
    GameObject* later = GameObject::Create("later");
    // Made inactive before the component is added, so its Start has to wait.
    later->SetActive(false);
    auto* counted = later->AddComponent<Counted>();
    runtime.Tick();
    EXPECT_DOUBLE_EQ(runtime.IdleWaitSeconds(), Runtime::MAX_IDLE_WAIT) << "a Start on an inactive object";
    later->SetActive(true);
    // Activation alone brings the wait to zero, before any Tick; otherwise the loop could sleep on
    // with a Start due.
    EXPECT_DOUBLE_EQ(runtime.IdleWaitSeconds(), 0) << "due once it is active";
    runtime.Tick();
    // Run once, by the Tick after activation and not by the one before it.
    EXPECT_EQ(counted->starts, 1);
    ASSERT_TRUE(Settle());

    Tween hint = tweens.To(0.0f, 1.0f, 0.5f, [this](float v) { image->color.a = v; });
    hint.SetDelay(0.04f);
    EXPECT_NEAR(runtime.IdleWaitSeconds(), 0.04, 1e-4);
    Time::timeScale = 0.5f;
    // At half speed, 0.04 s of game time takes 0.08 s of real time, and the wait is measured in
    // real time.
    EXPECT_NEAR(runtime.IdleWaitSeconds(), 0.08, 1e-4) << "game time stretched by the scale";
    Time::timeScale = 1;
    // The last argument makes this delay count in real time. At 0.02 s it is due before the
    // tween's 0.04 s, and the nearest deadline sets the wait.
    tweens.DelayedCall(0.02f, [] {}, true);
    EXPECT_NEAR(runtime.IdleWaitSeconds(), 0.02, 1e-4) << "real-time delays count as they are";
    int drawn = 0;
    // Six frames make 0.1 s, which is past the delay of 0.04 s but well within the tween's 0.5 s,
    // so the wait is zero again afterwards.
    for (int i = 0; i < 6; ++i) drawn += TickFrames();
    EXPECT_GT(drawn, 0) << "the delayed tween plays once its delay is over";
    EXPECT_DOUBLE_EQ(runtime.IdleWaitSeconds(), 0);
}

TEST_F(RedrawSignalTest, AFrameAfterAQuitIsNotDrawn) {
    ASSERT_TRUE(Settle());
    // This change would be drawn on the next Tick if the quit did not come first.
    image->color = Color{0, 1, 0, 1};
    backend.Event(InputEventType::Quit);
    EXPECT_EQ(TickFrames(), 0);
    EXPECT_FALSE(runtime.LastFrameDrawn());
    EXPECT_TRUE(runtime.QuitRequested());
}

TEST_F(RedrawSignalTest, APendingDelayedCallBoundsTheIdleWaitAndItsChangeIsDrawn) {
    ASSERT_TRUE(Settle());
    runtime.Invoke([this] { image->color = Color{0, 0, 1, 1}; }, 0.02f);
    EXPECT_NEAR(runtime.IdleWaitSeconds(), 0.02, 1e-4);
    int drawn = 0;
    for (int i = 0; i < 3; ++i) drawn += TickFrames();  // 1/60 s steps: due on the second
    // Only the frame in which the call runs is drawn. After the first step just 0.0167 s of the
    // 0.02 s have passed, and the third step changes nothing more.
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(image->color, (Color{0, 0, 1, 1}));
}

TEST_F(RedrawSignalTest, ScaledDeadlinesStretchWithTheTimeScaleAndFrozenTimeWaitsTheLongest) {
    ASSERT_TRUE(Settle());
    runtime.Invoke([] {}, 0.02f);
    Time::timeScale = 0.5f;
    EXPECT_NEAR(runtime.IdleWaitSeconds(), 0.04, 1e-4);
    Time::timeScale = 0;
    // With time frozen the scaled deadline never arrives, so it must not bound the wait, and
    // dividing by the scale would have no usable result.
    EXPECT_DOUBLE_EQ(runtime.IdleWaitSeconds(), Runtime::MAX_IDLE_WAIT);
    runtime.Invoke([] {}, 0.01f, true);  // real time ignores the scale
    EXPECT_NEAR(runtime.IdleWaitSeconds(), 0.01, 1e-4);
}

TEST_F(RedrawSignalTest, CoroutinesBoundTheIdleWaitByTheirKindOfWait) {
    ASSERT_TRUE(Settle());
    bool done = false;
    runtime.StartCoroutine(AfterSeconds(0.03f, done), image);
    EXPECT_NEAR(runtime.IdleWaitSeconds(), 0.03, 1e-4);
    const int id = runtime.StartCoroutine(EveryFrame(), image);
    // A coroutine that resumes on the next frame outweighs the one that sleeps, because the
    // shortest wait wins.
    EXPECT_DOUBLE_EQ(runtime.IdleWaitSeconds(), 0);
    runtime.StopCoroutine(id);
    // One step of 1/60 s leaves roughly 0.013 s of the sleeping coroutine's 0.03 s, so the wait
    // falls between the two bounds below.
    runtime.Tick();
    EXPECT_LE(runtime.IdleWaitSeconds(), 0.03);
    EXPECT_GT(runtime.IdleWaitSeconds(), 0);
}

TEST_F(RedrawSignalTest, WithoutTheOptionEveryFrameIsDrawnAndNothingWaits) {
    runtime.skipUnchangedFrames = false;
    // Nothing changes in the scene, and still each Tick reaches the renderer.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(TickFrames(), 1);
    EXPECT_DOUBLE_EQ(runtime.IdleWaitSeconds(), 0);
}

// Keeps every call as text, so a replayed frame can be compared with the one drawn directly.
class LogRenderer final : public IRenderer {
public:
    std::vector<std::string> log;
    TextureHandle LoadTexture(const std::string&, int, int) override { return 1; }
    TextureInfo GetTextureInfo(TextureHandle) const override { return {1, 1}; }
    TextureHandle RenderText(const TextStyle&, const std::string&) override { return 2; }
    TextureInfo MeasureText(const TextStyle&, const std::string&) override { return {1, 1}; }
    // Replaces the log instead of adding to it, so it holds just the latest frame, and two
    // renderers can be compared after any number of frames.
    void BeginFrame(Color c) override { log = {"begin " + std::to_string(c.r)}; }
    void DrawTriangles(TextureHandle t, bool greyed, const Vertex* v, int n, const int* ix, int m) override {
        // Records whether each pointer was null apart from its count, so a replay that turns an
        // empty array into null, or the reverse, is noticed.
        std::string e = "draw " + std::to_string(t) + (greyed ? " greyed" : "") + (v ? " v" : " no-v") +
                        std::to_string(n) + (ix ? " i" : " no-i") + std::to_string(m);
        // Skipped for a null pointer. Of each vertex only x and alpha go into the text, the two
        // values DrawSample sets apart.
        for (int k = 0; v && k < n; ++k) e += " " + std::to_string(v[k].x) + "," + std::to_string(v[k].color.a);
        for (int k = 0; ix && k < m; ++k) e += " " + std::to_string(ix[k]);
        log.push_back(e);
    }
    void SetClip(float x, float y, float w, float h) override {
        log.push_back("clip " + std::to_string(x) + std::to_string(y) + std::to_string(w) + std::to_string(h));
    }
    void EndFrame() override { log.push_back("end"); }
    bool SaveScreenshot(const std::string&) override { return false; }
    int Width() const override { return 10; }
    int Height() const override { return 10; }
};

// The same calls, odd ones included (no indices, a non-null pointer with no count), in order.
void DrawSample(IRenderer& r, float x) {
    // The parameter moves one corner only, which gives the smallest difference between two sample
    // frames.
    const Vertex quad[4] = {{x, 0, 0, 0, {1, 1, 1, 0.5f}}, {1, 0, 1, 0, {}}, {1, 1, 1, 1, {}}, {0, 1, 0, 1, {}}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    r.BeginFrame(Color{0.25f, 0, 0, 1});
    r.SetClip(1, 2, 3, 4);
    r.DrawTriangles(7, true, quad, 4, indices, 6);
    r.SetClip(0, 0, 0, 0);
    r.DrawTriangles(0, false, quad, 3, nullptr, 0);
    r.DrawTriangles(0, false, quad, 4, indices, 0);
    r.DrawTriangles(3, false, nullptr, 0, nullptr, 0);
    r.EndFrame();
}

TEST(FrameRecorder, ReplaysAFrameExactlyAndSpotsTheSmallestChange) {
    LogRenderer direct, target;
    // Drawn without the recorder, as the reference for what the replay must produce.
    DrawSample(direct, 0);
    FrameRecorder recorder(target);
    DrawSample(recorder, 0);
    EXPECT_FALSE(recorder.SameAsShown());  // nothing shown yet
    // Recording sends nothing on by itself; the target gets its calls here.
    recorder.Show();
    EXPECT_EQ(target.log, direct.log);

    DrawSample(recorder, 0);
    EXPECT_TRUE(recorder.SameAsShown());
    // A thousandth of a pixel in one vertex must already count as a change.
    DrawSample(recorder, 0.001f);
    EXPECT_FALSE(recorder.SameAsShown());
    // From here on the changed frame is the one that later recordings are compared with.
    recorder.Show();
    DrawSample(direct, 0.001f);
    EXPECT_EQ(target.log, direct.log);

    DrawSample(recorder, 0.001f);
    // The recorded frame equals the shown one, so without this call the comparison would say so.
    // Invalidate makes it count as different, which forces the next frame to be drawn.
    recorder.Invalidate();
    EXPECT_FALSE(recorder.SameAsShown());
}

}  // namespace
}  // namespace Brackle::Engine
