#pragma once
// The simulator in this process and a simple player for the simulator benchmarks: it speaks the
// command protocol (one JSON line in, one out), picks its drops from the "state" answer and
// clicks its way through the game over and the popups that follow it.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Device.h"
#include "platform/engine/Log.h"
#include "platform/engine/tween/TweenManager.h"
#include "sim/SimPlayer.h"
#include "sim/SimServer.h"

namespace SimBench {

using nlohmann::json;
using Brackle::Quillory::Main::SimOptions;
using Brackle::Quillory::Main::SimServer;
using SimPlayer::Drop;
using SimPlayer::Grid;

// The stores log every fresh profile at error level; a benchmark run has no reader for them.
class QuietLog : public Brackle::Engine::ILogHandler {
public:
    void Write(Brackle::Engine::LogType, const std::string&) override {}
};

inline void Silence() {
    static QuietLog quiet;
    Brackle::Engine::Logger::Get().SetHandler(&quiet);
}

inline std::string FreshDir(const std::string& name) {
    const std::string dir = (std::filesystem::temp_directory_path() / ("quillory_bench_" + name)).string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline SimOptions Options(const std::string& dir) {
    Brackle::Engine::SystemInfo::DetectHost();
    SimOptions o;
    o.dataDir = dir;
    o.seed = 1;
    o.time = 1'700'000'000;  // a fixed clock keeps the runs repeatable
    o.noNetwork = true;
    o.assetsRoot = QUILLORY_ASSET_DIR;
    o.tutorialStep = 31;  // ordinary play, past the tutorial
    return o;
}

// Ends a simulator as the benchmarks in game.cpp do: tweens of the old game must not outlive it.
inline void Close(std::unique_ptr<SimServer>& sim) {
    sim.reset();
    Brackle::Engine::TweenManager::Shared().KillAll();
}

// Plays through the protocol, as a script on the simulator's standard input would.
class Bot {
public:
    explicit Bot(SimServer& s) : sim(s) {}

    json Send(const json& command) {
        if (beforeCommand) beforeCommand();
        return json::parse(sim.Handle(command.dump()));
    }
    json State() { return Send({{"cmd", "state"}}); }

    // Past the splash, with the first pieces dealt and grown in.
    bool StartGame() {
        return Send({{"cmd", "until"}, {"scene", 1}, {"timeout", 20}}).value("ok", false) &&
               Send({{"cmd", "advance"}, {"seconds", 1}}).value("ok", false);
    }

    // One drop; false when no piece fits anywhere or a popup covers the game.
    bool Move() {
        const json state = State();
        if (!state.value("ok", false) || !state.at("popups").empty()) return false;
        const std::optional<Drop> d = Choose(state);
        if (!d) return false;
        return Send({{"cmd", "drop"}, {"slot", d->slot}, {"row", d->row}, {"col", d->col}}).value("accepted", false);
    }

    // Waits for the game over and clicks through it and what opens over it, until the next
    // game takes drops again; false when the popups do not go.
    bool CloseGameOver() {
        Send({{"cmd", "until"}, {"popup", "GAME_OVER"}, {"timeout", 10}});
        Send({{"cmd", "advance"}, {"seconds", 1}});
        for (int i = 0; i < 8; ++i) {
            if (State().at("popups").empty()) return true;
            std::string button;
            for (const json& path : Send({{"cmd", "objects"}}).at("objects")) {
                const std::string p = path.get<std::string>();
                if (p.ends_with("BtnContinue") || p.ends_with("BtnClaim")) button = p;
            }
            if (button.empty())
                Send({{"cmd", "back"}});
            else
                Send({{"cmd", "click"}, {"object", button}});
            Send({{"cmd", "advance"}, {"seconds", 1.5}});
        }
        return State().at("popups").empty();
    }

    // Prefers drops next to equal creatures (matches, longer games) or, with `seekMatches`
    // false, away from them (a full board soon).
    bool seekMatches = true;
    // Called before every command line (the frame probe starts a fresh interval there).
    std::function<void()> beforeCommand;

private:
    std::optional<Drop> Choose(const json& state) const { return SimPlayer::ChooseDrop(state, !seekMatches); }

    SimServer& sim;
};

}  // namespace SimBench
