// The simulator as a player meets it: the start-up from creating the game to the first frame
// on which the game screen takes a press (the splash, the scene load, the first deal and its
// grow-in), and the frame-time distribution of a scripted game played through the command
// protocol to its game over, through the popups that open then, into the next game.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "SimBot.h"
#include "core/CreateGroupZone.h"
#include "core/GroupTiles.h"
#include "core/SingleTile.h"
#include "game/ObjectPaths.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/GameObject.h"

namespace {

namespace E = Brackle::Engine;
using namespace Brackle::Quillory::Main;
using Clock = std::chrono::steady_clock;

// True when a press on the first dealt piece reaches that piece's handler: the game screen
// takes input.
bool GameTakesInput(SimServer& sim) {
    if (sim.Runtime().Scenes().ActiveSceneIndex() != GameApp::SCENE_GAME || !CreateGroupZone::IsAlive()) return false;
    for (const GroupTiles* piece : CreateGroupZone::Instance().GroupTilesInfo()) {
        if (!piece->IsActive()) continue;
        const auto& tiles = piece->TileArrDataCom();
        for (int r = 0; r < tiles.Rows(); ++r)
            for (int c = 0; c < tiles.Cols(); ++c) {
                const SingleTile* tile = tiles.Get(r, c);
                if (piece->TileArrDataInt().Get(r, c) == 0 || !tile) continue;
                const E::Vector2 at = ScreenCentre(*tile->gameObject());
                sim.Runtime().CollectDrawList();
                E::GameObject* hit =
                    sim.Runtime().Events().RaycastTop({at.x, static_cast<float>(E::Screen::height) - at.y});
                return hit && E::EventSystem::GetEventHandler<E::IPointerDownHandler>(hit) == piece->gameObject();
            }
    }
    return false;
}

// Clocks only the game's own work: the construction and the frames, not the probe above.
void BM_SimStartUpToFirstPlayableFrame(benchmark::State& st) {
    SimBench::Silence();
    double frames = 0, ms = 0;
    for (auto _ : st) {
        const std::string dir = SimBench::FreshDir("startup");
        Clock::time_point start = Clock::now();
        auto sim = std::make_unique<SimServer>(SimBench::Options(dir));
        Clock::duration spent = Clock::now() - start;
        int n = 0;
        for (; n < 1200; ++n) {
            start = Clock::now();
            sim->Step();
            spent += Clock::now() - start;
            if (GameTakesInput(*sim)) break;
        }
        if (n == 1200) st.SkipWithError("the game screen took no press within 20 s of virtual time");
        const double seconds = std::chrono::duration<double>(spent).count();
        st.SetIterationTime(seconds);
        frames += n + 1;
        ms += seconds * 1000.0;
        SimBench::Close(sim);
    }
    const double iters = static_cast<double>(st.iterations());
    st.counters["startup_ms"] = ms / iters;
    st.counters["frames_to_playable"] = frames / iters;
}
BENCHMARK(BM_SimStartUpToFirstPlayableFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// Stamps every frame: it runs once per frame, at the same place in the update order, so the time
// between two of its updates is one whole frame. Intervals that span a command boundary (the
// bot's choice, the JSON, the wait for the save writer) are thrown away.
class FrameProbe : public E::Component {
public:
    std::vector<double>* intervalsUs = nullptr;
    bool fresh = true;  // the next update starts a new interval

    void Update() override {
        const Clock::time_point now = Clock::now();
        if (!fresh && intervalsUs) intervalsUs->push_back(std::chrono::duration<double, std::micro>(now - last).count());
        fresh = false;
        last = now;
    }

private:
    Clock::time_point last;
};

// Nearest rank: the smallest value with at least a fraction `q` of the values at or below it.
double Quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    const double rank = std::ceil(q * static_cast<double>(v.size()));
    const std::size_t k = std::min(v.size() - 1, static_cast<std::size_t>(std::max(1.0, rank)) - 1);
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
    return v[k];
}

// One scripted game per iteration: a player who avoids matches fills the board, the game over
// and the new-best popups open and are clicked away, and the next game's first pieces are dealt.
// The counters: p50, p99 and max of every frame; play_p99 and play_max of the frames up to the
// last drop (without the game over and its popups).
// `rasterise`: every frame is drawn by SDL's software renderer on a 540 x 960 screen, as on a
// desktop without a GPU driver, and `prepare` says whether the splash prepares the pictures
// first; the frames are those after the splash, `rasterised` counts the pictures rasterised in
// them and `pictures_MiB` is the pixels of the pictures held as the game starts.
void ScriptedGameFrameTimes(benchmark::State& st, bool rasterise, bool prepare) {
    SimBench::Silence();
    std::vector<double> intervals;
    intervals.reserve(1 << 16);  // no growth inside a stamped frame
    std::vector<double> playing;
    double moves = 0, rasterised = 0, preparedBytes = 0;
    for (auto _ : st) {
        const std::string dir = SimBench::FreshDir("frames");
        SimOptions options = SimBench::Options(dir);
        options.rasterise = rasterise;
        options.preparePictures = prepare;
        if (rasterise) {
            // A quarter of the pixels: SDL's software renderer draws every layer of the whole
            // screen each frame, which at full size alone takes about 100 ms a frame here.
            options.width = 540;
            options.height = 960;
        }
        auto sim = std::make_unique<SimServer>(options);
        SimBench::Bot bot(*sim);
        bot.seekMatches = false;
        if (!bot.StartGame()) {
            st.SkipWithError("the game scene did not start");
            break;
        }
        E::GameObject* holder = E::GameObject::Create("FrameProbe");
        E::DontDestroyOnLoad(holder);
        FrameProbe* probe = holder->AddComponent<FrameProbe>();
        probe->intervalsUs = &intervals;
        bot.beforeCommand = [probe] { probe->fresh = true; };
        const std::size_t firstOfGame = intervals.size();
        const std::size_t rasterisedBefore = sim->Backend().Renderer().PictureRasterisations();
        preparedBytes += static_cast<double>(sim->Backend().Renderer().CachedPictureBytes());
        const Clock::time_point start = Clock::now();
        bool moved = true;
        for (int i = 0; i < 200 && moved; ++i) {
            moved = bot.Move();
            if (moved) ++moves;
        }
        // Play alone, apart from the game over: its popups' frames are another kind of cost.
        playing.insert(playing.end(), intervals.begin() + static_cast<std::ptrdiff_t>(firstOfGame), intervals.end());
        if (!bot.CloseGameOver()) st.SkipWithError("the game over did not close");
        bot.Send({{"cmd", "advance"}, {"seconds", 1}});
        st.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        rasterised += static_cast<double>(sim->Backend().Renderer().PictureRasterisations() - rasterisedBefore);
        probe->intervalsUs = nullptr;
        bot.beforeCommand = nullptr;
        SimBench::Close(sim);
    }
    const double iters = static_cast<double>(st.iterations());
    st.counters["frames"] = static_cast<double>(intervals.size()) / iters;
    st.counters["moves"] = moves / iters;
    st.counters["p50_us"] = Quantile(intervals, 0.50);
    st.counters["p99_us"] = Quantile(intervals, 0.99);
    st.counters["max_us"] = Quantile(intervals, 1.0);
    st.counters["play_p99_us"] = Quantile(playing, 0.99);
    st.counters["play_max_us"] = Quantile(playing, 1.0);
    if (rasterise) {
        st.counters["rasterised"] = rasterised / iters;
        st.counters["pictures_MiB"] = preparedBytes / iters / (1 << 20);  // held when the game starts
    }
}

void BM_SimScriptedGameFrameTimes(benchmark::State& st) { ScriptedGameFrameTimes(st, false, true); }
BENCHMARK(BM_SimScriptedGameFrameTimes)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The same game drawn for real; argument 1: the splash prepares the pictures, 0: it does not.
void BM_SimScriptedGameFrameTimesRasterised(benchmark::State& st) { ScriptedGameFrameTimes(st, true, st.range(0) != 0); }
BENCHMARK(BM_SimScriptedGameFrameTimesRasterised)->Arg(0)->Arg(1)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
