#include "platform/web/WebBackend.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <stdexcept>
#include <utility>

#include "platform/engine/Device.h"
#include "platform/engine/Log.h"

// clang-format off
// Copies up to `max` queued events (type, pointer, x, y) into `out`; returns how many.
EM_JS(int, quillory_take_events, (float* out, int max), {
    const q = Module.quilloryEvents || [];
    const n = Math.min(max, q.length);
    for (let i = 0; i < n; ++i) {
        const e = q[i];
        HEAPF32[(out >> 2) + i * 4] = e[0];
        HEAPF32[(out >> 2) + i * 4 + 1] = e[1];
        HEAPF32[(out >> 2) + i * 4 + 2] = e[2];
        HEAPF32[(out >> 2) + i * 4 + 3] = e[3];
    }
    q.splice(0, n);
    return n;
});
// The share sheet where the browser has one, else the clipboard.
EM_JS(void, quillory_share_text, (const char* textPtr), {
  const text = UTF8ToString(textPtr);
  const copy = () => {
    if (navigator.clipboard && navigator.clipboard.writeText) navigator.clipboard.writeText(text).catch(() => {});
  };
  if (navigator.share) navigator.share({text}).catch(copy);
  else copy();
});

// The game's screen size, pixel ratio and safe-area insets in its pixels (left, top, right,
// bottom), 1 once after the page filled in a picture the last frames drew blank, the canvas's
// backing size, and 1 while the game's layout lags behind the backing size's share.
EM_JS(void, quillory_read_screen, (float* out), {
    const s = Module.quilloryScreen ? Module.quilloryScreen()
                                    : {width: 1, height: 1, ratio: 1, left: 0, top: 0, right: 0, bottom: 0,
                                       backingWidth: 1, backingHeight: 1, layoutBehind: false};
    const at = out >> 2;
    HEAPF32[at] = s.width;
    HEAPF32[at + 1] = s.height;
    HEAPF32[at + 2] = s.ratio;
    HEAPF32[at + 3] = s.left;
    HEAPF32[at + 4] = s.top;
    HEAPF32[at + 5] = s.right;
    HEAPF32[at + 6] = s.bottom;
    HEAPF32[at + 7] = Module.quilloryRepaint ? 1 : 0;
    HEAPF32[at + 8] = s.backingWidth;
    HEAPF32[at + 9] = s.backingHeight;
    HEAPF32[at + 10] = s.layoutBehind ? 1 : 0;
    Module.quilloryRepaint = false;
});
// The canvas's backing share becomes the game's layout (read at the next frame).
EM_JS(void, quillory_adopt_layout, (), {
    if (Module.quilloryAdoptLayout) Module.quilloryAdoptLayout();
});
// A run of frames drawn whole starts (1) or has ended (0): the page lowers the canvas's
// backing share for it, or brings it back.
EM_JS(void, quillory_transition, (int on), {
    if (Module.quilloryTransition) Module.quilloryTransition(on !== 0);
});
EM_JS(void, quillory_persist, (), {
    if (Module.quilloryPersist) Module.quilloryPersist();
});
// clang-format on

