#pragma once
// The wall clock (Unix seconds, UTC) and the platform's random source, behind interfaces so
// tests and the simulator can set the date and seed the draws.
#include <cstdint>
#include <optional>
#include <random>

namespace Brackle::Engine {

class IWallClock {
public:
    virtual ~IWallClock() = default;
    virtual std::int64_t NowUnixSeconds() const = 0;
    // The same time to the millisecond, where the clock has it.
    virtual std::int64_t NowUnixMillis() const { return NowUnixSeconds() * 1000; }
};

class SystemWallClock final : public IWallClock {
public:
    std::int64_t NowUnixSeconds() const override;
    std::int64_t NowUnixMillis() const override;
};

// A clock tests move by hand.
class ManualWallClock final : public IWallClock {
public:
    explicit ManualWallClock(std::int64_t start = 0) : now(start) {}
    std::int64_t NowUnixSeconds() const override { return now; }
    void Set(std::int64_t t) { now = t; }
    void Advance(std::int64_t seconds) { now += seconds; }

private:
    std::int64_t now;
};

namespace WallClock {
const IWallClock& Get();
void Set(const IWallClock* clock);  // nullptr restores the system clock; not owned
}  // namespace WallClock

// Uniform integer draws from one process-wide generator. Unseeded (random device) unless a
// test or the simulator seeds it.
namespace Random {
void Seed(std::uint64_t seed);
void Reseed();  // back to a non-deterministic seed
// The seed last given to Seed (none after Reseed or without one): other random sources of a
// seeded run (the game's deal) start from it, so one seed repeats the whole run.
std::optional<std::uint64_t> GivenSeed();
// Half-open [minInclusive, maxExclusive); returns minInclusive when the range is empty.
int Range(int minInclusive, int maxExclusive);
// Closed [0, 1).
float Value();
std::mt19937_64& Generator();

}  // namespace Random

}  // namespace Brackle::Engine
