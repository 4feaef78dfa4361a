// Single tweens: values over time, delays, loops, clocks, control calls and handle safety.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/MathTypes.h"
#include "engine/tween/TweenTestSupport.h"

namespace Brackle::Engine {
namespace {

using TweenTest::TweenClock;
using TweenTest::Vec2;
using TweenTest::Vec3;

// Builds real tweens on a manager, steps them frame by frame with a clock and compares the
// animated values, handle queries and callback counts with figures worked out by hand. Time moves
// only when a test calls the clock, which passes a scaled and an unscaled step to the manager;
// setters and callbacks then run inside that update. Control calls such as Complete, Rewind and
// Goto act at once, so their checks need no frame in between. Tests that compare several cases
// from a clean state make their own manager and clock instead of the shared ones.
class TweenFixture : public ::testing::Test {
protected:
    // Getter and setter both work on the fixture's value, so a test can change it behind the
    // tween's back. The linear ease makes expected values plain proportions of the elapsed time; a
    // test that needs another ease calls SetEase again on the returned handle, and the later call
    // wins.
    Tween FloatTo(float end, float duration) {
        return manager.To([this] { return value; }, [this](float v) { value = v; }, end, duration)
            .SetEase(Ease::Linear);
    }
    TweenManager manager;
    // Must stay declared after the manager, because members are built in declaration order and the
    // clock keeps a reference to it.
    TweenClock clock{manager};
    float value = 0.0f;
};

TEST_F(TweenFixture, RunsFromTheValueFoundAtStartToTheExactEnd) {
    Tween t = FloatTo(0.1f, 1.0f);
    value = 0.7f;  // changed after creation: the tween reads its start when it starts
    int completes = 0;
    t.OnComplete([&] { ++completes; });
    clock.Run(0.25f);
    // A quarter of the way from 0.7 to 0.1 is 0.7 - 0.6 * 0.25 = 0.55. Had the start been read at
    // creation, it would have been 0 and the value 0.025.
    EXPECT_NEAR(value, 0.55f, 1e-6f);
    EXPECT_NEAR(t.ElapsedPercentage(), 0.25f, 1e-6f);
    clock.Run(0.75f);
    EXPECT_EQ(value, 0.1f);  // exactly, though 0.7 + (0.1 - 0.7) rounds elsewhere in float
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());  // auto-killed
    // Frames past the end must neither repeat the completion nor leave the finished tween counted
    // as active.
    clock.Run(0.5f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(manager.ActiveCount(), 0u);
}

TEST_F(TweenFixture, AnimatesVectorAndColourLikeValues) {
    Vec2 pos{1, 2};
    Vec3 scale{1, 1, 1};
    // The tween needs just addition, subtraction and scaling by a float from the value type.
    // Halfway, x is 1 + 2 * 0.5 = 2 and y is 2 - 4 * 0.5 = 0.
    manager.To([&] { return pos; }, [&](Vec2 v) { pos = v; }, Vec2{3, -2}, 1.0f).SetEase(Ease::Linear);
    manager.To([&] { return scale; }, [&](Vec3 v) { scale = v; }, Vec3{0, 2, 4}, 0.5f).SetEase(Ease::OutBack);
    clock.Run(0.5f);
    EXPECT_NEAR(pos.x, 2.0f, 1e-6f);
    EXPECT_NEAR(pos.y, 0.0f, 1e-6f);
    // OutBack swings past its target before settling, so exact equality here shows that the last
    // step lands on the given end rather than on a computed one.
    EXPECT_EQ(scale, (Vec3{0, 2, 4}));
    clock.Run(0.5f);
    EXPECT_EQ(pos, (Vec2{3, -2}));

    Color tint{1, 1, 1, 1};
    Vector3 engineVec{0, 0, 0};
    manager.To([&] { return tint; }, [&](Color c) { tint = c; }, Color{0, 0.5f, 1, 0}, 1.0f).SetEase(Ease::Linear);
    manager.To([&] { return engineVec; }, [&](Vector3 v) { engineVec = v; }, Vector3{4, 4, 4}, 1.0f)
        .SetEase(Ease::Linear);
    clock.Run(0.5f);
    EXPECT_NEAR(tint.r, 0.5f, 1e-6f);
    // Channels move independently: green goes halfway from 1 to 0.5, which is 0.75, while blue
    // starts and ends at 1 and must not drift.
    EXPECT_NEAR(tint.g, 0.75f, 1e-6f);
    EXPECT_NEAR(tint.b, 1.0f, 1e-6f);
    EXPECT_NEAR(tint.a, 0.5f, 1e-6f);
    EXPECT_NEAR(engineVec.y, 2.0f, 1e-6f);
    clock.Run(0.5f);
    EXPECT_EQ(tint, (Color{0, 0.5f, 1, 0}));
}

TEST_F(TweenFixture, FromSetsTheStartAtOnceAndReturnsToTheCurrentValue) {
    value = 5.0f;
    // The roles are swapped: the current 5 becomes the end and the argument 1 the start. It is
    // written during the call, so the value is already 1 before a frame has run, and halfway it is
    // 3.
    manager.From([this] { return value; }, [this](float v) { value = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    EXPECT_EQ(value, 1.0f);
    clock.Run(0.5f);
    EXPECT_NEAR(value, 3.0f, 1e-6f);
    clock.Run(0.5f);
    EXPECT_EQ(value, 5.0f);
}

TEST_F(TweenFixture, FollowsAnAuthoredCurveAsItsEase) {
    FloatTo(8.0f, 1.0f).SetEase(AnimationCurve::EaseInOut(0, 0, 1, 1));
    clock.Run(0.25f);
    // The smooth curve with flat ends is 3t² - 2t³; at t = 0.25 that is 0.1875 - 0.03125 = 0.15625
    // of the distance to 8.
    EXPECT_NEAR(value, 8.0f * 0.15625f, 1e-5f);
}

TEST_F(TweenFixture, DelayLoopsAndUnscaledClockIgnoreAGameTimeScaleOfZero) {
    clock.timeScale = 0.0f;
    float scaledValue = 0.0f;
    // This tween stays on the scaled clock, where every step is 0 here, and serves as the
    // counterpart to the unscaled one below.
    manager.To([&] { return scaledValue; }, [&](float v) { scaledValue = v; }, 1.0f, 0.5f);
    int starts = 0, steps = 0, completes = 0;
    // Negative starting values cannot be mistaken for a clock time, so a callback that never ran
    // fails the time checks.
    float startedAt = -1, completedAt = -1;
    Tween t = FloatTo(10.0f, 1.0f)
                  .SetDelay(0.5f)
                  .SetLoops(2, LoopType::Restart)
                  .SetUpdate(true)
                  .OnStart([&] { ++starts; startedAt = clock.now; })
                  .OnStepComplete([&] { ++steps; })
                  .OnComplete([&] { ++completes; completedAt = clock.now; });
    // The total counts both loops, 2 * 1 s, but leaves out the delay, which is reported
    // separately.
    EXPECT_EQ(t.Duration(true), 2.0f);
    EXPECT_EQ(t.Duration(false), 1.0f);
    EXPECT_EQ(t.Delay(), 0.5f);

    clock.Run(0.25f);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(value, 0.0f);
    clock.Run(0.5f);  // 0.25 s into the first loop
    EXPECT_EQ(starts, 1);
    // The clock advances its own time before updating the manager, so a callback sees the time at
    // the end of its frame. The start comes when the 0.5 s delay is used up.
    EXPECT_NEAR(startedAt, 0.5f, 1e-6f);
    EXPECT_NEAR(value, 2.5f, 1e-5f);
    clock.Run(1.0f);  // 0.25 s into the second loop: the value starts over
    EXPECT_EQ(steps, 1);
    EXPECT_NEAR(value, 2.5f, 1e-5f);
    clock.Run(1.0f);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(completes, 1);
    // Half a second of delay plus two loops of 1 s gives 2.5 s, although the clock has by now
    // reached 2.75 s.
    EXPECT_NEAR(completedAt, 2.5f, 1e-6f);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(scaledValue, 0.0f);  // the game clock never moved
}

TEST_F(TweenFixture, LoopTypesShapeEachLoop) {
    struct Case {
        LoopType type;
        float at1_5;  // value 1.5 s into 2 s (or 3 s) of loops
        float end;
    };
    const Case cases[] = {
        {LoopType::Restart, 5.0f, 10.0f},
        {LoopType::Yoyo, 5.0f, 0.0f},
        {LoopType::Incremental, 15.0f, 30.0f},
    };
    for (const Case& c : cases) {
        TweenManager m;
        TweenClock clk(m);
        float v = 0.0f;
        // Two yoyo legs finish back at 0. Incremental gets a third loop so that the offset is seen
        // to add up: the loops end at 10, 20 and 30.
        const int loops = c.type == LoopType::Incremental ? 3 : 2;
        m.To([&] { return v; }, [&](float x) { v = x; }, 10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(loops, c.type);
        clk.Run(1.5f);
        // Half a second into the second loop, Restart climbs from 0 again to 5, Yoyo has come back
        // from 10 to 5, and Incremental has gone on from 10 to 15.
        EXPECT_NEAR(v, c.at1_5, 1e-5f) << static_cast<int>(c.type);
        // Brings the time to 3.5 s, past the end of the longest case at 3 s.
        clk.Run(2.0f);
        EXPECT_EQ(v, c.end) << static_cast<int>(c.type);
    }
}

TEST_F(TweenFixture, YoyoRunsTheEaseBackwardsOnReturnLegs) {
    FloatTo(1.0f, 1.0f).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
    clock.Run(1.25f);  // a quarter into the return leg: the out leg's value at 0.75
    // InQuad gives 0.75² = 0.5625. Easing the return leg forwards instead would give 1 - 0.25² =
    // 0.9375, so the check tells the two apart.
    EXPECT_NEAR(value, 0.5625f, 1e-6f);
}

TEST_F(TweenFixture, InfiniteLoopsRunUntilKilledAndIgnoreComplete) {
    int steps = 0, completes = 0;
    Tween t = FloatTo(1.0f, 0.25f).SetLoops(-1).OnStepComplete([&] { ++steps; }).OnComplete([&] { ++completes; });
    EXPECT_EQ(t.Duration(true), std::numeric_limits<float>::infinity());
    clock.Run(10.0f);
    // Ten seconds of loops lasting 0.25 s make 40 finished steps, and none of them counts as a
    // completion.
    EXPECT_EQ(steps, 40);
    // Endless loops have no final value to jump to, so the call leaves the tween playing.
    // Kill(true) below still ends it, but without a completion callback.
    t.Complete();
    EXPECT_TRUE(t.IsPlaying());
    t.Kill(true);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(completes, 0);
}

TEST_F(TweenFixture, KillLeavesTheValueWhileCompleteJumpsToTheEnd) {
    struct Case {
        const char* name;
        // Lambdas without captures convert to plain function pointers, so each case can carry its
        // own control call.
        void (*act)(Tween&);
        float expectedValue;
        int expectedCompletes;
    };
    const Case cases[] = {
        {"Kill()", [](Tween& t) { t.Kill(); }, 2.5f, 0},
        {"Kill(true)", [](Tween& t) { t.Kill(true); }, 10.0f, 1},
        {"Complete()", [](Tween& t) { t.Complete(); }, 10.0f, 1},
    };
    for (const Case& c : cases) {
        value = 0.0f;
        int completes = 0;
        Tween t = FloatTo(10.0f, 1.0f).OnComplete([&] { ++completes; });
        clock.Run(0.25f);
        c.act(t);
        EXPECT_NEAR(value, c.expectedValue, 1e-5f) << c.name;
        EXPECT_EQ(completes, c.expectedCompletes) << c.name;
        EXPECT_FALSE(t.IsActive()) << c.name;
        // Enough time for the tween to have finished by itself: a killed one must not move on from
        // 2.5, and a completed one must not report again.
        clock.Run(1.0f);
        EXPECT_NEAR(value, c.expectedValue, 1e-5f) << c.name << " (later frames)";
        EXPECT_EQ(completes, c.expectedCompletes) << c.name << " (later frames)";
    }
}

TEST_F(TweenFixture, CompleteBeforeTheDelayEndsStillStartsAndFinishes) {
    int starts = 0;
    Tween t = FloatTo(4.0f, 1.0f).SetDelay(3.0f).SetLoops(3).OnStart([&] { ++starts; });
    // Nothing has been updated yet and 3 s of delay remain. Completing skips the delay and the
    // three loops, yet OnStart still runs once, so setup done there is not missed.
    t.Complete();
    EXPECT_EQ(value, 4.0f);
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenFixture, RewindRestartAndGotoWithAutoKillOff) {
    value = 2.0f;
    int starts = 0, completes = 0;
    // With auto-kill off, the tween stays in a completed but active state, which the rewinds and
    // restarts below depend on.
    Tween t = FloatTo(6.0f, 1.0f).SetAutoKill(false).OnStart([&] { ++starts; }).OnComplete([&] { ++completes; });
    clock.Run(1.0f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FALSE(t.IsPlaying());
    t.Play();  // a completed tween needs Restart
    clock.Run(0.25f);
    EXPECT_EQ(value, 6.0f);

    // Writes the start value back at once and leaves the tween paused, so the following half
    // second changes nothing.
    t.Rewind();
    EXPECT_EQ(value, 2.0f);
    EXPECT_FALSE(t.IsPlaying());
    clock.Run(0.5f);
    EXPECT_EQ(value, 2.0f);

    // Jumps to 2 + 4 * 0.75 = 5 without resuming play and without adding a completion.
    t.Goto(0.75f);
    EXPECT_NEAR(value, 5.0f, 1e-6f);
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_EQ(completes, 1);

    t.Restart();
    clock.Run(0.5f);
    EXPECT_NEAR(value, 4.0f, 1e-6f);  // restarted from the first start value, not the current one
    clock.Run(0.5f);
    EXPECT_EQ(completes, 2);
    // A restart is a full new run, so the start callback fires again along with the completion.
    EXPECT_EQ(starts, 2);
}

// Replay is a kill and the same tween made again: fresh start value, full duration, old
// handles dead, last in the frame's order, callbacks kept and run once.
TEST_F(TweenFixture, ReplayStartsALiveTweenOverAsIfMadeAgain) {
    // Each setter records a letter when it writes, which reveals the order in which the manager
    // updates the two tweens.
    std::vector<char> order;
    int completes = 0;
    Tween t = manager
                  .To([this] { return value; },
                      [this, &order](float v) {
                          value = v;
                          order.push_back('t');
                      },
                      1.0f, 1.0f)
                  .SetEase(Ease::Linear)
                  .OnComplete([&] { ++completes; });
    float other = 0.0f;
    manager.To([&] { return other; },
               [&](float v) {
                   other = v;
                   order.push_back('o');
               },
               1.0f, 4.0f);
    clock.Run(0.5f);
    // Replay redirects the handle passed to it to the new tween. This copy keeps pointing at the
    // replaced one, so both outcomes can be checked.
    const Tween old = t;
    value = 0.2f;  // read again as the replayed tween's start
    ASSERT_TRUE(manager.Replay(t));
    EXPECT_FALSE(old.IsActive());
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_EQ(t.Elapsed(), 0.0f);
    order.clear();
    clock.Frame(0.25f);
    EXPECT_EQ(order, (std::vector<char>{'o', 't'})) << "after the tweens made before the replay";
    // The new start is 0.2, so a quarter of the way gives 0.2 + 0.8 * 0.25 = 0.4. Keeping the old
    // start of 0 would give 0.25.
    EXPECT_NEAR(value, 0.4f, 1e-6f);
    // The replay needs its whole second again, 0.25 + 0.75, even though the first run had already
    // used half of one.
    clock.Run(0.75f);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());

    // What Replay refuses, leaving the tween as it was.
    struct Case {
        const char* what;
        std::function<Tween()> make;
    };
    float x = 0.0f;
    const auto toX = [&] { return manager.To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 1.0f); };
    Sequence seq = manager.CreateSequence();
    Tween nested = toX();
    seq.Append(nested);
    const Case refused[] = {
        {"a killed tween",
         [&] {
             Tween k = toX();
             k.Kill();
             return k;
         }},
        {"a From tween",
         [&] { return manager.From([&] { return x; }, [&](float v) { x = v; }, 0.5f, 1.0f); }},
        {"a tween with a kill callback", [&] { return toX().OnKill([] {}); }},
        {"a tween inside a sequence", [&] { return nested; }},
        {"a sequence", [&] { return Tween(seq); }},
    };
    for (const Case& c : refused) {
        Tween r = c.make();
        const bool wasActive = r.IsActive();
        EXPECT_FALSE(manager.Replay(r)) << c.what;
        // Compared with the state before the call, because the killed tween was inactive already
        // while the others must stay alive.
        EXPECT_EQ(r.IsActive(), wasActive) << c.what;
    }
    // Starts as true so that the expectation below also fails if the callback never ran.
    bool replayedInUpdate = true;
    Tween inUpdate = toX();
    inUpdate.OnUpdate([&] { replayedInUpdate = manager.Replay(inUpdate); });
    clock.Frame(0.25f);
    EXPECT_FALSE(replayedInUpdate) << "a tween made during the update waits for the next frame";
    EXPECT_NEAR(inUpdate.Elapsed(), 0.25f, 1e-6f);
}

TEST_F(TweenFixture, PauseAndPlayHoldTheClock) {
    Tween t = FloatTo(1.0f, 1.0f);
    clock.Run(0.25f);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    clock.Run(0.5f);
    // The half second spent paused is not caught up later: after Play the tween goes on from 0.25,
    // not from 0.75.
    EXPECT_NEAR(value, 0.25f, 1e-6f);
    t.Play();
    clock.Run(0.25f);
    EXPECT_NEAR(value, 0.5f, 1e-6f);
    manager.PauseAll();
    clock.Run(0.25f);
    EXPECT_NEAR(value, 0.5f, 1e-6f);
    manager.PlayAll();
    clock.Run(0.25f);
    EXPECT_NEAR(value, 0.75f, 1e-6f);
}

TEST_F(TweenFixture, OwnTimeScaleMultipliesItsClock) {
    FloatTo(1.0f, 1.0f).SetTimeScale(2.0f);
    int calls = 0;
    manager.DelayedCall(0.5f, [&] { ++calls; }).SetTimeScale(2.0f);  // the delay runs on it too
    clock.Run(0.25f);
    // At double speed, 0.25 s on the clock count as 0.5 s, which is half of the tween and also the
    // whole delay of the call.
    EXPECT_NEAR(value, 0.5f, 1e-6f);
    EXPECT_EQ(calls, 1);
    float other = 0.0f;
    manager.To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f).SetEase(Ease::Linear).SetTimeScale(0.5f);
    clock.timeScale = 2.0f;  // the game's time scale applies on top for scaled tweens
    clock.Run(0.5f);
    // The two factors multiply: 2 from the clock and 0.5 from the tween cancel out, so half a
    // second moves it by half.
    EXPECT_NEAR(other, 0.5f, 1e-6f);
}

TEST_F(TweenFixture, ALargeFrameClampsToTheEnd) {
    int steps = 0;
    FloatTo(3.0f, 0.5f).SetLoops(3, LoopType::Yoyo).OnStepComplete([&] { ++steps; });
    // One frame covers far more than the 1.5 s of loops. The surplus is dropped, but the three
    // loop ends inside that frame are still reported.
    clock.Frame(100.0f);
    EXPECT_EQ(value, 3.0f);  // out, back, out
    EXPECT_EQ(steps, 3);
}

TEST_F(TweenFixture, PunchOvershootsAndEndsExactlyOnItsStart) {
    struct Case {
        float elasticity;
        bool swingsBelowStart;
    };
    for (const Case c : {Case{1.0f, true}, Case{0.0f, false}}) {
        TweenManager m;
        TweenClock clk(m);
        Vec3 scale{1.1f, 0.3f, 1.0f};
        const Vec3 start = scale;
        // Both extremes begin at the start value and are gathered on every update, since a swing
        // lies between the start and the end and cannot be seen in the final value.
        float maxX = scale.x, minX = scale.x;
        m.Punch([&] { return scale; }, [&](Vec3 v) { scale = v; }, Vec3{0.2f, 0.2f, 0.0f}, 1.0f, 10, c.elasticity)
            .OnUpdate([&] {
                maxX = std::max(maxX, scale.x);
                minX = std::min(minX, scale.x);
            });
        clk.Run(1.0f);
        EXPECT_EQ(scale, start) << c.elasticity;
        EXPECT_NEAR(maxX, start.x + 0.2f, 0.01f) << c.elasticity;
        // With elasticity 1 the value swings through the start to the other side; with 0 it stays
        // on the punched side. The small margin keeps rounding from counting as a swing.
        EXPECT_EQ(minX < start.x - 1e-4f, c.swingsBelowStart) << c.elasticity;
    }
}

TEST_F(TweenFixture, DelayedCallsRunOnceOnTheirClock) {
    int scaledCalls = 0, realCalls = 0;
    manager.DelayedCall(0.5f, [&] { ++scaledCalls; });
    manager.DelayedCall(0.5f, [&] { ++realCalls; }, true);
    clock.timeScale = 0.5f;
    // Half a second at scale 0.5 is 0.25 s of game time, so the unscaled call is due and the
    // scaled one is only halfway.
    clock.Run(0.5f);
    EXPECT_EQ(scaledCalls, 0);
    EXPECT_EQ(realCalls, 1);
    clock.Run(0.5f);
    EXPECT_EQ(scaledCalls, 1);
    clock.Run(2.0f);
    EXPECT_EQ(scaledCalls, 1);
    EXPECT_EQ(realCalls, 1);
    EXPECT_EQ(manager.ActiveCount(), 0u);
}

TEST_F(TweenFixture, ValueRampReportsEachStep) {
    std::vector<float> seen;
    manager.To(10.0f, 20.0f, 0.5f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
    clock.Run(0.5f, 0.125f);
    // Four frames of 0.125 s split the ramp into quarters. The first report comes after the first
    // step, so the starting 10 is not among them.
    EXPECT_EQ(seen, (std::vector<float>{12.5f, 15.0f, 17.5f, 20.0f}));
}

TEST_F(TweenFixture, StaleHandlesNeverReachAReusedTween) {
    Tween old = FloatTo(1.0f, 1.0f);
    old.Kill();
    clock.Frame(0.0f);  // the killed tween goes back to the pool
    float other = 0.0f;
    Tween fresh = manager.To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f);
    // The old handle may now name storage that the new tween uses. Its calls must do nothing, or
    // they would kill, pause or delay a tween it was never given.
    old.Kill();
    old.Pause();
    old.SetDelay(5.0f).OnComplete([] { FAIL() << "a stale handle changed a live tween"; });
    EXPECT_FALSE(old.IsActive());
    EXPECT_TRUE(fresh.IsPlaying());
    EXPECT_EQ(fresh.Delay(), 0.0f);
    clock.Run(1.0f);
    EXPECT_EQ(other, 1.0f);
}

TEST_F(TweenFixture, HandlesOutliveTheirManager) {
    Tween t;
    {
        TweenManager m;
        t = m.To([this] { return value; }, [this](float v) { value = v; }, 1.0f, 1.0f);
    }
    // The handle must notice that its manager is gone; Kill(true) and Complete would otherwise
    // write the end value 1, which the check for 0 would catch.
    EXPECT_FALSE(t.IsActive());
    t.Kill(true);
    t.Complete();
    t.Restart();
    EXPECT_EQ(value, 0.0f);
    // A handle that was never given a tween behaves like a dead one and accepts calls without
    // effect.
    Tween none;
    none.Kill();
    EXPECT_FALSE(none.IsActive());
}

// A killed tween's state, driver and callback holders serve the next tween: nothing of the
// last tween may run, linger or shape the next one.
TEST_F(TweenFixture, AReusedTweenKeepsNothingOfTheLastOne) {
    // Values of a punch and a ramp, made on a fresh manager or after others on the same one.
    const auto play = [](TweenManager& m, bool afterOthers) {
        TweenClock clk(m);
        std::vector<float> seen;
        float x = 1.0f;
        if (afterOthers) {
            m.Punch([&] { return x; }, [&](float v) { x = v; }, 0.5f, 1.0f, 10, 1.0f);
            // Reports negative numbers, so a leftover setter of this ramp would stand out in the
            // recorded values.
            m.To(0.0f, 9.0f, 1.0f, [&](float v) { seen.push_back(-v); });
            // Runs both to their end. The punch returns x exactly to 1, so the second part starts
            // from the same value as on a fresh manager.
            clk.Run(1.0f);
            seen.clear();
        }
        // Each of these takes the state its kind left behind.
        m.To(2.0f, 4.0f, 0.5f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
        m.Punch([&] { return x; }, [&](float v) { x = v; }, 0.2f, 0.5f, 3, 0.0f).OnUpdate([&] { seen.push_back(x); });
        clk.Run(0.5f, 0.125f);
        return seen;
    };
    TweenManager fresh;
    const std::vector<float> expected = play(fresh, false);
    // Exact comparison is intended: both runs make the same calls in the same order, so any
    // difference comes from state left in reused tweens.
    EXPECT_EQ(play(manager, true), expected);

    // Callbacks: their captures go with the tween, and only the new tween's callbacks run.
    auto token = std::make_shared<int>(0);
    int oldCalls = 0, newCalls = 0;
    manager.DelayedCall(0.0f, [token, &oldCalls] { ++oldCalls; }).OnKill([token] {});
    Sequence seq = manager.CreateSequence();
    seq.Append(FloatTo(1.0f, 0.5f)).InsertCallback(0.25f, [token, &oldCalls] { ++oldCalls; });
    // By now the call without delay and the sequence's callback at 0.25 s have both run, which
    // makes the two old calls expected below.
    clock.Run(0.25f);
    seq.Kill();
    clock.Frame(0.0f);
    EXPECT_EQ(oldCalls, 2);
    // Three callbacks held copies of the token. A count of 1 leaves just the local one, so the
    // captures were released and not kept for reuse.
    EXPECT_EQ(token.use_count(), 1);
    manager.DelayedCall(0.0f, [&newCalls] { ++newCalls; });
    Sequence next = manager.CreateSequence().AppendInterval(0.5f).OnComplete([&newCalls] { ++newCalls; });
    EXPECT_EQ(next.Duration(), 0.5f);  // an empty timeline, whatever the last sequence held
    clock.Run(1.0f);
    EXPECT_EQ(oldCalls, 2);
    EXPECT_EQ(newCalls, 2);
}

TEST_F(TweenFixture, KillsByIdTargetAndAll) {
    int a = 0, b = 0;
    float unused = 0.0f;
    auto make = [&] { return manager.To([&] { return unused; }, [&](float v) { unused = v; }, 1.0f, 1.0f); };
    make().SetId(7).SetTarget(&a);
    make().SetId(7);
    make().SetId("pulse").SetTarget(&b);
    make().SetTarget(&a);
    EXPECT_EQ(manager.ActiveCount(), 4u);
    EXPECT_TRUE(manager.IsTweening(&a));
    // Takes two tweens, one of which also targets a, so the KillTarget call after it finds a
    // single tween left.
    EXPECT_EQ(manager.Kill(7), 2);
    EXPECT_EQ(manager.KillTarget(&a), 1);
    EXPECT_FALSE(manager.IsTweening(&a));
    EXPECT_EQ(manager.Kill(std::string_view("nothing")), 0);
    EXPECT_EQ(manager.Kill(std::string_view("pulse")), 1);
    make();
    make();
    EXPECT_EQ(manager.KillAll(), 2);
    EXPECT_EQ(manager.ActiveCount(), 0u);
}

TEST_F(TweenFixture, KillAllWithCompleteRunsEachCompletion) {
    int completes = 0;
    FloatTo(3.0f, 1.0f).OnComplete([&] { ++completes; });
    manager.DelayedCall(9.0f, [&] { ++completes; });
    clock.Run(0.25f);
    // The delayed call is only 0.25 s into its 9 s, yet completing it runs its callback now. The
    // returned 2 counts the tweens ended.
    EXPECT_EQ(manager.KillAll(true), 2);
    EXPECT_EQ(completes, 2);
    EXPECT_EQ(value, 3.0f);
}

// Callbacks that create and kill tweens while the manager is updating.
TEST_F(TweenFixture, CallbacksMayKillAndCreateTweensDuringUpdate) {
    float other = 0.0f;
    // Made before the tween that kills it, so it is updated earlier in the frame and has taken
    // that frame's step when the kill comes.
    Tween victim = manager.To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    Tween spawned;
    int spawnedCompletes = 0, selfCompletes = 0;
    Tween self = FloatTo(1.0f, 1.0f);
    self.OnUpdate([&] {
        // The activity check lets this branch run once; without it, later frames would spawn
        // further calls.
        if (value >= 0.25f && victim.IsActive()) {
            victim.Kill();
            spawned = manager.DelayedCall(0.0f, [&] { ++spawnedCompletes; });
        }
        if (value >= 0.5f) self.Kill();  // kills itself from inside its own callback
    });
    self.OnComplete([&] { ++selfCompletes; });
    clock.Run(0.25f);
    EXPECT_FALSE(victim.IsActive());
    const float victimAtKill = other;
    EXPECT_TRUE(spawned.IsActive());
    EXPECT_EQ(spawnedCompletes, 0);  // made this frame: first runs next frame
    clock.Run(1.0f);
    EXPECT_EQ(other, victimAtKill);
    EXPECT_EQ(spawnedCompletes, 1);
    EXPECT_EQ(selfCompletes, 0);
    // The value stays where it was when the tween killed itself, halfway through, and no
    // completion follows.
    EXPECT_NEAR(value, 0.5f, 1e-6f);
    EXPECT_EQ(manager.ActiveCount(), 0u);
}

TEST_F(TweenFixture, CompletionMayRestartOrKillEverything) {
    int loops = 0;
    Tween t = FloatTo(1.0f, 0.25f);  // a restart from its own completion beats the auto-kill
    t.OnComplete([&] {
        // Two restarts and a final KillAll make three completions within 0.75 s. The last one also
        // removes the 10 s tween, from inside the update that is running.
        if (++loops < 3) t.Restart();
        else manager.KillAll();
    });
    float other = 0.0f;
    manager.To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 10.0f);
    clock.Run(2.0f);
    EXPECT_EQ(loops, 3);
    EXPECT_EQ(manager.ActiveCount(), 0u);
}

TEST_F(TweenFixture, AThrowingCallbackIsLoggedAndTheOthersStillRun) {
    LogCapture log;
    manager.DelayedCall(0.0f, [] { throw std::runtime_error("boom in tween"); });
    // Made after the throwing call and so updated after it; reaching 1 shows that the exception
    // did not cut the frame short.
    FloatTo(1.0f, 0.5f);
    clock.Run(0.5f);
    EXPECT_EQ(value, 1.0f);
    EXPECT_TRUE(log.Contains("boom in tween"));
}

}  // namespace
}  // namespace Brackle::Engine
