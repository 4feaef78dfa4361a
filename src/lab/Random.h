#pragma once
// The lab's own random numbers: small, fast and the same on every machine and compiler, so a
// run is the same wherever and however it is split (the standard distributions are not).
#include <cstdint>

namespace Brackle::Quillory::Lab {

// SplitMix64: seeds streams and draws alike.
class LabRandom {
public:
    explicit LabRandom(std::uint64_t seed) : state(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, n); 0 for n <= 0. The slight bias of the modulo is far below what a
    // balancing run can see.
    int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
    // Uniform in [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    bool Chance(double rate) { return rate > 0 && Unit() < rate; }

private:
    std::uint64_t state;
};

// A stream of its own for each purpose of one game, so adding draws to one leaves the others.
inline std::uint64_t StreamSeed(std::uint64_t gameSeed, std::uint64_t purpose) {
    LabRandom r(gameSeed * 0x9E3779B97F4A7C15ull ^ (purpose + 0x632BE59BD9B4E019ull));
    return r.Next();
}

}  // namespace Brackle::Quillory::Lab
