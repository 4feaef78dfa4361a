#pragma once
// The statistics a balancing run is read with: quantiles with bootstrap confidence intervals,
// the Mann-Whitney rank test, and a one-line verdict comparing two variants on one measure.
// Everything is deterministic for a given seed, so a report is the same however it was made.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Brackle::Quillory::Lab {

struct Interval {
    double lo = 0;
    double hi = 0;
};

// Quantile q in [0, 1] of sorted values, interpolated between the two nearest ranks (the
// usual "type 7" definition). 0 for no values.
double QuantileSorted(std::span<const double> sorted, double q);

struct Spread {
    std::size_t n = 0;
    double mean = 0;
    double p10 = 0, median = 0, p90 = 0;
    Interval p10Ci, medianCi, p90Ci;  // 95 % percentile bootstrap
};

inline constexpr int BOOTSTRAP_RESAMPLES = 1000;

Spread Describe(std::span<const double> values, std::uint64_t seed, int resamples = BOOTSTRAP_RESAMPLES);

struct RankTest {
    double u = 0;  // U of the second sample
    double z = 0;
    double p = 1;  // two-sided, normal approximation with tie and continuity corrections
};

RankTest MannWhitney(std::span<const double> a, std::span<const double> b);

// B against A on the mean: the change in percent of A's mean, with a 95 % bootstrap interval.
// When A's mean is 0 a percentage means nothing; then the change is absolute ("B shows 0.40 more
// forced ads per game").
struct Change {
    bool relative = true;
    double change = 0;
    Interval ci;
};

Change MeanChange(std::span<const double> a, std::span<const double> b, std::uint64_t seed,
                  int resamples = BOOTSTRAP_RESAMPLES);

// How a measure reads in a sentence: "B's games are 12 % longer", "B scores 8 % lower",
// "B shows 20 % more forced ads per game".
struct MeasureWords {
    std::string subject;  // "'s games are", " scores", " shows"
    std::string more;     // "longer", "higher", "more forced ads per game"
    std::string less;     // "shorter", "lower", "fewer forced ads per game"
};

// At or above this p the verdict is "no difference".
inline constexpr double SIGNIFICANCE = 0.05;

std::string FormatP(double p);
// "B's games are 12 % longer (95 % CI 9–15 %), p < 0.001", or "no difference (p = 0.41)".
std::string Verdict(const std::string& nameB, const MeasureWords& words, const Change& change, const RankTest& test);

}  // namespace Brackle::Quillory::Lab
