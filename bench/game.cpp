// One frame of the whole game scene on the headless backend, as the simulator runs it (input,
// every component, tasks, tweens, the draw walk and the recorded draw calls; no rasterising):
// idle, and with 40 glimmets in flight towards the score. Allocations per frame are reported;
// a steady frame should not allocate.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "core/TileConfig.h"
#include "sim/SimServer.h"
#include "platform/engine/Device.h"
#include "platform/engine/tween/TweenManager.h"
#include "session/ThemeManager.h"
#include "ui/effects/EffectManager.h"
#include "ui/effects/TileScoreEffect.h"

namespace {

namespace E = Brackle::Engine;
using namespace Brackle::Quillory::Main;

constexpr int GLIMMETS = 40;
// Flights stretched far beyond their authored time, so a glimmet stays in the air for
// thousands of frames and relaunches are rare.
constexpr float LONG_FLIGHT = 400.0f;

// The game past its splash, with the first pieces dealt.
struct GameWorld {
    std::string dir = (std::filesystem::temp_directory_path() / "quillory_bench_game").string();
    std::unique_ptr<SimServer> sim;
    std::vector<TileScoreEffect*> glimmets;

    GameWorld() {
        std::filesystem::remove_all(dir);
        E::SystemInfo::DetectHost();
        SimOptions o;
        o.dataDir = dir;
        o.seed = 1;
        o.time = 1'700'000'000;
        o.noNetwork = true;
        o.assetsRoot = QUILLORY_ASSET_DIR;
        o.tutorialStep = 31;  // ordinary play, past the tutorial
        sim = std::make_unique<SimServer>(o);
        for (int i = 0; i < 600 && sim->Runtime().Scenes().ActiveSceneIndex() != GameApp::SCENE_GAME; ++i) sim->Step();
        Frames(120);
    }
    ~GameWorld() {
        sim.reset();
        E::TweenManager::Shared().KillAll();
        std::filesystem::remove_all(dir);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) sim->Step();
    }

    // Launches glimmets until `count` are in the air, spread over the board.
    void KeepInFlight(int count) {
        auto& effects = EffectManager::Instance();
        auto& themes = ThemeManager::Instance();
        int flying = 0;
        for (TileScoreEffect* g : glimmets)
            if (g && g->IsFlying()) ++flying;
        for (int i = 0; flying < count && i < count * 2; ++i) {
            const TileConfig* look = themes.GetTileConfigFromTheme(i % 4);
            if (!look) continue;
            const float x = 200.0f + static_cast<float>(i % 8) * 90.0f;
            const float y = 500.0f + static_cast<float>(i / 8) * 90.0f;
            TileScoreEffect* g = effects.GlimmetSpawn(*look, E::Vector3{x, y, 0});
            if (!g) continue;
            g->PlayEffect(LONG_FLIGHT);
            glimmets.push_back(g);
            ++flying;
        }
        std::erase_if(glimmets, [](TileScoreEffect* g) { return !g || !g->IsFlying(); });
    }
};

GameWorld& World() {
    static GameWorld world;
    return world;
}

void BM_GameFrameIdle(benchmark::State& state) {
    GameWorld& w = World();
    w.Frames(60);  // steady state: pools, caches and draw buffers grown
    const long long before = BenchAllocations::count.load();
    for (auto _ : state) w.sim->Step();
    state.counters["allocs_per_frame"] = BenchAllocations::PerIteration(state, before);
}
BENCHMARK(BM_GameFrameIdle)->Unit(benchmark::kMicrosecond);

void BM_GameFrameGlimmetsInFlight(benchmark::State& state) {
    GameWorld& w = World();
    w.KeepInFlight(GLIMMETS);
    w.Frames(60);
    w.KeepInFlight(GLIMMETS);
    long long inFrames = 0;
    double inFlight = 0;
    for (auto _ : state) {
        const long long before = BenchAllocations::count.load();
        w.sim->Step();
        inFrames += BenchAllocations::count.load() - before;
        state.PauseTiming();
        inFlight += static_cast<double>(w.glimmets.size());
        w.KeepInFlight(GLIMMETS);  // relaunches are not part of the frame
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(inFrames) / n);
    state.counters["in_flight"] = benchmark::Counter(inFlight / n);
}
BENCHMARK(BM_GameFrameGlimmetsInFlight)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
