#pragma once
// The seam between the engine and a backend (SDL2 window, or headless). The engine walks its
// object tree and issues draw calls; the backend turns them into pixels, plays sounds and
// reports input and app lifecycle events. Nothing here knows the game.
//
// Coordinates handed to and from a backend are screen pixels with the origin at the top
// left and y growing downward (SDL's convention). The engine's world space is the same
// pixels with the origin at the bottom left and y growing upward; the engine converts.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Input.h"

namespace Brackle::Engine {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

struct Vertex {
    float x = 0, y = 0;  // screen pixels, y down
    float u = 0, v = 0;  // texture coordinates in [0, 1]
    Color color;         // multiplies the texel; alpha already includes every opacity group
};

// 0 is "no texture": the triangles are filled with the vertex colours.
using TextureHandle = std::uint32_t;
using SoundHandle = std::uint32_t;

struct TextureInfo {
    int width = 0, height = 0;
};

// A rectangle of screen pixels (y down) whose content changed since the frame drawn before.
struct DamageRect {
    int x = 0, y = 0, w = 0, h = 0;
    friend bool operator==(const DamageRect&, const DamageRect&) = default;
};

class FrameRecord;

struct TextStyle {
    std::string fontPath;  // a TrueType file
    int pixelSize = 32;
    bool bold = false;
    int wrapWidth = 0;     // pixels; 0 = no wrapping
};

class IRenderer {
public:
    virtual ~IRenderer() = default;

    // Pictures are loaded once and cached by path. SVGs are drawn at (width, height) when
    // given (0 = the picture's own size), which GetTextureInfo reports, though a backend may
    // rasterise them a little larger; PNGs ignore the size. 0 when loading fails.
    virtual TextureHandle LoadTexture(const std::string& path, int width = 0, int height = 0) = 0;
    virtual TextureInfo GetTextureInfo(TextureHandle texture) const = 0;
    // Rasterises a picture now at the largest size it will be drawn at, so that every later
    // draw of it at that size or smaller (in the same proportions) is served from these
    // pixels scaled down, with no rasterising in the frame that draws it. For a loading
    // screen; a renderer that makes pixels only for screenshots does nothing.
    virtual void PreparePicture(const std::string& path, int width, int height) {
        (void)path;
        (void)width;
        (void)height;
    }
    // Whether PreparePicture does anything, so a loading screen can skip finding the pictures.
    virtual bool PreparesPictures() const { return false; }
    // True while pictures handed to PreparePicture are still being rasterised elsewhere (a
    // worker thread); a loading screen waits for them.
    virtual bool PreparingPictures() const { return false; }
    // Waits for the pictures handed to PreparePicture and makes them ready to draw, however
    // long that takes: for a launch screen's own pictures before its first frame.
    virtual void FinishPreparing() {}

    // White text on a transparent texture, cached by (style, text); tint it with vertex colours.
    virtual TextureHandle RenderText(const TextStyle& style, const std::string& utf8) = 0;
    // Measures without creating a texture.
    virtual TextureInfo MeasureText(const TextStyle& style, const std::string& utf8) = 0;
    // How many text handles the renderer has forgotten so far (a forgotten one reports a
    // height of 0 and is asked for again). A label looks at its handles only when this moved,
    // not every frame; a renderer that never forgets keeps 0.
    virtual std::uint64_t TextForgets() const { return 0; }

    virtual void BeginFrame(Color clear) = 0;
    // `greyed` draws the texture desaturated (the "greyed" material of disabled buttons).
    virtual void DrawTriangles(TextureHandle texture, bool greyed, const Vertex* vertices, int vertexCount,
                               const int* indices, int indexCount) = 0;
    // Axis-aligned clip in screen pixels; an empty rectangle (w or h <= 0) clears it.
    virtual void SetClip(float x, float y, float w, float h) = 0;
    virtual void EndFrame() = 0;

    // Draws a whole recorded frame. With `damage` (count > 0) the frame drawn before differs
    // from this one only inside those rectangles; a renderer that keeps its last frame's pixels
    // (RepaintsDamage) then clears and redraws only them, clipped. Null damage draws it whole.
    // The default replays the frame through BeginFrame .. EndFrame.
    virtual void DrawFrame(const FrameRecord& frame, const DamageRect* damage, int damageCount);
    virtual bool RepaintsDamage() const { return false; }

    // Writes the last finished frame as a PNG; false when the backend cannot.
    virtual bool SaveScreenshot(const std::string& pngPath) = 0;

    // Size of the drawing surface in pixels (the logical screen).
    virtual int Width() const = 0;
    virtual int Height() const = 0;
};

class IAudio {
public:
    virtual ~IAudio() = default;
    virtual SoundHandle LoadSound(const std::string& path) = 0;  // WAV or OGG; 0 on failure
    // Plays once on a free channel; volume in [0, 1].
    virtual void PlayOneShot(SoundHandle sound, float volume) = 0;
    virtual void StopAll() = 0;
};

enum class InputEventType {
    PointerDown,
    PointerMove,
    PointerUp,
    Back,        // Escape on the desktop, the back key on a phone
    Key,         // another key the game reads (InputEvent::key)
    Text,        // text typed on a keyboard (InputEvent::text)
    Pause,       // app goes to the background (minimised, hidden); a lost focus alone is none
    Resume,
    Quit,
};

struct InputEvent {
    InputEventType type = InputEventType::PointerMove;
    int pointerId = 0;    // 0 for the mouse; touch fingers from 1
    float x = 0, y = 0;   // screen pixels, y down (pointer events only)
    KeyCode key = KeyCode::Escape;  // Key events only
    std::string text;               // Text events only: UTF-8
};

// What a backend gives the engine's main loop.
class IBackend {
public:
    virtual ~IBackend() = default;
    virtual IRenderer& Renderer() = 0;
    virtual IAudio& Audio() = 0;
    // Appends the events that arrived since the last call.
    virtual void PollEvents(std::vector<InputEvent>& out) = 0;
    // Seconds of real time since the last call (the headless backend returns its fixed step).
    virtual double FrameDelta() = 0;
    // Screen density in dots per inch.
    virtual float Dpi() const = 0;
    // The persistent data directory (created when missing).
    virtual std::string DataDirectory() const = 0;
    // Between real-time frames: sleeps `sleepSeconds` whatever arrives, then waits up to
    // `eventWaitSeconds` more for an event. Backends on a virtual clock return at once.
    virtual void Wait(double sleepSeconds, double eventWaitSeconds) {
        (void)sleepSeconds;
        (void)eventWaitSeconds;
    }
    // Ends a Wait early from any thread (work was posted for the loop). Backends that never
    // wait ignore it.
    virtual void Wake() {}
    // True once after the window's picture was lost (exposed, resized), so the next frame is
    // drawn even when unchanged.
    virtual bool TakeRepaintRequest() { return false; }
};

}  // namespace Brackle::Engine
