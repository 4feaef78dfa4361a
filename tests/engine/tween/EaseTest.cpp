// Easing curves against Penner's closed forms, and authored curves.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "platform/engine/tween/AnimationCurve.h"
#include "platform/engine/tween/Ease.h"

namespace Brackle::Engine {
namespace {

// The expected values are doubles, so rounding in the table adds next to nothing to the tolerance
// of the float comparison.
struct EaseCase {
    Ease ease;
    std::array<double, 5> expected;  // at t = 0, 0.25, 0.5, 0.75, 1
};

// Values worked out from the textbook forms (out = 1 - in(1 - t), in-out from the halves,
// elastic with period 0.3 / 0.45 and amplitude 1, back overshoot 1.70158 and 1.70158 * 1.525).
const EaseCase EASE_CASES[] = {
    {Ease::Linear, {0.0, 0.25, 0.5, 0.75, 1.0}},
    {Ease::InSine, {0.0, 0.0761204675, 0.292893219, 0.617316568, 1.0}},
    {Ease::OutSine, {0.0, 0.382683432, 0.707106781, 0.923879533, 1.0}},
    {Ease::InOutSine, {0.0, 0.146446609, 0.5, 0.853553391, 1.0}},
    {Ease::InQuad, {0.0, 0.0625, 0.25, 0.5625, 1.0}},
    {Ease::OutQuad, {0.0, 0.4375, 0.75, 0.9375, 1.0}},
    {Ease::InOutQuad, {0.0, 0.125, 0.5, 0.875, 1.0}},
    {Ease::InCubic, {0.0, 0.015625, 0.125, 0.421875, 1.0}},
    {Ease::OutCubic, {0.0, 0.578125, 0.875, 0.984375, 1.0}},
    {Ease::InOutCubic, {0.0, 0.0625, 0.5, 0.9375, 1.0}},
    {Ease::InQuart, {0.0, 0.00390625, 0.0625, 0.31640625, 1.0}},
    {Ease::OutQuart, {0.0, 0.68359375, 0.9375, 0.99609375, 1.0}},
    {Ease::InOutQuart, {0.0, 0.03125, 0.5, 0.96875, 1.0}},
    {Ease::InQuint, {0.0, 0.0009765625, 0.03125, 0.237304688, 1.0}},
    {Ease::OutQuint, {0.0, 0.762695312, 0.96875, 0.999023438, 1.0}},
    {Ease::InOutQuint, {0.0, 0.015625, 0.5, 0.984375, 1.0}},
    {Ease::InExpo, {0.0, 0.0055242717, 0.03125, 0.176776695, 1.0}},
    {Ease::OutExpo, {0.0, 0.823223305, 0.96875, 0.994475728, 1.0}},
    {Ease::InOutExpo, {0.0, 0.015625, 0.5, 0.984375, 1.0}},
    {Ease::InCirc, {0.0, 0.0317541634, 0.133974596, 0.338562172, 1.0}},
    {Ease::OutCirc, {0.0, 0.661437828, 0.866025404, 0.968245837, 1.0}},
    {Ease::InOutCirc, {0.0, 0.0669872981, 0.5, 0.933012702, 1.0}},
    {Ease::InElastic, {0.0, -0.0055242717, -0.015625, 0.0883883476, 1.0}},
    {Ease::OutElastic, {0.0, 0.911611652, 1.015625, 1.00552427, 1.0}},
    {Ease::InOutElastic, {0.0, 0.0119694444, 0.5, 0.988030556, 1.0}},
    {Ease::InBack, {0.0, -0.0641365625, -0.0876975, 0.182590312, 1.0}},
    {Ease::OutBack, {0.0, 0.817409688, 1.0876975, 1.06413656, 1.0}},
    {Ease::InOutBack, {0.0, -0.0996818437, 0.5, 1.09968184, 1.0}},
    {Ease::InBounce, {0.0, 0.02734375, 0.234375, 0.52734375, 1.0}},
    {Ease::OutBounce, {0.0, 0.47265625, 0.765625, 0.97265625, 1.0}},
    {Ease::InOutBounce, {0.0, 0.1171875, 0.5, 0.8828125, 1.0}},};

// The sample times are exact in binary, so the difference measured is that of the curve. Example
// for quadratic easing at 0.25: out is 1 - 0.75 * 0.75 = 0.4375, and in-out is half of in at 0.5,
// which is 0.25 / 2 = 0.125.
TEST(Ease, MatchesClosedFormsAtSamplePoints) {
    const std::array<float, 5> ts = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    for (const EaseCase& c : EASE_CASES)
        for (std::size_t i = 0; i < ts.size(); ++i)
            EXPECT_NEAR(Evaluate(c.ease, ts[i]), c.expected[i], 2e-6) << EaseName(c.ease) << " at t=" << ts[i];
}

// Turns each curve into its name and back, so the name table and the parser must agree.
TEST(Ease, EveryNamedCurveIsCoveredAndParses) {
    std::size_t n = 0;
    for (const EaseCase& c : EASE_CASES) {
        Ease parsed = Ease::Linear;
        ASSERT_TRUE(TryParseEase(EaseName(c.ease), parsed)) << EaseName(c.ease);
        EXPECT_EQ(parsed, c.ease);
        ++n;
    }
    // The table has 31 rows: linear plus ten families of three. The count matches the enum only
    // while its values run from 0 and InOutBounce is the last, so a curve added after it needs
    // this line changed too.
    EXPECT_EQ(n, static_cast<std::size_t>(Ease::InOutBounce) + 1);
    Ease unused = Ease::Linear;
    EXPECT_FALSE(TryParseEase("OutWobble", unused));
}

// The ends must be exact, even for the elastic and back curves that overshoot in between, so that
// a finished tween lands on its target. NaN counts as the start; it fails every ordered
// comparison, so a plain range check would let it through.
TEST(Ease, ClampsTimeOutsideTheUnitRange) {
    for (const EaseCase& c : EASE_CASES) {
        EXPECT_EQ(Evaluate(c.ease, -0.5f), 0.0f) << EaseName(c.ease);
        EXPECT_EQ(Evaluate(c.ease, 2.0f), 1.0f) << EaseName(c.ease);
        EXPECT_EQ(Evaluate(c.ease, std::numeric_limits<float>::quiet_NaN()), 0.0f) << EaseName(c.ease);
    }
}

// A key is time, value, in slope, out slope. Within a segment, s runs from 0 to 1 and slopes are
// multiplied by the segment's length: over a span of 2, slopes 1 and -1 give 0.125 * 2 + 0.125 * 2
// = 0.5 at the middle.
TEST(AnimationCurve, EvaluatesHermiteSegmentsAndClampsOutside) {
    struct Case {
        const char* name;
        AnimationCurve curve;
        float time;
        float expected;
    };
    // As an out slope it marks a stepped segment, which keeps the left key's value until the next
    // key: 1 at time 0.9, not something close to 2.
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"empty", AnimationCurve{}, 0.5f, 0.0f},
        {"single key", AnimationCurve{{0.3f, 7.0f, 0.0f, 0.0f}}, 5.0f, 7.0f},
        {"flat tangents, quarter", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
        {"flat tangents, half", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
        {"linear tangents", AnimationCurve::Linear(0, 0, 2, 4), 0.5f, 1.0f},
        // Out slope 2, in slope -2 on a unit segment: h10*2 + h11*(-2) at s=0.5 = 0.5.
        {"bump", AnimationCurve{{0, 0, 0, 2}, {1, 0, -2, 0}}, 0.5f, 0.5f},
        {"span scales tangents", AnimationCurve{{0, 0, 0, 1}, {2, 0, -1, 0}}, 1.0f, 0.5f},
        {"before first key", AnimationCurve::Linear(1, 3, 2, 5), 0.0f, 3.0f},
        {"after last key", AnimationCurve::Linear(1, 3, 2, 5), 9.0f, 5.0f},
        {"stepped segment holds", AnimationCurve{{0, 1, 0, inf}, {1, 2, 0, 0}}, 0.9f, 1.0f},
        {"keys given out of order", AnimationCurve{{1, 1, 1, 1}, {0, 0, 1, 1}}, 0.25f, 0.25f},
        {"second segment", AnimationCurve{{0, 0, 1, 1}, {1, 1, 1, 1}, {2, 3, 2, 2}}, 1.5f, 1.875f},
    };
    // Flat tangents at 0.25 give 3 * 0.0625 - 2 * 0.015625 = 0.15625. The second segment at its
    // middle gives 0.5 * 1 + 0.125 * 1 + 0.5 * 3 - 0.125 * 2 = 1.875, which shows that the right
    // pair of keys was chosen.
    for (const Case& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-6f) << c.name;
}

// The argument is a share of the curve's own time span: 0.5 maps to time 1 + 0.5 * (3 - 1) = 2,
// halfway from 10 to 20. A share above 1 is held at the last key.
TEST(AnimationCurve, NormalisedEvaluationSpansFirstToLastKey) {
    const AnimationCurve curve = AnimationCurve::Linear(1.0f, 10.0f, 3.0f, 20.0f);
    EXPECT_FLOAT_EQ(curve.EvaluateNormalised(0.0f), 10.0f);
    EXPECT_FLOAT_EQ(curve.EvaluateNormalised(0.5f), 15.0f);
    EXPECT_FLOAT_EQ(curve.EvaluateNormalised(1.0f), 20.0f);
    EXPECT_FLOAT_EQ(curve.EvaluateNormalised(4.0f), 20.0f);
}

}  // namespace
}  // namespace Brackle::Engine
