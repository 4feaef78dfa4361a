// The statistics a balancing verdict rests on, against figures worked out by hand or by a
// reference statistics package.
#include <gtest/gtest.h>

#include <vector>

#include "lab/Stats.h"

namespace Brackle::Quillory::Lab {
namespace {

// The position is q times (n - 1), counted from 0: for q = 0.1 and four values it is 0.3, which
// lies between 1 and 2 and gives 1.3. A single value answers for every q, and an empty sample
// gives 0.
TEST(LabStats, QuantilesInterpolateBetweenRanks) {
    const std::vector<double> v{1, 2, 3, 4};
    EXPECT_DOUBLE_EQ(QuantileSorted(v, 0), 1);
    EXPECT_DOUBLE_EQ(QuantileSorted(v, 0.5), 2.5);
    EXPECT_DOUBLE_EQ(QuantileSorted(v, 0.1), 1.3);
    EXPECT_DOUBLE_EQ(QuantileSorted(v, 1), 4);
    EXPECT_DOUBLE_EQ(QuantileSorted(std::vector<double>{7}, 0.9), 7);
    EXPECT_DOUBLE_EQ(QuantileSorted(std::vector<double>{}, 0.5), 0);
}

TEST(LabStats, BootstrapIntervalsHoldTheEstimateAndRepeatForASeed) {
    std::vector<double> v;
    // 37 and 101 share no factor, so the values run evenly over 0 to 100, each four or five times.
    for (int i = 0; i < 500; ++i) v.push_back((i * 37) % 101);
    // The second argument seeds the resampling, so equal seeds must give exactly equal bounds.
    const Spread a = Describe(v, 42), b = Describe(v, 42);
    EXPECT_EQ(a.n, 500u);
    EXPECT_LE(a.medianCi.lo, a.median);
    EXPECT_GE(a.medianCi.hi, a.median);
    EXPECT_LT(a.medianCi.hi - a.medianCi.lo, 30);
    EXPECT_LE(a.p10Ci.lo, a.p10);
    EXPECT_GE(a.p90Ci.hi, a.p90);
    EXPECT_EQ(a.medianCi.lo, b.medianCi.lo);
    EXPECT_EQ(a.p90Ci.hi, b.p90Ci.hi);
}

TEST(LabStats, MannWhitneyMatchesTheReferenceAndTies) {
    // Reference: U = 9, two-sided asymptotic p with continuity correction 0.0808556.
    const RankTest t = MannWhitney(std::vector<double>{1, 2, 3}, std::vector<double>{4, 5, 6});
    // U counts the pairs in which the second sample is larger, here all 3 x 3 of them, and z is
    // positive for the same reason.
    EXPECT_DOUBLE_EQ(t.u, 9);
    EXPECT_NEAR(t.p, 0.0808556, 1e-6);
    EXPECT_GT(t.z, 0);
    // Ties share their mean rank: a = {1, 2, 2}, b = {2, 3} rank b at 3 and 5, U(b) = 5; the
    // tie-corrected variance is 2.4, so z = 1.5 / sqrt(2.4) and p = 0.3329216.
    const RankTest tied = MannWhitney(std::vector<double>{1, 2, 2}, std::vector<double>{2, 3});
    EXPECT_DOUBLE_EQ(tied.u, 5);
    EXPECT_NEAR(tied.p, 0.3329216, 1e-6);
    // The same sample twice, or all values equal, tells nothing apart.
    const std::vector<double> same{3, 1, 4, 1, 5, 9, 2, 6};
    EXPECT_DOUBLE_EQ(MannWhitney(same, same).p, 1);
    // With every value tied the variance is 0, so p has to be set to 1 without dividing by it; an
    // empty sample likewise has nothing to compare.
    EXPECT_DOUBLE_EQ(MannWhitney(std::vector<double>(5, 2), std::vector<double>(4, 2)).p, 1);
    EXPECT_DOUBLE_EQ(MannWhitney(std::vector<double>{}, same).p, 1);
}

TEST(LabStats, MeanChangeIsRelativeUnlessTheBaselineIsZero) {
    // Constant samples have the same mean in every resample, so the interval shrinks to the
    // estimate: (11 - 10) / 10 = 10 %.
    const Change up = MeanChange(std::vector<double>(50, 10), std::vector<double>(50, 11), 1);
    EXPECT_TRUE(up.relative);
    EXPECT_NEAR(up.change, 10, 1e-9);
    EXPECT_NEAR(up.ci.lo, 10, 1e-9);
    EXPECT_NEAR(up.ci.hi, 10, 1e-9);
    // No percentage of a zero mean exists, so the change is the plain difference of means, 0.5 -
    // 0.
    const Change fromZero = MeanChange(std::vector<double>(10, 0), std::vector<double>{0, 1, 0, 1}, 1);
    EXPECT_FALSE(fromZero.relative);
    EXPECT_DOUBLE_EQ(fromZero.change, 0.5);
    EXPECT_LE(fromZero.ci.lo, 0.5);
    EXPECT_GE(fromZero.ci.hi, 0.5);
}

TEST(LabStats, VerdictLines) {
    // The phrase after the variant's name, then the words for a rise and for a fall.
    const MeasureWords length{"'s games are", "longer", "shorter"};
    const MeasureWords score{" scores", "higher", "lower"};
    const MeasureWords ads{" shows", "more forced ads per game", "fewer forced ads per game"};
    // A fall is told by its word, not by a sign: -8 with bounds -10 and -6 reads as 8 % lower, 6
    // to 10 %, with the bounds swapped. An absolute change keeps two decimals and has no percent
    // sign.
    struct Case {
        const MeasureWords* words;
        Change change;
        double p;
        const char* expected;
    } cases[] = {
        {&length, {true, 12.2, {9.1, 15.4}}, 1e-5, "B's games are 12 % longer (95 % CI 9\u201315 %), p < 0.001"},
        {&score, {true, -8, {-10, -6}}, 0.002, "B scores 8 % lower (95 % CI 6\u201310 %), p = 0.002"},
        {&ads, {false, 0.4, {0.3, 0.5}}, 1e-9, "B shows 0.40 more forced ads per game (95 % CI 0.30\u20130.50), p < 0.001"},
        {&length, {true, 1, {-2, 4}}, 0.3, "no difference (p = 0.300)"},
        {&length, {true, 0, {0, 0}}, 1, "no difference (p = 1.000)"},
    };
    for (const Case& c : cases) {
        RankTest t;
        t.p = c.p;
        EXPECT_EQ(Verdict("B", *c.words, c.change, t), c.expected);
    }
}

}  // namespace
}  // namespace Brackle::Quillory::Lab
