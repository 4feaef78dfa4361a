// Sequences: timeline placement, loops, nesting, ownership of children, and the paused /
// played-later pattern the popup sequencer builds on.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/tween/TweenTestSupport.h"
#include "platform/engine/Log.h"

namespace Brackle::Engine {
namespace {

using TweenTest::TweenClock;

class SequenceFixture : public ::testing::Test {
protected:
    // A linear 0 → 1 tween that records when it starts and completes.
    Tween Probe(const std::string& name, float duration) {
        float* v = &values[name];
        return manager.To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, duration)
            .SetEase(Ease::Linear)
            .OnStart([this, name] { starts[name] = clock.now; })
            .OnUpdate([this, name] { ++updates[name]; })
            .OnComplete([this, name] {
                completes[name] = clock.now;
                ++completeCounts[name];
            });
    }
    TweenManager manager;
    TweenClock clock{manager};
    std::map<std::string, float> values, starts, completes;
    std::map<std::string, int> completeCounts, updates;
};

TEST_F(SequenceFixture, AppendJoinInsertIntervalAndCallbackPlaceTweensOnTheTimeline) {
    float callbackAt = -1, sequenceDoneAt = -1;
    Sequence s = manager.CreateSequence();
    s.Append(Probe("A", 1.0f))
        .Join(Probe("B", 0.5f))
        .Append(Probe("C", 1.0f))
        .Insert(0.25f, Probe("D", 0.5f))
        .Append(Probe("E", 0.25f).SetDelay(0.25f))
        .AppendInterval(0.5f)
        .Join(Probe("F", 0.25f))  // joins the interval's start
        .AppendCallback([&] { callbackAt = clock.now; })
        .OnComplete([&] { sequenceDoneAt = clock.now; });
    EXPECT_FLOAT_EQ(s.Duration(), 3.0f);

    clock.Run(1.5f);
    EXPECT_NEAR(values["C"], 0.5f, 1e-6f);
    clock.Run(2.0f);

    struct Expect {
        const char* name;
        float start, end;
    };
    const Expect expected[] = {
        {"A", 0.0f, 1.0f}, {"B", 0.0f, 0.5f},  {"C", 1.0f, 2.0f},
        {"D", 0.25f, 0.75f}, {"E", 2.25f, 2.5f}, {"F", 2.5f, 2.75f},
    };
    const float frame = 1.0f / 64.0f;
    for (const Expect& e : expected) {
        EXPECT_NEAR(starts[e.name], e.start, frame) << e.name;
        EXPECT_NEAR(completes[e.name], e.end, frame) << e.name;
        EXPECT_EQ(completeCounts[e.name], 1) << e.name;
        EXPECT_EQ(values[e.name], 1.0f) << e.name;
        // Once a frame while it runs, and not on after it has finished.
        EXPECT_LE(updates[e.name], static_cast<int>((e.end - e.start) * 64.0f) + 1) << e.name;
    }
    EXPECT_NEAR(callbackAt, 3.0f, frame);
    EXPECT_NEAR(sequenceDoneAt, 3.0f, frame);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceFixture, AChildIsUntouchedUntilItsPlaceIsReached) {
    values["late"] = 0.25f;
    manager.CreateSequence().AppendInterval(1.0f).Append(Probe("late", 1.0f));
    float& late = values["late"];
    clock.Run(0.5f);
    late = 0.5f;  // still free to change: the child has not read its start yet
    clock.Run(1.0f);
    EXPECT_NEAR(late, 0.75f, 1e-6f);
}

TEST_F(SequenceFixture, LoopsReplayChildrenAndCallbacks) {
    int callbacks = 0, firstCallbacks = 0, delayedCalls = 0;
    Sequence s = manager.CreateSequence();
    s.InsertCallback(0.0f, [&] { ++firstCallbacks; })
        .Append(Probe("A", 0.5f))
        .Join(manager.DelayedCall(0.2f, [&] { ++delayedCalls; }))
        .AppendCallback([&] { ++callbacks; })
        .SetLoops(3, LoopType::Restart);
    clock.Run(0.75f, 0.03f);  // frames that never land on a loop boundary
    EXPECT_NEAR(values["A"], 0.5f, 1e-5f);  // second loop starts the child over
    clock.Run(1.0f, 0.03f);
    EXPECT_EQ(completeCounts["A"], 3);
    EXPECT_EQ(callbacks, 3);
    EXPECT_EQ(firstCallbacks, 3);
    EXPECT_EQ(delayedCalls, 3);
    EXPECT_EQ(values["A"], 1.0f);
}

TEST_F(SequenceFixture, YoyoLoopsPlayTheTimelineBackwards) {
    Sequence s = manager.CreateSequence();
    s.Append(Probe("A", 0.5f)).Append(Probe("B", 0.5f)).SetLoops(2, LoopType::Yoyo);
    clock.Run(1.25f);  // a quarter into the return leg: B half undone, A still at its end
    EXPECT_NEAR(values["B"], 0.5f, 1e-6f);
    EXPECT_EQ(values["A"], 1.0f);
    clock.Run(0.75f);
    EXPECT_EQ(values["A"], 0.0f);
    EXPECT_EQ(values["B"], 0.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceFixture, NestedSequencesDelaysAndCompleteReachTheEnd) {
    Sequence inner = manager.CreateSequence();
    inner.Append(Probe("A", 0.5f)).Append(Probe("B", 0.5f));
    Sequence outer = manager.CreateSequence();
    outer.Append(inner).Append(Probe("C", 0.5f)).SetDelay(0.5f);
    EXPECT_FLOAT_EQ(outer.Duration(), 1.5f);
    EXPECT_EQ(manager.ActiveCount(), 1u);  // children belong to their sequence
    clock.Run(1.25f);
    EXPECT_NEAR(values["B"], 0.5f, 1e-6f);
    outer.Complete();
    EXPECT_EQ(values["C"], 1.0f);
    EXPECT_EQ(completeCounts["B"], 1);
    EXPECT_EQ(completeCounts["C"], 1);
    EXPECT_FALSE(outer.IsActive());
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceFixture, KillingASequenceKillsItsChildrenButNotTheOtherWayRound) {
    Tween child = Probe("A", 1.0f);
    Sequence s = manager.CreateSequence();
    s.Append(child);
    clock.Run(0.25f);
    child.Kill();   // a nested tween lives and dies with its sequence
    child.Pause();
    EXPECT_TRUE(child.IsPlaying());
    clock.Run(0.25f);
    EXPECT_NEAR(values["A"], 0.5f, 1e-6f);
    s.Kill();
    EXPECT_FALSE(child.IsActive());
    clock.Run(1.0f);
    EXPECT_NEAR(values["A"], 0.5f, 1e-6f);
    EXPECT_EQ(completeCounts["A"], 0);
    EXPECT_EQ(manager.ActiveCount(), 0u);
}

TEST_F(SequenceFixture, RefusesTweensItCannotOwn) {
    LogCapture log;
    Tween running = Probe("running", 1.0f);
    clock.Frame(0.1f);
    Sequence s = manager.CreateSequence();
    s.Append(running);                  // already started
    s.Append(s);                        // itself
    Tween killed = Probe("killed", 1.0f);
    killed.Kill();
    s.Append(killed);
    EXPECT_EQ(s.Duration(), 0.0f);
    s.Append(Probe("ok", 1.0f));
    clock.Frame(0.1f);
    s.Append(Probe("late", 1.0f));      // the sequence has started
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    EXPECT_TRUE(log.Contains("Sequence Append ignored"));
    EXPECT_TRUE(running.IsPlaying());
}

// The popup sequencer's pattern: tweens paused when collected, played from another tween's
// completion, the owner's completion added to the longest tween.
TEST_F(SequenceFixture, PausedTweensPlayedFromCompletionsStartThen) {
    Tween a = Probe("A", 0.5f);
    Tween b = Probe("B", 0.25f).SetDelay(0.25f).SetLoops(2);
    a.Pause();
    b.Pause();
    EXPECT_FLOAT_EQ(b.Delay() + b.Duration(true), 0.75f);
    bool allDone = false;
    a.AddOnComplete([b]() mutable { b.Play(); });
    b.AddOnComplete([&] { allDone = true; });
    clock.Run(0.25f);
    EXPECT_EQ(values["A"], 0.0f);  // paused: nothing moves, nothing is read
    a.Play();
    clock.Run(0.5f);
    EXPECT_FALSE(b.IsPlaying() && starts.count("B"));  // B waits out its delay first
    clock.Run(1.0f);
    const float frame = 1.0f / 64.0f;
    EXPECT_NEAR(completes["A"], 0.75f, frame);
    EXPECT_NEAR(starts["B"], 1.0f, 2 * frame);
    EXPECT_NEAR(completes["B"], 1.5f, 2 * frame);
    EXPECT_EQ(completeCounts["A"], 1);
    EXPECT_TRUE(allDone);
}

}  // namespace
}  // namespace Brackle::Engine
