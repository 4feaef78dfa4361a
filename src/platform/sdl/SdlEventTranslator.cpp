/*
 * Turns SDL events into the engine's input events, appending at most one per call and dropping
 * those the game has no use for. The left mouse button is pointer 0 and fingers are numbered from
 * 1, so the two never share an id. State carried between calls pairs things up: mouseDown matches
 * presses with releases, `fingers` maps SDL's finger ids to pointer ids while they touch, and
 * `paused` merges repeated lifecycle events.
 */
#include "platform/sdl/SdlEventTranslator.h"

#include <algorithm>

namespace Brackle::Engine {

// Returns 0 for an unknown finger when `create` is false, which is unambiguous because finger ids
// start at 1. If fingers 1 and 2 are down and 1 lifts, the next new finger gets 1 while the other
// keeps 2.
int SdlEventTranslator::PointerFor(SDL_FingerID finger, bool create) {
    for (const auto& [id, pointer] : fingers) {
        if (id == finger) return pointer;
    }
    if (!create) return 0;
    // The lowest free id, so a lone finger is always pointer 1.
    int pointer = 1;
    while (std::any_of(fingers.begin(), fingers.end(), [&](const auto& f) { return f.second == pointer; })) ++pointer;
    fingers.emplace_back(finger, pointer);
    return pointer;
}

void SdlEventTranslator::Lifecycle(bool pause, std::vector<InputEvent>& out) {
    // Several SDL events can report the same change, such as minimised followed by hidden; only
    // the first one that alters the state is passed on.
    if (pause == paused) return;
    paused = pause;
    InputEvent e;
    e.type = pause ? InputEventType::Pause : InputEventType::Resume;
    out.push_back(e);
}

void SdlEventTranslator::Translate(const SDL_Event& event, std::vector<InputEvent>& out) {
    InputEvent e;
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Touches also arrive as synthetic mouse events; the finger events already carry them.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
        // Drops a press while already down and a release with no press before it, so PointerDown
        // and PointerUp strictly alternate for pointer 0.
        if ((event.type == SDL_MOUSEBUTTONDOWN) == mouseDown) return;
        mouseDown = event.type == SDL_MOUSEBUTTONDOWN;
        e.type = mouseDown ? InputEventType::PointerDown : InputEventType::PointerUp;
        e.pointerId = 0;
        e.x = static_cast<float>(event.button.x);
        e.y = static_cast<float>(event.button.y);
        out.push_back(e);
        return;
    case SDL_MOUSEMOTION:
        // Movement counts only while the left button is held; plain hovering reports nothing.
        if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown) return;
        e.type = InputEventType::PointerMove;
        e.pointerId = 0;
        e.x = static_cast<float>(event.motion.x);
        e.y = static_cast<float>(event.motion.y);
        out.push_back(e);
        return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Mouse-made touches (on platforms that make them) would report the mouse twice.
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
        // Only a finger-down may register a new finger; motion and up must find an existing one.
        const int pointer = PointerFor(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
        if (pointer == 0) return;  // a finger whose touch began before we listened
        e.type = event.type == SDL_FINGERDOWN   ? InputEventType::PointerDown
                 : event.type == SDL_FINGERUP ? InputEventType::PointerUp
                                              : InputEventType::PointerMove;
        e.pointerId = pointer;
        // SDL gives finger positions as fractions from 0 to 1, unlike the mouse's pixels: 0.5 on a
        // logical width of 1080 becomes 540.
        e.x = event.tfinger.x * static_cast<float>(logicalWidth);
        e.y = event.tfinger.y * static_cast<float>(logicalHeight);
        // The pointer id was already read into the event, so the release still carries it, and the
        // id is free for the next finger.
        if (event.type == SDL_FINGERUP) {
            fingers.erase(std::remove_if(fingers.begin(), fingers.end(),
                                         [&](const auto& f) { return f.first == event.tfinger.fingerId; }),
                          fingers.end());
        }
        out.push_back(e);
        return;
    }
    case SDL_KEYDOWN:
        // Auto-repeat is ignored, so holding Escape sends a single Back.
        if (event.key.repeat) return;
        if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) {
            e.type = InputEventType::Back;
            out.push_back(e);
        } else if (event.key.keysym.sym == SDLK_F12 || event.key.keysym.sym == SDLK_BACKSPACE) {
            e.type = InputEventType::Key;
            e.key = event.key.keysym.sym == SDLK_F12 ? KeyCode::F12 : KeyCode::Backspace;
            out.push_back(e);
        }
        return;
    case SDL_TEXTINPUT:
        e.type = InputEventType::Text;
        e.text = event.text.text;
        out.push_back(e);
        return;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        // As on a phone: a window out of sight is a paused app; one behind another window,
        // still shown, plays on (focus comes and goes with every window switch).
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            Lifecycle(true, out);
            return;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            Lifecycle(false, out);
            return;
        default:
            return;
        }
    // The app events share the `paused` flag with the window events above, so a platform that
    // sends both still yields one Pause.
    case SDL_APP_WILLENTERBACKGROUND:
        Lifecycle(true, out);
        return;
    case SDL_APP_DIDENTERFOREGROUND:
        Lifecycle(false, out);
        return;
    case SDL_QUIT:
        e.type = InputEventType::Quit;
        out.push_back(e);
        return;
    default:
        return;
    }
}

}  // namespace Brackle::Engine
