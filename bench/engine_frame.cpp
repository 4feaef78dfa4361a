// Frame cost of a scene of 1,000 pictures, idle and with 300 running tweens, and the number of
// heap allocations per idle frame (must stay 0: the main loop is allocation-free when idle).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/UI.h"
#include "platform/engine/tween/TweenManager.h"
#include "AllocationCounter.h"

namespace {
using namespace Brackle::Engine;

// Does no work and no allocation, so only the engine's own cost is measured.
class NullRenderer final : public IRenderer {
public:
    // Pictures all share handle 1 and texts handle 2, whatever the path, size or style, so the
    // scene behaves the same on a machine without the art files.
    TextureHandle LoadTexture(const std::string&, int, int) override { return 1; }
    TextureInfo GetTextureInfo(TextureHandle) const override { return {64, 64}; }
    TextureHandle RenderText(const TextStyle&, const std::string&) override { return 2; }
    TextureInfo MeasureText(const TextStyle&, const std::string&) override { return {64, 32}; }
    void BeginFrame(Color) override {}
    void DrawTriangles(TextureHandle, bool, const Vertex* v, int, const int*, int) override {
        benchmark::DoNotOptimize(v);
    }
    void SetClip(float, float, float, float) override {}
    void EndFrame() override {}
    bool SaveScreenshot(const std::string&) override { return false; }
    int Width() const override { return 1080; }
    int Height() const override { return 1920; }
};
class NullAudio final : public IAudio {
public:
    SoundHandle LoadSound(const std::string&) override { return 1; }
    void PlayOneShot(SoundHandle, float) override {}
    void StopAll() override {}
};
// Owns the renderer and the audio by value and hands out references to them, so it has to outlive
// the Runtime built on it. RunFrames declares it first for that reason: locals are destroyed in
// reverse order.
class NullBackend final : public IBackend {
public:
    NullRenderer renderer;
    NullAudio audio;
    IRenderer& Renderer() override { return renderer; }
    IAudio& Audio() override { return audio; }
    void PollEvents(std::vector<InputEvent>&) override {}
    // Reports the same step however long the frame really took, so half a second is 30 frames on a
    // fast or a slow machine.
    double FrameDelta() override { return 1.0 / 60.0; }
    float Dpi() const override { return 420; }
    std::string DataDirectory() const override { return {}; }
};

std::vector<GameObject*> BuildScene() {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    std::vector<GameObject*> objects;
    for (int i = 0; i < 1000; ++i) {
        GameObject* g = GameObject::Create("cell" + std::to_string(i), canvas);
        // Rows of 30 cells, 30 units apart; `i / 30` is an integer division done before the cast,
        // which gives whole rows. Cell 31 is column 1, row 1, at (-420, -470). At 28 units a side,
        // neighbours keep a gap of 2 and never overlap.
        g->transform()->anchoredPosition = {float(i % 30) * 30 - 450, float(i / 30) * 30 - 500};
        g->transform()->sizeDelta = {28, 28};
        g->AddComponent<Image>(i % 2 ? "art/cell.svg" : "");
        objects.push_back(g);
    }
    return objects;
}

// `tweens` indexes the 1,000 cells unchecked, one tween per cell, so it must not exceed 1,000.
void RunFrames(benchmark::State& state, int tweens) {
    NullBackend backend;
    Runtime runtime(backend);
    auto objects = BuildScene();
    for (int i = 0; i < tweens; ++i) {
        RectTransform* t = objects[static_cast<std::size_t>(i)]->transform();
        TweenManager::Shared()
            .To([t] { return t->localScale.x; }, [t](float v) { t->localScale.x = v; }, 1.5f, 0.5f)
            .SetLoops(-1, LoopType::Yoyo);
    }
    for (int i = 0; i < 10; ++i) runtime.Tick();  // pictures loaded, storage grown
    // Read after the warm-up ticks, so allocations made by building the scene, starting the tweens
    // and growing storage stay out of the difference.
    const long long before = BenchAllocations::count.load();
    for (auto _ : state) runtime.Tick();
    state.counters["allocs_per_frame"] = BenchAllocations::PerIteration(state, before);
    state.counters["draws"] = runtime.lastDrawCount;
    // The manager is shared and outlives this call, while the tween lambdas hold raw pointers to
    // this scene's transforms. The library may call the function several times to settle the
    // iteration count, so tweens left behind would run into the next scene.
    TweenManager::Shared().KillAll();
}

void BM_IdleFrame1000Images(benchmark::State& state) { RunFrames(state, 0); }
// Same scene and warm-up as the idle case, so the gap between the two times is what 300 tweens add
// to a frame.
void BM_Frame1000ImagesWith300Tweens(benchmark::State& state) { RunFrames(state, 300); }
}  // namespace

BENCHMARK(BM_IdleFrame1000Images)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame1000ImagesWith300Tweens)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
