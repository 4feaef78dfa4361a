// The simulator's throughput and memory over a long session: 1,000 moves of a simple player
// through the command protocol (games end, their popups are clicked away, new games start).
// Reports moves per second of wall time and of the process's CPU time (all threads: the wall
// figure also holds the waits for the records' disk writes and, on a shared machine, for a
// core), and the process's peak resident set (VmHWM) at the end.
// A file of its own, so the peak belongs to this session alone.
#include <chrono>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "SimBot.h"

namespace {

using Brackle::Quillory::Main::SimServer;
using Clock = std::chrono::steady_clock;

constexpr int MOVES = 1000;

// The peak resident set of this process in KiB, from /proc/self/status; 0 when unreadable.
double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double PeakRssKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6));
    return 0;
}

void BM_SimThousandMoves(benchmark::State& st) {
    SimBench::Silence();
    double games = 0, seconds = 0, cpuSeconds = 0;
    for (auto _ : st) {
        const std::string dir = SimBench::FreshDir("moves");
        auto sim = std::make_unique<SimServer>(SimBench::Options(dir));
        SimBench::Bot bot(*sim);
        if (!bot.StartGame()) {
            st.SkipWithError("the game scene did not start");
            break;
        }
        const Clock::time_point start = Clock::now();
        const double cpuStart = ProcessCpuSeconds();
        for (int moves = 0, stuck = 0; moves < MOVES;) {
            if (bot.Move()) {
                ++moves;
                stuck = 0;
            } else if (++stuck > 2 || !bot.CloseGameOver()) {
                st.SkipWithError("the game neither took a move nor closed its popups");
                break;
            }
        }
        const double spent = std::chrono::duration<double>(Clock::now() - start).count();
        cpuSeconds += ProcessCpuSeconds() - cpuStart;
        st.SetIterationTime(spent);
        seconds += spent;
        games += bot.State().at("profile").at("matchCount").get<double>();
        SimBench::Close(sim);
    }
    st.counters["moves_per_s"] = static_cast<double>(MOVES) * static_cast<double>(st.iterations()) / seconds;
    st.counters["moves_per_cpu_s"] = static_cast<double>(MOVES) * static_cast<double>(st.iterations()) / cpuSeconds;
    st.counters["games"] = games / static_cast<double>(st.iterations());
    st.counters["peak_rss_MiB"] = PeakRssKiB() / 1024.0;
}
BENCHMARK(BM_SimThousandMoves)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
