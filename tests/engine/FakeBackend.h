/*
 * Stands in for screen, sound and input: drawing and audio calls give fixed answers, and the
 * renderer keeps counts for the test to read. A test sets the public fields, queues events with
 * Pointer or Event, and the engine collects them through PollEvents. No real time is involved,
 * since FrameDelta returns the chosen step and Wait does not sleep, so a run depends only on how
 * often the engine ticks.
 */
#pragma once
// A backend for engine tests: a screen of chosen size that counts draw calls, a fixed frame step
// and events queued by the test.
#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Backend.h"

namespace Brackle::Engine::Testing {

class FakeRenderer final : public IRenderer {
public:
    int width = 1080, height = 1920;
    int drawCalls = 0;
    int framesEnded = 0;
    std::vector<std::string> loaded;
    TextureHandle LoadTexture(const std::string& path, int, int) override {
        loaded.push_back(path);
        return 1;
    }
    TextureInfo GetTextureInfo(TextureHandle) const override { return {64, 32}; }
    TextureHandle RenderText(const TextStyle&, const std::string&) override { return 2; }
    TextureInfo MeasureText(const TextStyle&, const std::string&) override { return {64, 32}; }
    // The draw count starts again with each frame, while framesEnded keeps growing; tests take the
    // difference of the latter.
    void BeginFrame(Color) override { drawCalls = 0; }
    void DrawTriangles(TextureHandle, bool, const Vertex*, int, const int*, int) override { ++drawCalls; }
    void SetClip(float, float, float, float) override {}
    void EndFrame() override { ++framesEnded; }
    bool SaveScreenshot(const std::string&) override { return false; }
    int Width() const override { return width; }
    int Height() const override { return height; }
};

class FakeAudio final : public IAudio {
public:
    SoundHandle LoadSound(const std::string&) override { return 1; }
    void PlayOneShot(SoundHandle, float) override {}
    void StopAll() override {}
};

class FakeBackend final : public IBackend {
public:
    explicit FakeBackend(std::string dataDir = {}) : dataDir(std::move(dataDir)) {}
    FakeRenderer renderer;
    FakeAudio audio;
    double step = 1.0 / 60.0;
    std::vector<InputEvent> queued;

    IRenderer& Renderer() override { return renderer; }
    IAudio& Audio() override { return audio; }
    // Appends to what the caller already has and empties the queue, so each event is delivered
    // once.
    void PollEvents(std::vector<InputEvent>& out) override {
        out.insert(out.end(), queued.begin(), queued.end());
        queued.clear();
    }
    double FrameDelta() override { return step; }
    // Run's waits between frames, and the wakes other threads send.
    std::function<void()> onWait;
    std::atomic<int> wakes{0};
    void Wait(double, double) override {
        if (onWait) onWait();
    }
    void Wake() override { ++wakes; }
    float Dpi() const override { return 420; }
    std::string DataDirectory() const override { return dataDir; }

    // World coordinates (y up) → the backend's y-down pixels.
    void Pointer(InputEventType type, float x, float worldY, int id = 0) {
        // With the default height of 1920, a world y of 10 becomes pixel row 1910. The height is
        // read when the event is queued, so change it beforehand.
        queued.push_back({type, id, x, float(renderer.height) - worldY});
    }
    void Event(InputEventType type) { queued.push_back({type, 0, 0, 0}); }

private:
    std::string dataDir;
};

}  // namespace Brackle::Engine::Testing
