#pragma once
// The lab's own random numbers: small, fast and the same on every machine and compiler, so a
// run is the same wherever and however it is split (the standard distributions are not).
#include <cstdint>

#include "core/rules/DealRandom.h"

namespace Brackle::Quillory::Lab {

// The deal's generator (fixed arithmetic), with the draws the bots and the reports need; it
// seeds streams and draws alike.
class LabRandom {
public:
    explicit LabRandom(std::uint64_t seed) : source(seed) {}
    std::uint64_t Next() { return source(); }
    // Uniform in [0, n); 0 for n <= 0. The slight bias of the modulo is far below what a
    // balancing run can see.
    int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
    // Uniform in [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    bool Chance(double rate) { return rate > 0 && Unit() < rate; }

private:
    Main::DealRandom source;
};

// A stream of its own for each purpose of one game, so adding draws to one leaves the others.
inline std::uint64_t StreamSeed(std::uint64_t gameSeed, std::uint64_t purpose) {
    LabRandom r(gameSeed * 0x9E3779B97F4A7C15ull ^ (purpose + 0x632BE59BD9B4E019ull));
    return r.Next();
}

}  // namespace Brackle::Quillory::Lab
