#pragma once
// The random source a match deals its pieces from: a generator of its own, so the trays of a
// seed do not depend on what else (effects, particles) drew numbers in between. Draws are the
// engine's draws (Brackle::Engine::Random::Range on the same generator type), so a deal made
// here and one made through the process-wide source from the same state agree.
#include <cstdint>
#include <random>

namespace Brackle::Quillory::Main {

using DealRandom = std::mt19937_64;

// Half-open [minInclusive, maxExclusive); minInclusive when the range is empty.
inline int DrawRange(DealRandom& random, int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(random);
}

}  // namespace Brackle::Quillory::Main
