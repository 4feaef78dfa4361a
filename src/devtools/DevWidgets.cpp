/*
 * Switches the toggle's mark and edits the text fields. One shared reference names the focused
 * field; each enabled field listens to the keyboard, but only the focused one acts on it. Changes
 * to the value end in Show, which redraws the label as the text with a cursor, the plain text or
 * the hint.
 */
#include "devtools/DevWidgets.h"

#include "platform/engine/Input.h"

namespace Brackle::Quillory::Main {

void Toggle::SetIsOn(bool value) {
    // Set before the equality test, so a mark that disagrees with an unchanged state is still
    // corrected, without an event.
    if (Brackle::Engine::GameObject* mark = checkmark.Get()) mark->SetActive(value);
    if (value == isOn) return;
    isOn = value;
    onValueChanged.Invoke(isOn);
}

namespace {
Brackle::Engine::ObjectRef<TextField>& Focused() {
    static Brackle::Engine::ObjectRef<TextField> focused;
    return focused;
}
}  // namespace

void TextField::SetText(std::string text) {
    value = std::move(text);
    Show();
}

bool TextField::IsFocused() const { return Focused().Get() == this; }

void TextField::Show() {
    Brackle::Engine::Text* t = label.Get();
    if (!t) return;
    if (IsFocused()) t->SetText(value + "|");
    else t->SetText(value.empty() ? placeholder : value);
}

void TextField::OnEnable() {
    textConnection = Brackle::Engine::Input::onTextInput().Connect([this](const std::string& s) {
        if (IsFocused()) Type(s);
    });
    keyConnection = Brackle::Engine::Input::onKeyPressed().Connect([this](Brackle::Engine::KeyCode key) {
        if (IsFocused() && key == Brackle::Engine::KeyCode::Backspace) Erase();
    });
}

void TextField::OnDisable() {
    textConnection = {};
    keyConnection = {};
    if (IsFocused()) {
        // Focus is dropped first, or Show would still draw the cursor.
        Focused().Reset();
        Show();
    }
}

void TextField::OnPointerClick(Brackle::Engine::PointerEventData&) {
    TextField* before = Focused().Get();
    Focused() = this;
    if (before && before != this) before->Show();
    Show();
}

void TextField::Type(const std::string& utf8) {
    // Input that does not fit is dropped whole, so no character is cut in half.
    if (value.size() + utf8.size() > maxBytes) return;
    value += utf8;
    Show();
}

void TextField::Erase() {
    if (value.empty()) return;
    // Back over a whole UTF-8 character.
    std::size_t end = value.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(value[end]) & 0xC0) == 0x80) --end;
    value.erase(end);
    Show();
}

}  // namespace Brackle::Quillory::Main
