/*
 * Turns samples of doubles into summaries, comparisons and one sentence about them. Describe
 * summarises a single sample, while MannWhitney and MeanChange each compare two. Verdict joins
 * those two results: the rank test decides whether a difference is stated at all, and the mean
 * change gives its size and direction. The bootstrap loops draw from a generator seeded by the
 * caller, so the number and order of draws are part of the result.
 */
#include "lab/Stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

#include "lab/Random.h"

namespace Brackle::Quillory::Lab {

double QuantileSorted(std::span<const double> sorted, double q) {
    if (sorted.empty()) return 0;
    // The position is measured over the n - 1 gaps: for 1, 2, 3, 4 and q = 0.1, h is 0.3 and the
    // result 1.3.
    const double h = (static_cast<double>(sorted.size()) - 1) * std::clamp(q, 0.0, 1.0);
    const auto lo = static_cast<std::size_t>(std::floor(h));
    // At q = 1 lo is already the last index, so hi is held there and the interpolation adds 0.
    const std::size_t hi = std::min(lo + 1, sorted.size() - 1);
    return sorted[lo] + (h - static_cast<double>(lo)) * (sorted[hi] - sorted[lo]);
}

namespace {

constexpr double CI_LOW = 0.025;
constexpr double CI_HIGH = 0.975;

double Mean(std::span<const double> v) {
    return v.empty() ? 0 : std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
}

// Sorts the caller's list in place, because QuantileSorted needs it in order.
Interval PercentileInterval(std::vector<double>& estimates) {
    std::sort(estimates.begin(), estimates.end());
    return {QuantileSorted(estimates, CI_LOW), QuantileSorted(estimates, CI_HIGH)};
}

}  // namespace

Spread Describe(std::span<const double> values, std::uint64_t seed, int resamples) {
    Spread s;
    s.n = values.size();
    if (values.empty()) return s;
    std::vector<double> sorted(values.begin(), values.end());
    std::sort(sorted.begin(), sorted.end());
    s.mean = Mean(sorted);
    s.p10 = QuantileSorted(sorted, 0.1);
    s.median = QuantileSorted(sorted, 0.5);
    s.p90 = QuantileSorted(sorted, 0.9);
    // Resampling a sorted sample by rank draws is the same as resampling the values, and the
    // resample's quantiles come from a counting sort of the drawn ranks.
    const std::size_t n = sorted.size();
    std::vector<std::uint32_t> counts(n);
    std::vector<double> q10, q50, q90, resample(n);
    q10.reserve(resamples), q50.reserve(resamples), q90.reserve(resamples);
    LabRandom rng(seed);
    for (int b = 0; b < resamples; ++b) {
        std::fill(counts.begin(), counts.end(), 0u);
        for (std::size_t i = 0; i < n; ++i) ++counts[rng.Next() % n];
        std::size_t k = 0;
        // Writes each value as often as its rank was drawn, so resample comes out sorted: counts
        // 2, 0, 1 over 5, 7, 9 give 5, 5, 9.
        for (std::size_t i = 0; i < n; ++i)
            for (std::uint32_t c = 0; c < counts[i]; ++c) resample[k++] = sorted[i];
        q10.push_back(QuantileSorted(resample, 0.1));
        q50.push_back(QuantileSorted(resample, 0.5));
        q90.push_back(QuantileSorted(resample, 0.9));
    }
    s.p10Ci = PercentileInterval(q10);
    s.medianCi = PercentileInterval(q50);
    s.p90Ci = PercentileInterval(q90);
    return s;
}

// Pools both samples, ranks them and turns b's rank sum into U. For a = {1, 2} and b = {2, 3} the
// ranks are 1, 2.5, 2.5, 4, so rankSumB is 6.5 and u is 6.5 - 3 = 3.5. A u above n1 * n2 / 2, here
// 2, means b tends to be larger.
RankTest MannWhitney(std::span<const double> a, std::span<const double> b) {
    RankTest t;
    const double n1 = static_cast<double>(a.size()), n2 = static_cast<double>(b.size());
    if (a.empty() || b.empty()) return t;
    struct Item {
        double v;
        bool fromB;
    };
    std::vector<Item> all;
    all.reserve(a.size() + b.size());
    for (double v : a) all.push_back({v, false});
    for (double v : b) all.push_back({v, true});
    std::sort(all.begin(), all.end(), [](const Item& x, const Item& y) { return x.v < y.v; });
    double rankSumB = 0, tieTerm = 0;
    for (std::size_t i = 0; i < all.size();) {
        std::size_t j = i;
        while (j < all.size() && all[j].v == all[i].v) ++j;
        const double rank = (static_cast<double>(i + 1) + static_cast<double>(j)) / 2;  // mean of ranks i+1..j
        for (std::size_t k = i; k < j; ++k)
            if (all[k].fromB) rankSumB += rank;
        const double tied = static_cast<double>(j - i);
        // A run of t equal values adds t^3 - t, which is 0 for a value on its own; the sum lowers
        // the variance below.
        tieTerm += tied * tied * tied - tied;
        i = j;
    }
    const double n = n1 + n2;
    t.u = rankSumB - n2 * (n2 + 1) / 2;
    const double mean = n1 * n2 / 2;
    const double variance = n1 * n2 / 12 * ((n + 1) - tieTerm / (n * (n - 1)));
    if (variance <= 0) return t;  // every value tied: nothing tells the samples apart
    const double diff = t.u - mean;
    // The continuity correction stops at 0, so a u within 0.5 of its mean gives z = 0 and p = 1.
    const double corrected = std::max(0.0, std::abs(diff) - 0.5);
    t.z = std::copysign(corrected / std::sqrt(variance), diff);
    t.p = std::erfc(std::abs(t.z) / std::sqrt(2.0));
    return t;
}

Change MeanChange(std::span<const double> a, std::span<const double> b, std::uint64_t seed, int resamples) {
    Change c;
    const double ma = Mean(a), mb = Mean(b);
    // Percent or absolute is settled once from the full sample a, so the resampled changes share
    // the unit of the main one.
    c.relative = ma != 0;
    // Dividing by the absolute value keeps the sign as the direction: from -10 to -5 is +50 %.
    auto change = [&](double x, double y) { return c.relative ? (y - x) / std::abs(x) * 100 : y - x; };
    c.change = change(ma, mb);
    if (a.empty() || b.empty()) return c;
    LabRandom rng(seed);
    auto resampledMean = [&](std::span<const double> v) {
        double sum = 0;
        for (std::size_t i = 0; i < v.size(); ++i) sum += v[rng.Next() % v.size()];
        return sum / static_cast<double>(v.size());
    };
    std::vector<double> estimates;
    estimates.reserve(resamples);
    for (int r = 0; r < resamples; ++r) {
        // Separate statements fix the draw order, a before b; as arguments of one call their order
        // would be unspecified.
        const double ra = resampledMean(a);
        const double rb = resampledMean(b);
        // A resample of a can average 0 although a itself does not; the main change then stands in
        // for a division by zero.
        estimates.push_back(c.relative && ra == 0 ? c.change : change(ra, rb));
    }
    c.ci = PercentileInterval(estimates);
    return c;
}

std::string FormatP(double p) {
    if (p < 0.001) return "p < 0.001";
    char buf[32];
    std::snprintf(buf, sizeof buf, "p = %.3f", p);
    return buf;
}

namespace {

std::string Number(double v, bool relative) {
    char buf[32];
    if (relative) std::snprintf(buf, sizeof buf, "%.0f", v);
    else std::snprintf(buf, sizeof buf, "%.2f", v);
    std::string s = buf;
    // A small negative value can round to "-0" or "-0.00", so the sign is dropped.
    return s == "-0" || s == "-0.00" ? s.substr(1) : s;
}

}  // namespace

std::string Verdict(const std::string& nameB, const MeasureWords& words, const Change& change, const RankTest& test) {
    // The negated comparison also sends a NaN p to "no difference".
    if (!(test.p < SIGNIFICANCE)) return "no difference (" + FormatP(test.p) + ")";
    const bool up = change.change >= 0;
    const double sign = up ? 1 : -1;
    // For a drop the bounds are swapped as well as negated: a change of -8 with the interval -12
    // to -4 reads as 8 less, 4 to 12.
    const double lo = sign * (up ? change.ci.lo : change.ci.hi);
    const double hi = sign * (up ? change.ci.hi : change.ci.lo);
    const std::string unit = change.relative ? " %" : "";
    std::string line = nameB + words.subject + " " + Number(sign * change.change, change.relative) + unit + " " +
                       (up ? words.more : words.less);
    line += " (95 % CI " + Number(lo, change.relative) + "\u2013" + Number(hi, change.relative) + unit + "), " +
            FormatP(test.p);
    return line;
}

}  // namespace Brackle::Quillory::Lab
