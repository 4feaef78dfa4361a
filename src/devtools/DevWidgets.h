#pragma once
// The two controls the developer tools need beyond buttons: an on/off toggle and a line of
// text the tools fill (shown as a label, with a hint while empty).
#include <cstddef>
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

// Takes typed text while focused (a click focuses it; one field at a time); Backspace removes the
// last character.
class TextField : public Brackle::Engine::Component, public Brackle::Engine::IPointerClickHandler {
public:
    TextField() = default;
    TextField(const TextField& o) : Component(o), label(o.label), placeholder(o.placeholder), maxBytes(o.maxBytes) {}

    Brackle::Engine::ObjectRef<Brackle::Engine::Text> label;
    std::string placeholder;
    std::size_t maxBytes = 4000;

    const std::string& text() const { return value; }
    void SetText(std::string text);
    bool IsFocused() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerClick(Brackle::Engine::PointerEventData& e) override;
    void OnCloned(const Brackle::Engine::CloneMap& map) override { label = map.Remap(label); }

private:
    void Type(const std::string& utf8);
    void Erase();
    void Show();
    std::string value;
    Brackle::Engine::ScopedConnection textConnection, keyConnection;
};

}  // namespace Brackle::Quillory::Main
