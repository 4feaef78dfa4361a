#pragma once
// The two controls the developer tools need beyond buttons: an on/off toggle and a line of
// text the tools fill (shown as a label, with a hint while empty).
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Text.h"

namespace Brackle::Quillory::Main {

class Toggle : public Brackle::Engine::Component, public Brackle::Engine::IPointerClickHandler {
public:
    Toggle() = default;
    // Listeners are not copied: a copy gets its own wiring.
    Toggle(const Toggle& o) : Component(o), checkmark(o.checkmark), isOn(o.isOn) {}

    Brackle::Engine::ObjectRef<Brackle::Engine::GameObject> checkmark;  // shown while on
    Brackle::Engine::Event<bool> onValueChanged;

    bool IsOn() const { return isOn; }
    void SetIsOn(bool value);
    void OnPointerClick(Brackle::Engine::PointerEventData& e) override { SetIsOn(!isOn); }
    void OnCloned(const Brackle::Engine::CloneMap& map) override { checkmark = map.Remap(checkmark); }

private:
    bool isOn = false;
};

class TextField : public Brackle::Engine::Component {
public:
    Brackle::Engine::ObjectRef<Brackle::Engine::Text> label;
    std::string placeholder;

    const std::string& text() const { return value; }
    void SetText(std::string text);
    void OnCloned(const Brackle::Engine::CloneMap& map) override { label = map.Remap(label); }

private:
    std::string value;
};

}  // namespace Brackle::Quillory::Main
