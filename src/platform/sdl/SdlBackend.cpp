/*
 * Runs the engine in a real SDL window, with a GPU or software renderer, audio, a data directory
 * and a performance-counter clock. The constructor acquires these in dependency order, undoing
 * earlier steps by hand when the window or renderer fails, and the destructor releases them in
 * reverse. During a frame, PollEvents drains SDL's queue, notes whether the picture must be
 * redrawn and passes each event to the translator, which appends the engine's input events. Wait
 * idles between frames, and Wake cuts its event wait short.
 */
#include "platform/sdl/SdlBackend.h"

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <utility>

#include "platform/engine/FileOps.h"
#include "platform/engine/Device.h"
#include "platform/engine/Log.h"

namespace Brackle::Engine {

namespace {

std::string PrefDirectory() {
    char* pref = SDL_GetPrefPath("Brackle", "Quillory");
    if (!pref) {
        Debug::LogError(std::string("SdlBackend: no preference directory, using ./quillory-data: ") + SDL_GetError());
        return "quillory-data";
    }
    // Copied first because SDL owns the buffer and it is freed on the next line. The trimming loop
    // stops at one character, so a bare "/" survives.
    std::string dir = pref;
    SDL_free(pref);
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();  // JoinPath adds its own separator
    return dir;
}

}  // namespace

bool SdlBackend::HasGraphicsDevice(const std::string& devRoot) {
#ifdef __linux__
    std::error_code error;
    // With the error_code overload a missing dri directory gives an empty loop instead of an
    // exception, and the check falls through to nvidia0. Names such as renderD128 or card0 match;
    // by-path does not.
    for (const auto& entry : std::filesystem::directory_iterator(devRoot + "/dri", error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return true;
    }
    return std::filesystem::exists(devRoot + "/nvidia0", error);
#else
    (void)devRoot;
    return true;
#endif
}

SdlBackend::SdlBackend() : SdlBackend(Options{}) {}

SdlBackend::SdlBackend(Options opts)
    : options(std::move(opts)), translator(options.logicalWidth, options.logicalHeight) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        throw std::runtime_error(std::string("SdlBackend: SDL video: ") + SDL_GetError());
    }
    // Letterboxed scaling looks far better filtered.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              options.windowWidth, options.windowHeight,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        // The message is copied before the clean-up, whose own SDL calls could replace it.
        const std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("SdlBackend: cannot open a window: " + error);
    }
    const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    // A render driver named in the environment is the user's choice and stays SDL's to apply.
    const bool software = options.renderer == Options::Renderer::Software ||
                          (options.renderer == Options::Renderer::Auto && !SDL_getenv("SDL_RENDER_DRIVER") &&
                           !HasGraphicsDevice());
    if (software) {
        // The window's pixels go straight to the display, not through a GL texture.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        Debug::Log("SdlBackend: drawing with the software renderer");
    }
    if (!software) sdlRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | vsync);
    // Reached with no renderer either because software was chosen or because the accelerated one
    // failed, so even Renderer::Gpu falls back to software here. Only a failure of this attempt is
    // fatal.
    if (!sdlRenderer) sdlRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | vsync);
    if (!sdlRenderer) {
        const std::string error = SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("SdlBackend: cannot create a renderer: " + error);
    }
    // Mouse and finger events then arrive in logical pixels, whatever the window's size.
    SDL_RenderSetLogicalSize(sdlRenderer, options.logicalWidth, options.logicalHeight);
    renderer = std::make_unique<SdlRenderer>(sdlRenderer, SdlRenderer::Target::Window, options.logicalWidth,
                                             options.logicalHeight);
    audio = std::make_unique<SdlAudio>();

    float ddpi = 0;
    const int display = SDL_GetWindowDisplayIndex(window);
    // When the display is unknown, the query fails or it reports zero, dpi keeps FALLBACK_DPI.
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) dpi = ddpi;

    dataDirectory = options.dataDirectory.empty() ? PrefDirectory() : options.dataDirectory;
    if (!FileOps::Get().MakeDirectories(dataDirectory)) {
        Debug::LogError("SdlBackend: cannot create the data directory " + dataDirectory);
    }
    // Read near the end so that opening the window and the audio device does not count towards the
    // first FrameDelta.
    lastCounter = SDL_GetPerformanceCounter();
    // The handler captures nothing, so it holds no pointer to this backend; the destructor still
    // clears it.
    Application::shareHandler = [](const std::string& text) {
        if (SDL_SetClipboardText(text.c_str()) != 0) Debug::LogWarning(std::string("SdlBackend: cannot copy to the clipboard: ") + SDL_GetError());
    };
}

SdlBackend::~SdlBackend() {
    Application::shareHandler = nullptr;
    // Members are destroyed only after this body ends, which would be after SDL_DestroyRenderer,
    // so both are reset explicitly first.
    audio.reset();
    renderer.reset();
    if (sdlRenderer) SDL_DestroyRenderer(sdlRenderer);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // The last SDL user also lets SDL release what no subsystem owns (its D-Bus connection).
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

void SdlBackend::PollEvents(std::vector<InputEvent>& out) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_WINDOWEVENT &&
            (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
             event.window.event == SDL_WINDOWEVENT_RESTORED || event.window.event == SDL_WINDOWEVENT_SHOWN))
            repaint = true;
        if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) repaint = true;
        // Events that set `repaint` are translated too: a restored window needs a redraw and may
        // also mean Resume.
        translator.Translate(event, out);
    }
}

void SdlBackend::Wait(double sleepSeconds, double eventWaitSeconds) {
    // A thread sleep is finer than SDL_Delay's milliseconds; the pacing sleep ignores input so
    // a stream of mouse motion cannot run frames faster than the target rate.
    if (sleepSeconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(sleepSeconds));
    // Truncates to whole milliseconds: 0.0167 s waits at most 16 ms, and anything under 1 ms does
    // not wait at all.
    const int ms = static_cast<int>(eventWaitSeconds * 1000.0);
    // Leaves the event in the queue for the next PollEvents.
    if (ms > 0) SDL_WaitEventTimeout(nullptr, ms);
}

// Reads and clears in one step, so a request is reported once however many events raised it. The
// flag starts true, which makes the first call ask for a paint.
bool SdlBackend::TakeRepaintRequest() { return std::exchange(repaint, false); }

void SdlBackend::Wake() {
    SDL_Event wake{};
    wake.type = SDL_USEREVENT;
    // If nothing is waiting yet, the event stays queued and ends the next event wait at once. The
    // translator drops it in its default case.
    SDL_PushEvent(&wake);
}

double SdlBackend::FrameDelta() {
    const Uint64 now = SDL_GetPerformanceCounter();
    // Ticks since the previous call divided by ticks per second: 160,000 ticks at 10,000,000 per
    // second give 0.016 s.
    const double delta = static_cast<double>(now - lastCounter) / static_cast<double>(SDL_GetPerformanceFrequency());
    lastCounter = now;
    return delta;
}

bool SdlBackend::OpenUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    Debug::LogWarning("SdlBackend: cannot open " + url + ": " + SDL_GetError());
    return false;
}

}  // namespace Brackle::Engine
