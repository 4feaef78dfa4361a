#pragma once
// Unity's Input for what the game reads directly: the back key and the pointer.
#include "platform/engine/Event.h"
#include "platform/engine/MathTypes.h"

namespace Brackle::Engine {

enum class KeyCode { Escape };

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

    // For the runtime and tests.
    static void BeginFrame() { escapeDown = false; }
    static void PressBack();
    static void SetPointer(Vector2 p, bool down, int activeTouches) {
        pointerPosition = p;
        pointerDown = down;
        touches = activeTouches;
    }
    static void Reset() { escapeDown = pointerDown = false; touches = 0; pointerPosition = {}; }

private:
    static inline bool escapeDown = false;
    static inline bool pointerDown = false;
    static inline int touches = 0;
    static inline Vector2 pointerPosition{};
};

}  // namespace Brackle::Engine
