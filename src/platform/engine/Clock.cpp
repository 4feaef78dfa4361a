/*
 * Supplies the current time and random numbers from process-wide state: a replaceable clock
 * pointer that falls back to the system clock, and one 64-bit Mersenne Twister behind the draws.
 * Seeding also records the seed, and reseeding from the random device forgets it.
 */
#include "platform/engine/Clock.h"

#include <chrono>

namespace Brackle::Engine {

std::int64_t SystemWallClock::NowUnixSeconds() const {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t SystemWallClock::NowUnixMillis() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

namespace {
SystemWallClock systemClock;
const IWallClock* current = nullptr;
std::mt19937_64& Gen() {
    static std::mt19937_64 gen{std::random_device{}()};
    return gen;
}
std::optional<std::uint64_t> givenSeed;
}  // namespace

namespace WallClock {
const IWallClock& Get() { return current ? *current : systemClock; }
void Set(const IWallClock* clock) { current = clock; }
}  // namespace WallClock

namespace Random {
void Seed(std::uint64_t seed) {
    Gen().seed(seed);
    givenSeed = seed;
}
void Reseed() {
    Gen().seed(std::random_device{}());
    givenSeed.reset();
}
std::optional<std::uint64_t> GivenSeed() { return givenSeed; }
int Range(int minInclusive, int maxExclusive) {
    // An empty range never reaches the distribution: Range(3, 3) gives 3, while Range(0, 3) draws
    // from 0 to 2.
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(Gen());
}
float Value() {
    std::uniform_real_distribution<float> d(0.0f, 1.0f);
    float v = d(Gen());
    // Float rounding can let the distribution return its upper bound, so 1.0 becomes 0.0.
    return v >= 1.0f ? 0.0f : v;
}
std::mt19937_64& Generator() { return Gen(); }

}  // namespace Random

}  // namespace Brackle::Engine
