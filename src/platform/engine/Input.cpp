#include "platform/engine/Input.h"

namespace Brackle::Engine {

bool Input::GetKeyDown(KeyCode key) { return key == KeyCode::Escape && escapeDown; }

bool Input::GetMouseButton(int button) { return button == 0 && pointerDown; }

Event<>& Input::onBackPressed() {
    static Event<> event;
    return event;
}

void Input::PressBack() {
    escapeDown = true;
    onBackPressed().Invoke();
}

}  // namespace Brackle::Engine
