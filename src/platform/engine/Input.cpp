/*
 * Keeps key and pointer state in static members and raises events as input arrives. BeginFrame
 * clears the key flags, so it has to run before a frame's presses are reported, not after them.
 */
#include "platform/engine/Input.h"

namespace Brackle::Engine {

bool Input::GetKeyDown(KeyCode key) {
    switch (key) {
        case KeyCode::Escape: return escapeDown;
        case KeyCode::F12: return f12Down;
        // Backspace keeps no state to poll; it is reported through onKeyPressed.
        case KeyCode::Backspace: return false;
    }
    return false;
}

bool Input::GetMouseButton(int button) { return button == 0 && pointerDown; }

Event<>& Input::onBackPressed() {
    static Event<> event;
    return event;
}

Event<KeyCode>& Input::onKeyPressed() {
    static Event<KeyCode> event;
    return event;
}

Event<const std::string&>& Input::onTextInput() {
    static Event<const std::string&> event;
    return event;
}

void Input::PressKey(KeyCode key) {
    if (key == KeyCode::Escape) {
        PressBack();
        return;
    }
    if (key == KeyCode::F12) f12Down = true;
    onKeyPressed().Invoke(key);
}

void Input::PressBack() {
    escapeDown = true;
    onBackPressed().Invoke();
}

}  // namespace Brackle::Engine
