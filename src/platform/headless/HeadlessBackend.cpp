/*
 * Runs the engine without a display, drawing into an in-memory surface through SDL's software
 * renderer. Input enters through the Inject calls, waits in one queue guarded by queueMutex, and
 * leaves in bulk at the next PollEvents. Virtual time moves only when FrameDelta is called, so a
 * run's timing does not depend on the machine's speed. The surface, the SDL renderer and the
 * wrapper around it are built in that order and torn down in reverse.
 */
#include "platform/headless/HeadlessBackend.h"

#include <stdexcept>

#include "platform/engine/FileOps.h"
#include "platform/engine/Log.h"

namespace Brackle::Engine {

HeadlessBackend::HeadlessBackend(std::string dataDirectory) : HeadlessBackend(std::move(dataDirectory), Options{}) {}

HeadlessBackend::HeadlessBackend(std::string dataDir, Options opts)
    : dataDirectory(std::move(dataDir)), options(opts) {
    // Checked before anything is acquired, so this throw has nothing to release.
    if (options.width <= 0 || options.height <= 0) throw std::runtime_error("HeadlessBackend: empty screen size");
    if (!FileOps::Get().MakeDirectories(dataDirectory)) {
        Debug::LogError("HeadlessBackend: cannot create the data directory " + dataDirectory);
    }
    // A software renderer on a plain surface needs no video driver, so this runs anywhere.
    surface = SDL_CreateRGBSurfaceWithFormat(0, options.width, options.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface) sdlRenderer = SDL_CreateSoftwareRenderer(surface);
    if (!sdlRenderer) {
        const std::string error = SDL_GetError();
        // A constructor that throws never reaches the destructor, so the surface is freed by hand,
        // after the error text has been copied.
        if (surface) SDL_FreeSurface(surface);
        throw std::runtime_error("HeadlessBackend: cannot create the virtual screen: " + error);
    }
    SdlRenderer::Options rendererOptions;
    rendererOptions.textCacheBytes = options.textCacheBytes;
    rendererOptions.pictureCacheBytes = options.pictureCacheBytes;
    rendererOptions.pictureBuckets = options.pictureBuckets;
    rendererOptions.rasterise = options.renderFrames;
    renderer = std::make_unique<SdlRenderer>(sdlRenderer, SdlRenderer::Target::Surface, options.width,
                                             options.height, rendererOptions);
}

HeadlessBackend::~HeadlessBackend() {
    // The wrapper draws with sdlRenderer and that one draws into the surface, so each goes before
    // what it depends on.
    renderer.reset();
    SDL_DestroyRenderer(sdlRenderer);
    SDL_FreeSurface(surface);
}

void HeadlessBackend::PollEvents(std::vector<InputEvent>& out) {
    // One lock covers both the copy and the clear; an event injected in between would otherwise be
    // lost. Events already in `out` are kept.
    std::lock_guard lock(queueMutex);
    out.insert(out.end(), queue.begin(), queue.end());
    queue.clear();
}

double HeadlessBackend::FrameDelta() {
    ++frames;
    // At the default step of 1/60, sixty calls add up to one second. A changed step counts from
    // the next call on.
    elapsed += options.frameStep;
    return options.frameStep;
}

void HeadlessBackend::SetRenderFrames(bool on) {
    options.renderFrames = on;
    renderer->SetRasterise(on);
}

void HeadlessBackend::Inject(InputEventType type, float x, float y, int pointerId) {
    InputEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    e.pointerId = pointerId;
    std::lock_guard lock(queueMutex);
    queue.push_back(e);
}

void HeadlessBackend::InjectPointerDown(float x, float y, int pointerId) { Inject(InputEventType::PointerDown, x, y, pointerId); }
void HeadlessBackend::InjectPointerMove(float x, float y, int pointerId) { Inject(InputEventType::PointerMove, x, y, pointerId); }
void HeadlessBackend::InjectPointerUp(float x, float y, int pointerId) { Inject(InputEventType::PointerUp, x, y, pointerId); }
void HeadlessBackend::InjectBack() { Inject(InputEventType::Back); }
void HeadlessBackend::InjectKey(KeyCode key) {
    InputEvent e;
    e.type = InputEventType::Key;
    e.key = key;
    std::lock_guard lock(queueMutex);
    queue.push_back(e);
}
void HeadlessBackend::InjectText(std::string utf8) {
    InputEvent e;
    e.type = InputEventType::Text;
    e.text = std::move(utf8);
    std::lock_guard lock(queueMutex);
    queue.push_back(std::move(e));
}
void HeadlessBackend::InjectPause() { Inject(InputEventType::Pause); }
void HeadlessBackend::InjectResume() { Inject(InputEventType::Resume); }
void HeadlessBackend::InjectQuit() { Inject(InputEventType::Quit); }

}  // namespace Brackle::Engine
