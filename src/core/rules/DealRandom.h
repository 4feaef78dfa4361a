#pragma once
// The random source a match deals its pieces from: a generator of its own, so the trays of a
// seed do not depend on what else (effects, particles) drew numbers in between. Its whole state
// is one 64-bit word (a recording starts a game from it and a saved game carries it on), and
// both the generator (SplitMix64) and the mapping of a draw onto a range are fixed arithmetic,
// so a seed deals the same trays on every platform and standard library (the standard
// distributions are not specified bit for bit).
#include <cstdint>
#include <limits>

namespace Brackle::Quillory::Main {

class DealRandom {
public:
    using result_type = std::uint64_t;
    DealRandom() = default;
    explicit DealRandom(std::uint64_t seed) : state(seed) {}
    void seed(std::uint64_t s) { state = s; }
    std::uint64_t State() const { return state; }
    void SetState(std::uint64_t s) { state = s; }

    std::uint64_t operator()() {
        state += 0x9E3779B97F4A7C15ULL;
        std::uint64_t z = state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    static constexpr std::uint64_t min() { return 0; }
    static constexpr std::uint64_t max() { return std::numeric_limits<std::uint64_t>::max(); }
    friend bool operator==(const DealRandom&, const DealRandom&) = default;

private:
    std::uint64_t state = 0;
};

// Half-open [minInclusive, maxExclusive); minInclusive when the range is empty. Every value is
// equally likely (the short last block of the 64-bit range is drawn again).
inline int DrawRange(DealRandom& random, int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const std::uint64_t n = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    const std::uint64_t limit = (0 - n) % n;
    std::uint64_t r = random();
    while (r < limit) r = random();
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(r % n));
}

// The deal source of the process-wide overloads (tools and tests that deal without a match),
// seeded once from the process-wide random source.
DealRandom& SharedDealRandom();

}  // namespace Brackle::Quillory::Main
