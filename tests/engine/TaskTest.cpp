/*
 * Measures coroutine waits, coroutine endings and delayed calls in runtime ticks against a fake
 * backend. The table test starts a small coroutine on a Host component, ticks the runtime and
 * compares the tick that set the done flag with the expected one. The lifetime tests end
 * coroutines or their owner from outside and check that nothing more runs. Each test builds the
 * backend, then the Runtime, then its objects.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/FakeBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

namespace Brackle::Engine {
namespace {

class Host : public Component {};

struct WaitCase {
    std::string name;
    std::function<Task(bool& done, bool& flag)> body;
    float timeScale;
    int flagAtTick;     // the test sets `flag` before this tick (0 = never)
    int doneAfterTick;  // -1: must still be waiting after 100 ticks
};

Task AfterFrames(int n, bool& done) {
    for (int i = 0; i < n; ++i) co_await NextFrame{};
    done = true;
}
Task Scaled(float s, bool& done) {
    co_await WaitForSeconds{s};
    done = true;
}
Task Real(float s, bool& done) {
    co_await WaitForSecondsRealtime{s};
    done = true;
}
Task Until(bool& flag, bool& done) {
    co_await WaitUntil{[&flag] { return flag; }};
    done = true;
}
Task Child(bool& done) {
    // Lives in the coroutine frame, so the reference handed to the awaited task stays valid while
    // this one is suspended.
    bool inner = false;
    co_await AfterFrames(2, inner);
    done = inner;
}

class TaskTest : public ::testing::TestWithParam<WaitCase> {};

// The frame step is 1/8 s so that sums of steps are exact.
TEST_P(TaskTest, ResumesOnTheExpectedTick) {
    const WaitCase& c = GetParam();
    Testing::FakeBackend backend;
    backend.step = 0.125;
    Runtime runtime(backend);
    Time::timeScale = c.timeScale;
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    bool done = false, flag = false;
    host->StartCoroutine(c.body(done, flag));
    // StartCoroutine runs the body up to its first wait, so even the shortest case must still be
    // pending here.
    EXPECT_FALSE(done);
    // Stays -1 if the loop runs out, which is the value the frozen case expects.
    int finishedAt = -1;
    for (int tick = 1; tick <= 100 && finishedAt < 0; ++tick) {
        if (tick == c.flagAtTick) flag = true;
        runtime.Tick();
        if (done) finishedAt = tick;
    }
    EXPECT_EQ(finishedAt, c.doneAfterTick);
}

// At 0.125 s a tick, 0.5 s takes 4 ticks, or 8 at half scale; at scale 0 only the realtime wait
// ends. AwaitedTask expects 2, so the outer task must resume in the tick its child finishes.
INSTANTIATE_TEST_SUITE_P(
    Waits, TaskTest,
    ::testing::Values(
        WaitCase{"NextFrame", [](bool& d, bool&) { return AfterFrames(1, d); }, 1, 0, 1},
        WaitCase{"ThreeFrames", [](bool& d, bool&) { return AfterFrames(3, d); }, 1, 0, 3},
        WaitCase{"Seconds", [](bool& d, bool&) { return Scaled(0.5f, d); }, 1, 0, 4},
        WaitCase{"SecondsAtHalfScale", [](bool& d, bool&) { return Scaled(0.5f, d); }, 0.5f, 0, 8},
        WaitCase{"SecondsFrozen", [](bool& d, bool&) { return Scaled(0.5f, d); }, 0, 0, -1},
        WaitCase{"RealtimeWhileFrozen", [](bool& d, bool&) { return Real(0.5f, d); }, 0, 0, 4},
        WaitCase{"Condition", [](bool& d, bool& f) { return Until(f, d); }, 1, 5, 5},
        WaitCase{"AwaitedTask", [](bool& d, bool&) { return Child(d); }, 1, 0, 2}),
    [](const auto& info) { return info.param.name; });

struct Guard {
    bool* destroyed;
    // The loop in Forever has no exit, so this runs only when the suspended coroutine frame is
    // destroyed.
    ~Guard() { *destroyed = true; }
};
Task Forever(bool& destroyed, int& steps) {
    Guard g{&destroyed};
    for (;;) {
        ++steps;
        co_await NextFrame{};
    }
}

TEST(TaskLifetime, StopsWithItsObjectAndOnStop) {
    Testing::FakeBackend backend;
    Runtime runtime(backend);
    GameObject* g = GameObject::Create("g");
    auto* host = g->AddComponent<Host>();
    bool destroyed = false;
    int steps = 0;
    host->StartCoroutine(Forever(destroyed, steps));
    runtime.Tick();
    // One step at the start and one in the tick.
    EXPECT_EQ(steps, 2);
    g->SetActive(false);  // deactivation ends coroutines, as in Unity
    EXPECT_TRUE(destroyed);
    g->SetActive(true);

    bool destroyed2 = false;
    int steps2 = 0;
    const int id = host->StartCoroutine(Forever(destroyed2, steps2));
    host->StopCoroutine(id);
    EXPECT_TRUE(destroyed2);

    bool destroyed3 = false;
    int steps3 = 0;
    host->StartCoroutine(Forever(destroyed3, steps3));
    Destroy(g);
    runtime.Tick();
    // Checked after a tick, whereas the two endings above are checked at once.
    EXPECT_TRUE(destroyed3);
    EXPECT_EQ(runtime.RunningCoroutines(), 0u);
}

TEST(DelayedCall, RunsOnceAfterItsTimeAndNotAfterItsOwnerIsGone) {
    Testing::FakeBackend backend;
    backend.step = 0.125;
    Runtime runtime(backend);
    GameObject* g = GameObject::Create("g");
    auto* host = g->AddComponent<Host>();
    int calls = 0, orphanCalls = 0;
    // Due on tick 2 (0.25 / 0.125); the other call would be due on tick 4, after its owner is
    // destroyed.
    host->Invoke([&] { ++calls; }, 0.25f);
    host->Invoke([&] { ++orphanCalls; }, 0.5f);
    runtime.Tick();
    EXPECT_EQ(calls, 0);
    runtime.Tick();
    EXPECT_EQ(calls, 1);
    DestroyImmediate(g);
    for (int i = 0; i < 8; ++i) runtime.Tick();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(orphanCalls, 0);
}

}  // namespace
}  // namespace Brackle::Engine
