#pragma once
// IBackend with a real window: a portrait logical screen letterboxed into a resizable window,
// mouse and touch, Escape / back key, app lifecycle as Pause and Resume, sound through SDL2_mixer.
#include <SDL2/SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Backend.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlEventTranslator.h"
#include "platform/sdl/SdlRenderer.h"

namespace Brackle::Engine {

class SdlBackend final : public IBackend {
public:
    static constexpr float FALLBACK_DPI = 160.0f;

    struct Options {
        int logicalWidth = 1080, logicalHeight = 1920;  // the screen the game draws on
        int windowWidth = 450, windowHeight = 800;      // the desktop window it is shown in
        std::string title = "Quillory";
        std::string dataDirectory;                      // empty: SDL_GetPrefPath("Brackle", "Quillory")
        // Auto: SDL's own software renderer where no graphics device is present (the GL
        // driver would itself be a software one, far heavier in memory and CPU), else the GPU.
        enum class Renderer { Auto, Gpu, Software } renderer = Renderer::Auto;
        bool vsync = true;
    };

    // Whether this machine shows a graphics device a GL driver could use (Linux device nodes;
    // true elsewhere). `devRoot` is for tests.
    static bool HasGraphicsDevice(const std::string& devRoot = "/dev");
    // Opens a link with the desktop's own opener (its browser); false, with a warning, when it cannot.
    static bool OpenUrl(const std::string& url);

    // Throws std::runtime_error when SDL cannot open a window.
    SdlBackend();
    explicit SdlBackend(Options options);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    SdlRenderer& Renderer() override { return *renderer; }
    SdlAudio& Audio() override { return *audio; }
    void PollEvents(std::vector<InputEvent>& out) override;
    double FrameDelta() override;
    float Dpi() const override { return dpi; }
    std::string DataDirectory() const override { return dataDirectory; }
    void Wait(double sleepSeconds, double eventWaitSeconds) override;
    bool TakeRepaintRequest() override;
    // Pushes an event of no meaning to the game, which ends SDL_WaitEventTimeout.
    void Wake() override;

    SDL_Window* Window() const { return window; }

private:
    Options options;
    SDL_Window* window = nullptr;
    SDL_Renderer* sdlRenderer = nullptr;
    // Destroyed before the SDL renderer they draw with.
    std::unique_ptr<SdlRenderer> renderer;
    std::unique_ptr<SdlAudio> audio;
    SdlEventTranslator translator;
    Uint64 lastCounter = 0;
    float dpi = FALLBACK_DPI;
    bool repaint = true;
    std::string dataDirectory;
};

}  // namespace Brackle::Engine
