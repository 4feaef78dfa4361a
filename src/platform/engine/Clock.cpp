#include "platform/engine/Clock.h"

#include <chrono>

namespace Brackle::Engine {

std::int64_t SystemWallClock::NowUnixSeconds() const {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

namespace {
SystemWallClock systemClock;
const IWallClock* current = nullptr;
std::mt19937_64& Gen() {
    static std::mt19937_64 gen{std::random_device{}()};
    return gen;
}
}  // namespace

namespace WallClock {
const IWallClock& Get() { return current ? *current : systemClock; }
void Set(const IWallClock* clock) { current = clock; }
}  // namespace WallClock

namespace Random {
void Seed(std::uint64_t seed) { Gen().seed(seed); }
void Reseed() { Gen().seed(std::random_device{}()); }
int Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(Gen());
}
float Value() {
    std::uniform_real_distribution<float> d(0.0f, 1.0f);
    float v = d(Gen());
    return v >= 1.0f ? 0.0f : v;
}
std::mt19937_64& Generator() { return Gen(); }

namespace Portable {
namespace {
std::uint64_t state = 0;
}
void Seed(std::uint64_t seed) { state = seed; }
std::uint64_t State() { return state; }
void SetState(std::uint64_t s) { state = s; }
std::uint64_t Next(std::uint64_t& s) {
    // SplitMix64: one word of state, fixed arithmetic.
    s += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = s;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}
int Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const std::uint64_t n = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Rejection of the short last block keeps every value equally likely.
    const std::uint64_t limit = (0 - n) % n;
    std::uint64_t r = Next(state);
    while (r < limit) r = Next(state);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(r % n));
}
}  // namespace Portable
}  // namespace Random

}  // namespace Brackle::Engine
