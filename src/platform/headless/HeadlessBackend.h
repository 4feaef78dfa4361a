#pragma once
// IBackend with no display: a virtual screen drawn by SDL's software renderer into a surface,
// a virtual clock that advances one fixed step per frame, input injected by the caller and a
// silent audio that records what was played.
//
// With renderFrames off nothing is rasterised; the renderer still keeps the last frame's draw
// calls and rasterises them only when SaveScreenshot asks, so a fast run can still take
// screenshots of any frame without announcing them in advance.
#include <SDL2/SDL.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/engine/Backend.h"
#include "platform/headless/RecordingAudio.h"
#include "platform/sdl/SdlRenderer.h"

namespace Brackle::Engine {

class HeadlessBackend final : public IBackend {
public:
    struct Options {
        int width = 1080, height = 1920;
        float dpi = 420.0f;
        bool renderFrames = true;
        double frameStep = 1.0 / 60.0;
        std::size_t textCacheBytes = SdlRenderer::Options{}.textCacheBytes;
        std::size_t pictureCacheBytes = SdlRenderer::Options{}.pictureCacheBytes;
        bool pictureBuckets = true;
    };

    // `dataDirectory` is created when missing. Throws std::runtime_error when the virtual
    // screen cannot be made.
    explicit HeadlessBackend(std::string dataDirectory);
    HeadlessBackend(std::string dataDirectory, Options options);
    ~HeadlessBackend() override;
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;

    SdlRenderer& Renderer() override { return *renderer; }
    RecordingAudio& Audio() override { return audio; }
    void PollEvents(std::vector<InputEvent>& out) override;
    // The fixed step; each call is one frame of virtual time.
    double FrameDelta() override;
    float Dpi() const override { return options.dpi; }
    std::string DataDirectory() const override { return dataDirectory; }

    // Queued for the next PollEvents, in call order. Coordinates are screen pixels, y down.
    void InjectPointerDown(float x, float y, int pointerId = 0);
    void InjectPointerMove(float x, float y, int pointerId = 0);
    void InjectPointerUp(float x, float y, int pointerId = 0);
    void InjectBack();
    void InjectKey(KeyCode key);
    void InjectText(std::string utf8);
    void InjectPause();
    void InjectResume();
    void InjectQuit();

    void SetFrameStep(double seconds) { options.frameStep = seconds; }
    double FrameStep() const { return options.frameStep; }
    // Frames stepped (FrameDelta calls) and the virtual time they add up to.
    long long FrameCount() const { return frames; }
    double ElapsedSeconds() const { return elapsed; }

    void SetRenderFrames(bool on);
    bool RenderFrames() const { return options.renderFrames; }

    // The virtual screen's pixels (ARGB8888) as of the last rasterised frame.
    SDL_Surface* Surface() const { return surface; }

private:
    void Inject(InputEventType type, float x = 0, float y = 0, int pointerId = 0);

    std::string dataDirectory;
    Options options;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdlRenderer = nullptr;
    std::unique_ptr<SdlRenderer> renderer;  // destroyed before the SDL renderer it draws with
    RecordingAudio audio;
    std::mutex queueMutex;  // a driver may inject from its own thread
    std::vector<InputEvent> queue;
    long long frames = 0;
    double elapsed = 0;
};

}  // namespace Brackle::Engine
