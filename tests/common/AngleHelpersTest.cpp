/*
 * Checks the conversions between UI directions and angles, where up is zero. AngleFromDirUI counts
 * counter-clockwise as positive, while DirFromAngle_V2 and RotateVector2DUI turn clockwise.
 */
#include <gtest/gtest.h>

#include "common/Helper.h"
#include "platform/engine/MathTypes.h"

using Brackle::Engine::Vector2;
using Brackle::Quillory::Main::Helper;

namespace {

// Fits vector parts of size one. Angles get 1e-4 instead, since neighbouring floats near 180
// already lie about 1.5e-5 apart.
constexpr float EPS = 1e-5f;

TEST(Helper, AngleFromDirUI) {
    const struct {
        Vector2 dir;
        float degrees;
    } cases[] = {
        {{0, 1}, 0.0f},
        {{1, 0}, -90.0f},
        {{-1, 0}, 90.0f},
        {{0, -1}, -180.0f},
        {{1, 1}, -45.0f},
    };
    // Straight down comes out as -180, not 180, and the (1, 1) row shows that the direction need
    // not have length one.
    for (auto& c : cases) EXPECT_NEAR(Helper::AngleFromDirUI(c.dir), c.degrees, 1e-4f) << c.dir.x << "," << c.dir.y;
}

TEST(Helper, RotationsTurnClockwiseFromUp) {
    const struct {
        float degrees;
        Vector2 dir;
    } cases[] = {
        {0, {0, 1}},
        {90, {1, 0}},
        {180, {0, -1}},
        {-90, {-1, 0}},
    };
    for (auto& c : cases) {
        Vector2 fromUp = Helper::DirFromAngle_V2(c.degrees);
        EXPECT_NEAR(fromUp.x, c.dir.x, EPS) << c.degrees;
        EXPECT_NEAR(fromUp.y, c.dir.y, EPS) << c.degrees;
        Vector2 turned = Helper::RotateVector2DUI({0, 1}, c.degrees);
        EXPECT_NEAR(turned.x, c.dir.x, EPS) << c.degrees;
        EXPECT_NEAR(turned.y, c.dir.y, EPS) << c.degrees;
    }
    // The two agree with AngleFromDirUI up to its sign convention (counter-clockwise positive).
    EXPECT_NEAR(Helper::AngleFromDirUI(Helper::DirFromAngle_V2(30)), -30.0f, 1e-4f);
    Vector2 v = Helper::RotateVector2DUI({2, 0}, 90);  // keeps the length
    EXPECT_NEAR(v.x, 0, EPS);
    EXPECT_NEAR(v.y, -2, EPS);
}

}  // namespace
