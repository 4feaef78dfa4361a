#pragma once
// Turns SDL events into the engine's input events: the mouse is pointer 0 (moves only while the
// left button is held, as a finger would), fingers are pointers 1, 2, ... in the order they touch,
// Escape and the Android back key are Back, and the app's trips to the background become one
// Pause and one Resume however many SDL events announce them.
#include <SDL2/SDL.h>

#include <utility>
#include <vector>

#include "platform/engine/Backend.h"

namespace Brackle::Engine {

class SdlEventTranslator {
public:
    // Finger positions arrive normalised (SDL's renderer maps them onto its logical screen).
    SdlEventTranslator(int logicalWidth, int logicalHeight)
        : logicalWidth(logicalWidth), logicalHeight(logicalHeight) {}

    // Appends what `event` means to the game; most SDL events mean nothing.
    void Translate(const SDL_Event& event, std::vector<InputEvent>& out);

    bool Paused() const { return paused; }

private:
    int PointerFor(SDL_FingerID finger, bool create);
    void Lifecycle(bool pause, std::vector<InputEvent>& out);

    int logicalWidth, logicalHeight;
    bool paused = false;
    bool mouseDown = false;
    std::vector<std::pair<SDL_FingerID, int>> fingers;
};

}  // namespace Brackle::Engine
