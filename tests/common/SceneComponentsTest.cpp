/*
 * Checks two things against a running engine fixture: which UI panel may answer the back key, and
 * which objects outlast a scene load. The panel test pushes and pops on a stack held statically by
 * Utils and steps frames, because one key press counts once per frame. The lifetime test attaches
 * components, loads a scene and then asks which references are still alive.
 */
#include <gtest/gtest.h>

#include "common/DontDestroyOnLoadObject.h"
#include "common/EngineFixture.h"
#include "common/EventSystemSingleton.h"
#include "common/Utils.h"

using Brackle::Engine::GameObject;
using Brackle::Engine::ObjectRef;
using Brackle::Quillory::Main::DontDestroyOnLoadObject;
using Brackle::Quillory::Main::EventSystemSingleton;
using Brackle::Quillory::Main::Utils;

namespace {

using PanelTest = CommonTests::EngineFixture;

TEST_F(PanelTest, BackKeyGoesToTheTopPanelOncePerFrame) {
    // The stack is static, so panels left by an earlier test would make the null check below fail.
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
    // Asking for the covered panel first shows that a refused query does not use up the press:
    // settings still gets it next.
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
    // ObjectRef instead of a raw pointer, because Alive() is asked after the load has destroyed
    // some of these objects.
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
    // Current() is null again once its object is destroyed, which lets the third event system take
    // over instead of being switched off like the second.
    EXPECT_EQ(EventSystemSingleton::Current(), nullptr);
    ObjectRef<GameObject> thirdEvents = GameObject::Create("EventSystem");
    thirdEvents->AddComponent<EventSystemSingleton>();
    EXPECT_TRUE(thirdEvents->activeSelf());
    EXPECT_EQ(EventSystemSingleton::Current(), thirdEvents->GetComponent<EventSystemSingleton>());
}

}  // namespace