namespace Brackle::Engine {

namespace {
// Event codes shared with web/app.js.
enum : int { EV_DOWN = 0, EV_MOVE = 1, EV_UP = 2, EV_BACK = 3, EV_PAUSE = 4, EV_RESUME = 5 };
constexpr int MAX_EVENTS = 256;
}  // namespace

bool WebFileOps::SyncDirectory(const std::string& dir) {
    if (!PosixFileOps::SyncDirectory(dir)) return false;
    quillory_persist();
    return true;
}

WebBackend::WebBackend() {
    Application::shareHandler = [](const std::string& text) { quillory_share_text(text.c_str()); };
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.alpha = false;
    attrs.depth = false;
    attrs.stencil = false;
    attrs.antialias = false;
    attrs.premultipliedAlpha = false;
    // Kept after it is shown, so a frame redraws only where it changed: the copy this costs
    // the browser is far less than filling every pixel again at a phone's density.
    attrs.preserveDrawingBuffer = true;
    attrs.majorVersion = 1;
    // The renderer needs no WebGL extension; turning each on is a call into the browser, about
    // 50 ms of the start-up in all.
    attrs.enableExtensionsByDefault = false;
    context = emscripten_webgl_create_context("#canvas", &attrs);
    if (context <= 0) throw std::runtime_error("WebBackend: the canvas has no WebGL");
    emscripten_webgl_make_context_current(context);
    renderer = std::make_unique<WebRenderer>();
    renderer->SetKeepsPixels(attrs.preserveDrawingBuffer);
    FileOps::Set(&fileOps);
    ReadScreen();
    lastTime = emscripten_get_now();
}

WebBackend::~WebBackend() {
    FileOps::Set(nullptr);
    renderer.reset();
    if (context > 0) emscripten_webgl_destroy_context(context);
}

void WebBackend::ReadScreen() {
    float s[11] = {};
    quillory_read_screen(s);
    const int w = static_cast<int>(s[0]), h = static_cast<int>(s[1]);
    const int bw = static_cast<int>(s[8]), bh = static_cast<int>(s[9]);
    renderer->SetSize(w, h, bw, bh);
    layoutBehind = s[10] != 0;
    // A canvas given another backing size starts blank: the next frame is drawn whatever it holds.
    if (w != lastWidth || h != lastHeight || bw != lastBackingWidth || bh != lastBackingHeight || s[7] != 0)
        repaint = true;
    lastWidth = w;
    lastHeight = h;
    lastBackingWidth = bw;
    lastBackingHeight = bh;
    dpi = 160.0f * (s[2] > 0 ? s[2] : 1.0f);
    Screen::dpi = dpi;
    const float left = s[3], top = s[4], right = s[5], bottom = s[6];
    if (left > 0 || top > 0 || right > 0 || bottom > 0) {
        // The engine's rectangle has its origin at the bottom left.
        Screen::safeArea = {left, bottom, static_cast<float>(w) - left - right, static_cast<float>(h) - top - bottom};
        Screen::safeAreaSet = true;
    } else {
        Screen::safeAreaSet = false;
    }
}

void WebBackend::PollEvents(std::vector<InputEvent>& out) {
    ReadScreen();
    raw.resize(MAX_EVENTS * 4);
    const int n = quillory_take_events(raw.data(), MAX_EVENTS);
    // The layout follows the canvas's share once the picture has been still for a moment (no
    // input, nothing drawn): then making every text and picture again shows no stutter.
    const WebRenderer::FrameStats& stats = renderer->TotalStats();
    const std::uint64_t drawn = stats.frames;
    stillPolls = n == 0 && drawn == lastDrawn ? stillPolls + 1 : 0;
    // Frames drawn whole one after another because everything changed (a fade): the canvas
    // renders fewer pixels until frames are drawn in parts again, or not at all. A frame drawn
    // whole because the canvas was resized counts neither way.
    const bool drewWhole = stats.wholeFrames != lastWhole;
    if (drewWhole && !forcedWhole) ++wholeRun;
    else if (!drewWhole) wholeRun = 0;
    calmPolls = drewWhole ? 0 : calmPolls + 1;
    if (inTransition ? calmPolls >= CALM_POLLS_AFTER_TRANSITION : wholeRun >= WHOLE_FRAMES_BEFORE_TRANSITION) {
        inTransition = !inTransition;
        quillory_transition(inTransition ? 1 : 0);
        ReadScreen();  // the canvas has its new backing size already: this frame draws at it
    }
    lastDrawn = drawn;
    lastWhole = stats.wholeFrames;
    if (layoutBehind && stillPolls >= STILL_POLLS_BEFORE_LAYOUT) {
        quillory_adopt_layout();
        stillPolls = 0;
    }
    forcedWhole = repaint;  // this frame is drawn whole whatever it holds
    for (int i = 0; i < n; ++i) {
        const float* e = &raw[static_cast<std::size_t>(i) * 4];
        InputEvent ev;
        ev.pointerId = static_cast<int>(e[1]);
        ev.x = e[2];
        ev.y = e[3];
        switch (static_cast<int>(e[0])) {
            case EV_DOWN: ev.type = InputEventType::PointerDown; break;
            case EV_MOVE: ev.type = InputEventType::PointerMove; break;
            case EV_UP: ev.type = InputEventType::PointerUp; break;
            case EV_BACK: ev.type = InputEventType::Back; break;
            case EV_PAUSE: ev.type = InputEventType::Pause; break;
            case EV_RESUME:
                ev.type = InputEventType::Resume;
                repaint = true;
                break;
            default: continue;
        }
        out.push_back(ev);
    }
}

double WebBackend::FrameDelta() {
    const double now = emscripten_get_now();
    const double delta = (now - lastTime) / 1000.0;
    lastTime = now;
    return delta;
}

bool WebBackend::TakeRepaintRequest() { return std::exchange(repaint, false); }

}  // namespace Brackle::Engine
