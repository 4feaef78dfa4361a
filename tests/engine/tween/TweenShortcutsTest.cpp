// Shorthand tweens reach the right member and tag the object as their target.
#include <gtest/gtest.h>

#include "engine/tween/TweenTestSupport.h"
#include "platform/engine/tween/TweenShortcuts.h"

namespace Brackle::Engine {
namespace {

using namespace TweenShortcuts;

struct FakeTransform {
    Vector2 anchoredPosition{0, 0};
    Vector3 localScale{1, 1, 1};
    Vector3 localEulerAngles{0, 0, 0};
    Vector3 position{0, 0, 0};
    Vector3 LocalPosition() const { return position; }
    void SetLocalPosition(Vector3 p) { position = p; }
};
struct FakeImage {
    Color color{1, 1, 1, 1};
    float alpha = 1;  // computed elsewhere: a fade must not touch it
    float fillAmount = 0;
};
struct FakeGroup {
    float alpha = 1;
};

TEST(TweenShortcuts, AnimateTheirMembersAndKillByTarget) {
    TweenManager m;
    TweenTest::TweenClock clock(m);
    FakeTransform t;
    FakeImage img;
    FakeGroup group;
    DOLocalMoveY(m, t, 40.0f, 1.0f).SetEase(Ease::Linear);
    DOAnchorPos(m, t, Vector2{10, 20}, 1.0f).SetEase(Ease::Linear);
    DOScale(m, t, 2.0f, 1.0f).SetEase(Ease::Linear);
    DOLocalRotateZ(m, t, 90.0f, 1.0f).SetEase(Ease::Linear);
    // The image has both a colour and a separate alpha, so this fade must go to color.a; the group
    // further down has no colour, and there the same call drives alpha.
    DOFade(m, img, 0.0f, 1.0f).SetEase(Ease::Linear);
    DOFillAmount(m, img, 1.0f, 1.0f).SetEase(Ease::Linear);
    DOFade(m, group, 0.0f, 1.0f).SetEase(Ease::Linear);
    clock.Run(0.5f);
    EXPECT_NEAR(t.position.y, 20.0f, 1e-5f);
    EXPECT_NEAR(t.anchoredPosition.y, 10.0f, 1e-5f);
    EXPECT_NEAR(t.localScale.z, 1.5f, 1e-6f);
    EXPECT_NEAR(t.localEulerAngles.z, 45.0f, 1e-5f);
    EXPECT_NEAR(img.color.a, 0.5f, 1e-6f);
    EXPECT_EQ(img.alpha, 1.0f);
    EXPECT_NEAR(img.fillAmount, 0.5f, 1e-6f);
    EXPECT_NEAR(group.alpha, 0.5f, 1e-6f);
    // All four transform tweens are only half done here, so they still count. The group is left
    // out of both kills and goes on to 0.
    EXPECT_EQ(m.KillTarget(&t), 4);
    EXPECT_EQ(m.KillTarget(&img), 2);
    clock.Run(0.5f);
    EXPECT_NEAR(t.localScale.x, 1.5f, 1e-6f);
    EXPECT_EQ(group.alpha, 0.0f);
}

TEST(TweenShortcuts, PunchScaleComesBackToTheScaleItFound) {
    TweenManager m;
    TweenTest::TweenClock clock(m);
    FakeTransform t;
    t.localScale = {0.8f, 0.8f, 1.0f};
    DOPunchScale(m, t, Vector3{0.1f, 0.1f, 0.1f}, 0.3f, 10, 1.0f);
    clock.Run(0.1f);
    // Without this mid-punch check, a punch that did nothing would also pass the final comparison.
    EXPECT_NE(t.localScale, (Vector3{0.8f, 0.8f, 1.0f}));
    clock.Run(0.3f);
    EXPECT_EQ(t.localScale, (Vector3{0.8f, 0.8f, 1.0f}));
}

}  // namespace
}  // namespace Brackle::Engine
