#include <gtest/gtest.h>

#include <map>
#include <string>

#include "common/CustomTweenSequence.h"
#include "platform/engine/tween/TweenManager.h"

using Brackle::Engine::Tween;
using Brackle::Engine::TweenManager;
using Brackle::Quillory::Main::CustomTweenSequence;

namespace {

// Drives a private tween manager in frames of 1/64 s (exact in binary) and records the frame in
// which each named tween starts and ends.
class SequenceFixture : public ::testing::Test {
protected:
    static constexpr float DT = 1.0f / 64.0f;

    Tween Make(const std::string& name, float duration, float delay = 0.0f) {
        Tween t = manager.To(0.0f, 1.0f, duration, [](float) {});
        t.SetDelay(delay);
        t.OnStart([this, name] { started[name] = frame; });
        t.AddOnComplete([this, name] { ended[name] = frame; });
        return t;
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            ++frame;
            manager.Update(DT, DT);
        }
    }
    // Start times are checked to within a frame: a tween released by a completion callback may
    // first move in that frame or the next.
    void ExpectStartAt(const std::string& name, float seconds) {
        ASSERT_TRUE(started.count(name)) << name << " never started";
        EXPECT_NEAR(started[name] * DT, seconds + DT, DT * 1.01f) << name;
    }

    TweenManager manager;
    int frame = 0;
    std::map<std::string, int> started, ended;
};

TEST_F(SequenceFixture, AppendStartsTheNextTweenWhenTheAppendPointEnds) {
    CustomTweenSequence seq;
    seq.Join(Make("A", 0.25f));
    seq.Append(Make("B", 0.5f));
    seq.Append(Make("C", 0.25f));
    int done = 0;
    seq.onComplete = [&] { ++done; };

    Run(10);  // nothing moves before Play
    EXPECT_TRUE(started.empty());
    frame = 0;
    seq.Play();
    Run(64);
    ExpectStartAt("A", 0.0f);
    ExpectStartAt("B", 0.0f);
    ExpectStartAt("C", 0.5f);
    EXPECT_FLOAT_EQ(seq.longestTweenDuration, 0.75f);
    EXPECT_EQ(done, 1);
}

TEST_F(SequenceFixture, JoinAfterAppendStartsWithTheAppendPointsSuccessor) {
    CustomTweenSequence seq;
    seq.Join(Make("A", 0.25f));
    seq.Append(Make("B", 0.5f));
    seq.Join(Make("C", 1.0f));  // longest: ends at 1.5 s
    seq.Append(Make("D", 0.25f));
    int doneFrame = -1;
    seq.onComplete = [&] { doneFrame = frame; };
    seq.Play();
    Run(128);
    ExpectStartAt("A", 0.0f);
    ExpectStartAt("B", 0.0f);
    ExpectStartAt("C", 0.5f);
    ExpectStartAt("D", 0.5f);
    EXPECT_EQ(started["C"], started["D"]);
    EXPECT_FLOAT_EQ(seq.longestTweenDuration, 1.5f);
    EXPECT_EQ(doneFrame, ended["C"]);  // onComplete rides on the tween that ends last
}

TEST_F(SequenceFixture, DelaysCountTowardsTheAppendPoint) {
    CustomTweenSequence seq;
    seq.Append(Make("B", 0.25f, 0.25f));
    seq.Append(Make("C", 0.25f));
    EXPECT_FLOAT_EQ(seq.prevDuraion, 0.75f);
    seq.Play();
    Run(64);
    ExpectStartAt("B", 0.25f);
    ExpectStartAt("C", 0.5f);
}

TEST_F(SequenceFixture, InstantTweensStillComplete) {
    CustomTweenSequence seq;
    seq.Append(Make("A", 0.0f));
    int done = 0;
    seq.onComplete = [&] { ++done; };
    seq.Play();
    Run(3);
    EXPECT_EQ(done, 1);
}

TEST_F(SequenceFixture, TheSequencerMayBeDroppedAfterPlay) {
    {
        CustomTweenSequence seq;
        seq.Append(Make("A", 0.25f));
        seq.Append(Make("B", 0.25f));
        seq.Play();
    }
    Run(64);
    ExpectStartAt("B", 0.25f);
}

}  // namespace
