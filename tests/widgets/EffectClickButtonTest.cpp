/*
 * Drives a button with injected pointer events and checks its press feedback: the shrink tween and
 * the click sound. A press shrinks the button and arms the sound, leaving the button disarms it,
 * and a release plays the sound only if it is still armed. Frames must run between the events,
 * because the scale moves over time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/AssetRoot.h"
#include "common/EngineFixture.h"
#include "platform/engine/Button.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Image.h"
#include "platform/engine/RectTransform.h"
#include "sound/SoundManager.h"
#include "sound/SoundViews.h"
#include "widgets/EffectClickButton.h"

using Brackle::Engine::Button;
using Brackle::Engine::Canvas;
using Brackle::Engine::GameObject;
using Brackle::Engine::Image;
using Brackle::Quillory::Main::AssetPath;
using Brackle::Quillory::Main::BuildSoundManager;
using Brackle::Quillory::Main::EffectClickButton;
using Brackle::Quillory::Main::SoundManager;

namespace {

// A 200 x 200 button in the middle of a 1080 x 1920 canvas, and the sound manager with the
// authored sound table; what it plays is recorded by the backend.
class ClickFixture : public CommonTests::EngineFixture {
protected:
    // The sound manager is built first, so it exists before the click effect is added. The closing
    // frame lets the new objects start before any input arrives.
    ClickFixture() {
        sound = BuildSoundManager(nullptr);
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* b = GameObject::Create("Button", canvas);
        b->transform()->sizeDelta = {200, 200};
        b->AddComponent<Image>();
        button = b->AddComponent<Button>();
        effect = b->AddComponent<EffectClickButton>();
        Frames(1);
    }
    float Scale() const { return effect->transform()->localScale.x; }
    std::vector<std::string> Sounds() { return backend.Audio().PlayedPaths(); }

    SoundManager* sound = nullptr;
    Button* button = nullptr;
    EffectClickButton* effect = nullptr;
};

TEST_F(ClickFixture, PressAndReleaseShrinksThenPlaysTheClick) {
    backend.InjectPointerDown(540, 960);
    Frames(12);  // longer than the 0.1 s tween
    EXPECT_NEAR(Scale(), 0.95f, 1e-4f);
    // The sound is only armed at this point. The exact list after the release shows that one click
    // was played in all.
    EXPECT_TRUE(effect->IsPlaySoundFX());
    backend.InjectPointerUp(540, 960);
    Frames(12);
    EXPECT_NEAR(Scale(), 1.0f, 1e-4f);
    EXPECT_EQ(Sounds(), std::vector<std::string>{AssetPath("sound/click.wav")});
}

TEST_F(ClickFixture, APressThatLeavesTheButtonMakesNoSound) {
    backend.InjectPointerDown(540, 960);
    Frames(3);
    // The button covers x 440 to 640 and y 860 to 1060, so this point is well outside it.
    backend.InjectPointerMove(900, 1700);
    Frames(2);
    // Coming back does not arm the sound again, so the release over the button stays silent.
    backend.InjectPointerMove(540, 960);  // back over it before letting go
    Frames(1);
    backend.InjectPointerUp(540, 960);
    Frames(12);
    EXPECT_TRUE(Sounds().empty());
    EXPECT_FALSE(effect->IsPlaySoundFX());
    EXPECT_NEAR(Scale(), 1.0f, 1e-4f);
}

TEST_F(ClickFixture, NoFeedbackFromADisabledButtonAndNoSoundDuringTeardown) {
    button->interactable = false;
    backend.InjectPointerDown(540, 960);
    Frames(12);
    EXPECT_NEAR(Scale(), 1.0f, 1e-4f);
    EXPECT_FALSE(effect->IsPlaySoundFX());
    backend.InjectPointerUp(540, 960);
    Frames(1);
    EXPECT_TRUE(Sounds().empty());

    // The button works again, so the second press gets as far as the sound and has to cope with
    // the manager being gone. The sound pointer must not be used after this.
    button->interactable = true;
    Brackle::Engine::DestroyImmediate(sound->gameObject());
    backend.InjectPointerDown(540, 960);
    Frames(2);
    backend.InjectPointerUp(540, 960);
    Frames(2);
    EXPECT_TRUE(Sounds().empty());
}

}  // namespace
