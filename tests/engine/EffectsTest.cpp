// Keyframed clips and particles over frames of a known length.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/FakeBackend.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ParticleEmitter.h"
#include "platform/engine/Time.h"
#include "platform/engine/UI.h"

namespace Brackle::Engine {
namespace {

// Frames of 1/8 s, so sums of steps are exact.
class EffectsTest : public ::testing::Test {
protected:
    // Set before a test can tick, since the fake backend's own default step is 1/60 s.
    EffectsTest() { backend.step = 0.125; }
    // The time scale is global and outlives the runtime, so a test that freezes it would otherwise
    // leave later tests frozen.
    ~EffectsTest() override { Time::timeScale = 1; }
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) runtime.Tick();
    }
    // Declared before the runtime, which is built on it: members are destroyed in reverse order,
    // so the backend is still there while the runtime shuts down.
    Testing::FakeBackend backend;
    Runtime runtime{backend};
};

// One second long: ScaleX climbs from 1 to 2 at the middle and falls back, while the alpha of the
// child named "label" rises from 0 to 1.
AnimationClip PopClip(bool loop) {
    AnimationClip clip;
    clip.name = "pop";
    clip.length = 1;
    clip.loop = loop;
    clip.tracks.push_back({AnimProperty::ScaleX, "", {{0, 1}, {0.5f, 2}, {1, 1}}});
    clip.tracks.push_back({AnimProperty::Alpha, "label", {{0, 0}, {1, 1}}});
    return clip;
}

TEST_F(EffectsTest, ClipSamplesItsTracksAndEndsOnceOnItsLastKey) {
    GameObject* go = GameObject::Create("box");
    GameObject* label = GameObject::Create("label", go);
    auto* group = label->AddComponent<CanvasGroup>();
    auto* anim = go->AddComponent<Animation>();
    anim->AddClip(PopClip(false));
    std::vector<std::string> ended;
    anim->onClipEnd.Subscribe([&](const std::string& name) { ended.push_back(name); });
    EXPECT_FALSE(anim->Play("missing"));
    ASSERT_TRUE(anim->Play("pop"));
    Ticks(2);
    // Two ticks are 0.25 s, halfway to the key at 0.5 s, so the scale lies halfway between 1 and
    // 2.
    EXPECT_FLOAT_EQ(go->transform()->localScale.x, 1.5f);
    EXPECT_FLOAT_EQ(group->alpha, 0.25f);
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.25f);
    Ticks(6);
    EXPECT_FLOAT_EQ(go->transform()->localScale.x, 1.0f);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_FALSE(anim->isPlaying());
    // Half a second past the end, so a repeated end event would show up in the list.
    Ticks(4);
    EXPECT_EQ(ended, (std::vector<std::string>{"pop"}));
}

TEST_F(EffectsTest, LoopingClipWrapsAndAnUnscaledOneRunsWhileTimeIsFrozen) {
    auto* anim = GameObject::Create("box")->AddComponent<Animation>();
    anim->AddClip(PopClip(true));
    anim->useUnscaledTime = true;
    Time::timeScale = 0;
    anim->Play("pop");
    Ticks(10);  // 1.25 s: a quarter into the second loop
    EXPECT_TRUE(anim->IsPlaying("pop"));
    // 1.25 s wraps to 0.25 s, hence 1.5; a clip that followed the frozen scale would still be at
    // 1.
    EXPECT_FLOAT_EQ(anim->gameObject()->transform()->localScale.x, 1.5f);
}

TEST_F(EffectsTest, EmitterBurstsEmitsAtItsRateForItsDurationAndParticlesDie) {
    auto* emitter = GameObject::Create("sparks")->AddComponent<ParticleEmitter>();
    emitter->burst = 5;
    emitter->rate = 8;
    emitter->duration = 0.5f;
    emitter->lifetime = 1;
    emitter->Play();
    EXPECT_EQ(emitter->ParticleCount(), 5);
    Ticks(4);  // 0.5 s at 8 per second
    // The burst of 5 plus 0.5 s × 8 per second = 9.
    EXPECT_EQ(emitter->ParticleCount(), 9);
    EXPECT_FALSE(emitter->isPlaying());
    Ticks(4);  // the burst reaches its lifetime
    EXPECT_EQ(emitter->ParticleCount(), 4);
    Ticks(4);
    // At 1.5 s even particles emitted at 0.5 s, when emission stopped, have lived their full
    // second.
    EXPECT_EQ(emitter->ParticleCount(), 0);

    emitter->burst = 300;
    emitter->maxParticles = 10;
    emitter->Play();
    EXPECT_EQ(emitter->ParticleCount(), 10);
    emitter->Clear();
    EXPECT_EQ(emitter->ParticleCount(), 0);
}

}  // namespace
}  // namespace Brackle::Engine
