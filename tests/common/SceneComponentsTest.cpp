#include <gtest/gtest.h>

#include <vector>

#include "common/DontDestroyOnLoadObject.h"
#include "common/EffectClickButton.h"
#include "common/EngineFixture.h"
#include "common/EventSystemSingleton.h"
#include "common/Utils.h"
#include "platform/engine/Button.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Image.h"
#include "platform/engine/RectTransform.h"

using Brackle::Engine::Button;
using Brackle::Engine::Canvas;
using Brackle::Engine::GameObject;
using Brackle::Engine::Image;
using Brackle::Engine::ObjectRef;
using Brackle::Quillory::Main::DontDestroyOnLoadObject;
using Brackle::Quillory::Main::EffectClickButton;
using Brackle::Quillory::Main::EventSystemSingleton;
using Brackle::Quillory::Main::Utils;

namespace {

// A 200 x 200 button in the middle of a 1080 x 1920 canvas, with sound hooks that record.
class ClickFixture : public CommonTests::EngineFixture {
protected:
    ClickFixture() {
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* b = GameObject::Create("Button", canvas);
        b->transform()->sizeDelta = {200, 200};
        b->AddComponent<Image>();
        button = b->AddComponent<Button>();
        effect = b->AddComponent<EffectClickButton>();
        EffectClickButton::playSound = [this](int kind) { sounds.push_back(kind); };
        EffectClickButton::soundAlive = [this] { return soundOn; };
        Frames(1);
    }
    ~ClickFixture() override {
        EffectClickButton::playSound = nullptr;
        EffectClickButton::soundAlive = nullptr;
    }
    float Scale() const { return effect->transform()->localScale.x; }

    Button* button = nullptr;
    EffectClickButton* effect = nullptr;
    std::vector<int> sounds;
    bool soundOn = true;
};

TEST_F(ClickFixture, PressAndReleaseShrinksThenPlaysTheClick) {
    backend.InjectPointerDown(540, 960);
    Frames(12);  // longer than the 0.1 s tween
    EXPECT_NEAR(Scale(), 0.95f, 1e-4f);
    EXPECT_TRUE(effect->IsPlaySoundFX());
    backend.InjectPointerUp(540, 960);
    Frames(12);
    EXPECT_NEAR(Scale(), 1.0f, 1e-4f);
    EXPECT_EQ(sounds, std::vector<int>{EffectClickButton::NORMAL_CLICK});
}

TEST_F(ClickFixture, APressThatLeavesTheButtonMakesNoSound) {
    backend.InjectPointerDown(540, 960);
    Frames(3);
    backend.InjectPointerMove(900, 1700);
    Frames(2);
    backend.InjectPointerMove(540, 960);  // back over it before letting go
    Frames(1);
    backend.InjectPointerUp(540, 960);
    Frames(12);
    EXPECT_TRUE(sounds.empty());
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
    EXPECT_TRUE(sounds.empty());

    button->interactable = true;
    soundOn = false;
    backend.InjectPointerDown(540, 960);
    Frames(2);
    backend.InjectPointerUp(540, 960);
    Frames(2);
    EXPECT_TRUE(sounds.empty());
}

using PanelTest = CommonTests::EngineFixture;

TEST_F(PanelTest, BackKeyGoesToTheTopPanelOncePerFrame) {
    Utils::s_uiPanels.clear();
    GameObject* pause = GameObject::Create("Pause");
    GameObject* settings = GameObject::Create("Settings");
    EXPECT_TRUE(Utils::IsTopPanel(nullptr));
    Utils::PushUIPanel(pause);
    Utils::PushUIPanel(settings);
    EXPECT_TRUE(Utils::IsTopPanel(settings));
    EXPECT_FALSE(Utils::IsTopPanel(nullptr));

    Frames(1);
    EXPECT_FALSE(Utils::IsPressedBackButton(settings));  // no key this frame
    backend.InjectBack();
    Frames(1);
    EXPECT_FALSE(Utils::IsPressedBackButton(pause));  // not on top
    EXPECT_TRUE(Utils::IsPressedBackButton(settings));
    EXPECT_FALSE(Utils::IsPressedBackButton(settings));  // once per frame
    Utils::PopUIPanel();
    EXPECT_FALSE(Utils::IsPressedBackButton(pause));  // the same frame is used up
    backend.InjectBack();
    Frames(1);
    EXPECT_TRUE(Utils::IsPressedBackButton(pause));
    Utils::PopUIPanel();
    Utils::PopUIPanel();  // popping an empty stack is harmless
    EXPECT_TRUE(Utils::IsTopPanel(nullptr));
}

using LifetimeTest = CommonTests::EngineFixture;

TEST_F(LifetimeTest, KeptObjectsSurviveASceneLoadAndOneEventSystemStaysOn) {
    ObjectRef<GameObject> kept = GameObject::Create("Managers");
    kept->AddComponent<DontDestroyOnLoadObject>();
    ObjectRef<GameObject> plain = GameObject::Create("Board");

    ObjectRef<GameObject> firstEvents = GameObject::Create("EventSystem");
    firstEvents->AddComponent<EventSystemSingleton>();
    ObjectRef<GameObject> secondEvents = GameObject::Create("EventSystem");
    secondEvents->AddComponent<EventSystemSingleton>();
    EXPECT_EQ(EventSystemSingleton::Current(), firstEvents->GetComponent<EventSystemSingleton>());
    EXPECT_FALSE(secondEvents->activeSelf());

    runtime.Scenes().LoadScene(0);
    Frames(1);
    EXPECT_TRUE(kept.Alive());
    EXPECT_FALSE(plain.Alive());
    EXPECT_FALSE(firstEvents.Alive());
    EXPECT_EQ(EventSystemSingleton::Current(), nullptr);
    ObjectRef<GameObject> thirdEvents = GameObject::Create("EventSystem");
    thirdEvents->AddComponent<EventSystemSingleton>();
    EXPECT_TRUE(thirdEvents->activeSelf());
    EXPECT_EQ(EventSystemSingleton::Current(), thirdEvents->GetComponent<EventSystemSingleton>());
}

}  // namespace
