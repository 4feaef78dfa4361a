// Cost of one headless frame of textured quads, rasterised as drawn or only recorded (the fast
// mode of simulator runs), and of a screenshot that has to rasterise the recorded frame.
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <vector>

#include "platform/headless/HeadlessBackend.h"

namespace {

using namespace Brackle::Engine;

const std::string FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Two triangles sharing the diagonal from corner 0 to corner 2; the corners must therefore be
// stored in order around the quad, as Scene does.
constexpr std::array<int, 6> QUAD_INDICES{0, 1, 2, 0, 2, 3};

std::string BenchDir() { return (std::filesystem::temp_directory_path() / "quillory-bench-headless").string(); }

// Overlapping half-transparent text quads spread over a 1080 x 1920 screen, one draw call each.
struct Scene {
    std::vector<Vertex> vertices;
    TextureHandle text = 0;

    // Lays out the vertices once, so Frame times only the drawing. The text handle comes from `r`,
    // so Frame must be given the same renderer.
    Scene(SdlRenderer& r, int quads) {
        TextStyle style;
        style.fontPath = FONT;
        text = r.RenderText(style, "12345");
        const Color c{1, 1, 1, 0.8f};
        for (int i = 0; i < quads; ++i) {
            // The remainders scatter the quads without a random generator, the same on every run:
            // quad 30 lands at (110, 1590). The largest possible corner is (999 + 80, 1799 + 80) =
            // (1079, 1879), so every quad stays wholly on the screen.
            const float x = static_cast<float>((i * 37) % 1000), y = static_cast<float>((i * 53) % 1800);
            vertices.insert(vertices.end(), {Vertex{x, y, 0, 0, c}, Vertex{x + 80, y, 1, 0, c},
                                             Vertex{x + 80, y + 80, 1, 1, c}, Vertex{x, y + 80, 0, 1, c}});
        }
    }
    void Frame(SdlRenderer& r) const {
        r.BeginFrame(Color{0.1f, 0.1f, 0.2f, 1});
        // Each call gets a pointer to its own four vertices, so the indices 0 to 3 fit every quad.
        for (std::size_t v = 0; v < vertices.size(); v += 4) {
            r.DrawTriangles(text, false, vertices.data() + v, 4, QUAD_INDICES.data(), 6);
        }
        r.EndFrame();
    }
};

// The first argument switches rasterising on or off, the second is the number of quads. Backend
// and scene are built before the loop, which keeps the text rendering out of the time.
void BM_HeadlessFrame(benchmark::State& state) {
    HeadlessBackend::Options options;
    options.renderFrames = state.range(0) != 0;
    HeadlessBackend backend(BenchDir(), options);
    const Scene scene(backend.Renderer(), static_cast<int>(state.range(1)));
    for (auto _ : state) scene.Frame(backend.Renderer());
    state.SetLabel(options.renderFrames ? "rasterised" : "recorded only");
}
BENCHMARK(BM_HeadlessFrame)->Args({1, 200})->Args({0, 200})->Unit(benchmark::kMicrosecond);

void BM_ScreenshotOfRecordedFrame(benchmark::State& state) {
    HeadlessBackend::Options options;
    options.renderFrames = false;
    HeadlessBackend backend(BenchDir(), options);
    const Scene scene(backend.Renderer(), 200);
    const std::string png = BenchDir() + "/shot.png";
    for (auto _ : state) {
        // Drawn anew in each iteration, so the time covers recording the 200 quads as well as the
        // screenshot.
        scene.Frame(backend.Renderer());
        benchmark::DoNotOptimize(backend.Renderer().SaveScreenshot(png));
    }
}
BENCHMARK(BM_ScreenshotOfRecordedFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
