#pragma once
// Unity's Input for what the game reads directly: the back key, the developer tools' key and
// the pointer.
#include <string>

#include "platform/engine/Event.h"
#include "platform/engine/MathTypes.h"

namespace Brackle::Engine {

enum class KeyCode { Escape, F12, Backspace };

class Input {
public:
    // True during the frame the key went down.
    static bool GetKeyDown(KeyCode key);
    // Pointer 0 (mouse) or the first touch, in world pixels (y up).
    static bool GetMouseButton(int button = 0);
    static Vector2 mousePosition() { return pointerPosition; }
    static int touchCount() { return touches; }
    // Raised when the back key goes down, after the frame's key state is set.
    static Event<>& onBackPressed();
    // Raised when a key other than the back key goes down.
    static Event<KeyCode>& onKeyPressed();
    // Raised for text typed on a keyboard (UTF-8), for the focused text field.
    static Event<const std::string&>& onTextInput();

    // For the runtime and tests.
    static void BeginFrame() { escapeDown = f12Down = false; }
    static void PressBack();
    static void PressKey(KeyCode key);
    static void TypeText(const std::string& text) { onTextInput().Invoke(text); }
    static void SetPointer(Vector2 p, bool down, int activeTouches) {
        pointerPosition = p;
        pointerDown = down;
        touches = activeTouches;
    }
    static void Reset() { escapeDown = f12Down = pointerDown = false; touches = 0; pointerPosition = {}; }

private:
    static inline bool escapeDown = false;
    static inline bool f12Down = false;
    static inline bool pointerDown = false;
    static inline int touches = 0;
    static inline Vector2 pointerPosition{};
};

}  // namespace Brackle::Engine
