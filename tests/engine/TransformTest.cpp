/*
 * Checks where rectangles end up in the world and what the hierarchy does to them: anchors,
 * pivots, scale, rotation, reparenting, the root canvas scale and active state. Local values are
 * written straight into the transforms and world values are read back through queries, mostly
 * without a tick in between, so the queries themselves must notice the change. The canvas test is
 * the exception, as its scale is read after a tick. Expected numbers are worked out by hand from
 * the parent's position, size and scale.
 */
#include <gtest/gtest.h>

#include "engine/FakeBackend.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"

namespace Brackle::Engine {
namespace {

// One child placed under the fixed parent. The expected size is in the child's own units, so a
// scaled parent leaves it unchanged.
struct Layout {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    float parentRotation, parentScale;
    Vector2 expectedWorld;  // of the child's pivot
    Vector2 expectedSize;
};

// Parent: pivot at world (100, 200), 400 × 300, pivot at its centre.
class TransformTest : public ::testing::TestWithParam<Layout> {
protected:
    // Declared before the runtime, which is built on it and, by member order, is destroyed first.
    Testing::FakeBackend backend;
    Runtime runtime{backend};
};

TEST_P(TransformTest, ChildPivotAndSizeFollowAnchorsPivotScaleAndRotation) {
    const Layout& c = GetParam();
    GameObject* parent = GameObject::Create("parent");
    auto* pt = parent->transform();
    pt->anchoredPosition = {100, 200};
    pt->sizeDelta = {400, 300};
    pt->localEulerAngles.z = c.parentRotation;
    pt->localScale = {c.parentScale, c.parentScale, 1};
    GameObject* child = GameObject::Create("child", parent);
    auto* t = child->transform();
    t->anchorMin = c.anchorMin;
    t->anchorMax = c.anchorMax;
    t->pivot = c.pivot;
    t->sizeDelta = c.sizeDelta;
    t->anchoredPosition = c.anchoredPosition;

    // World pivot = parent pivot + rotated, scaled (anchor point + anchoredPosition). With the
    // anchor at the lower left, the parent's corner is (100 - 200, 200 - 150) = (-100, 50), and
    // adding (10, 20) gives (-90, 70).
    const Vector3 w = t->Position();
    EXPECT_NEAR(w.x, c.expectedWorld.x, 1e-3f);
    EXPECT_NEAR(w.y, c.expectedWorld.y, 1e-3f);
    // Size is the anchor span of the parent plus sizeDelta: a full stretch gives 400 - 20 = 380 by
    // 300 - 20 = 280, and with equal anchors sizeDelta is the whole size.
    EXPECT_NEAR(t->rect().width, c.expectedSize.x, 1e-3f);
    EXPECT_NEAR(t->rect().height, c.expectedSize.y, 1e-3f);

    // Round trips.
    const Vector3 p{13, -7, 0};
    const Vector3 back = t->InverseTransformPoint(t->TransformPoint(p));
    EXPECT_NEAR(back.x, p.x, 1e-3f);
    EXPECT_NEAR(back.y, p.y, 1e-3f);
    // Takes a world point, so it has to be turned back through the parent's scale and rotation to
    // be stored; reading it again proves both directions agree in every row.
    t->SetPosition({500, 600, 0});
    EXPECT_NEAR(t->Position().x, 500, 1e-3f);
    EXPECT_NEAR(t->Position().y, 600, 1e-3f);
}

// In the last row the offset (10, 0) is doubled to (20, 0) and turned by 90 degrees to (0, 20),
// hence (100, 220). In StretchPivotLowerLeft the offset counts from the lower-left corner because
// the child's pivot picks the point within the anchor span.
INSTANTIATE_TEST_SUITE_P(
    Layouts, TransformTest,
    ::testing::Values(
        Layout{"CentreAnchor", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 50}, {10, 20}, 0, 1, {110, 220}, {50, 50}},
        Layout{"LowerLeftAnchorAndPivot", {0, 0}, {0, 0}, {0, 0}, {50, 50}, {10, 20}, 0, 1, {-90, 70}, {50, 50}},
        Layout{"UpperRightAnchor", {1, 1}, {1, 1}, {1, 1}, {50, 50}, {-5, -5}, 0, 1, {295, 345}, {50, 50}},
        Layout{"Stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {0, 0}, 0, 1, {100, 200}, {380, 280}},
        Layout{"StretchPivotLowerLeft", {0, 0}, {1, 1}, {0, 0}, {-20, -20}, {10, 10}, 0, 1, {-90, 60}, {380, 280}},
        Layout{"ScaledParent", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 50}, {10, 0}, 0, 2, {120, 200}, {50, 50}},
        Layout{"RotatedScaledParent", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 50}, {10, 0}, 90, 2, {100, 220},
               {50, 50}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TransformReparent, WorldPositionStaysOrLocalValuesStay) {
    Testing::FakeBackend backend;
    Runtime runtime(backend);
    GameObject* a = GameObject::Create("a");
    a->transform()->anchoredPosition = {300, 300};
    a->transform()->localScale = {2, 2, 1};
    GameObject* b = GameObject::Create("b");
    b->transform()->anchoredPosition = {100, 50};
    // Keeping the world position rewrites the local values: under a scale of 2 at (300, 300), the
    // point (100, 50) becomes (-100, -125) and the local scale 0.5, so the lossy scale stays 1.
    b->SetParent(a, true);
    EXPECT_NEAR(b->transform()->Position().x, 100, 1e-3f);
    EXPECT_NEAR(b->transform()->Position().y, 50, 1e-3f);
    EXPECT_NEAR(b->transform()->LossyScale().x, 1, 1e-5f);
    GameObject* c = GameObject::Create("c");
    c->transform()->anchoredPosition = {10, 0};
    c->SetParent(a, false);
    // Local values stay, so the offset is now read in the new parent's scale: 300 + 2 * 10.
    EXPECT_NEAR(c->transform()->Position().x, 320, 1e-3f);
    EXPECT_EQ(a->GetChild(1), c);
    c->SetSiblingIndex(0);
    EXPECT_EQ(a->GetChild(0), c);
    // Moving c to the front pushes b back by one.
    EXPECT_EQ(b->GetSiblingIndex(), 1);
    EXPECT_EQ(a->Find("b"), b);
    // b is a child of a, so this would close a loop in the tree.
    EXPECT_THROW(a->SetParent(b), std::logic_error);
}

TEST(RootCanvas, ScalesTheReferenceResolutionOntoTheScreen) {
    Testing::FakeBackend backend;
    backend.renderer.width = 540;
    backend.renderer.height = 1200;
    Runtime runtime(backend);
    GameObject* root = GameObject::Create("Canvas");
    auto* canvas = root->AddComponent<Canvas>();
    runtime.Tick();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);  // matches width by default
    // The screen is 540 wide and the factor 0.5, so the canvas is 1080 units wide and 1200 / 0.5 =
    // 2400 high.
    EXPECT_NEAR(root->transform()->RectSize().y, 2400, 1e-3f);
    // Switches the fit to height; the new factor is read after another tick.
    canvas->matchWidthOrHeight = 1;
    runtime.Tick();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1200.0f / 1920.0f);
}

// World state is cached per node: whatever changes above a node (a value written, a
// reparenting) must reach a query on it, however deep, without the node being touched.
// root > mid > leaf, the chain the cache tests change from above.
class ChainTest : public ::testing::Test {
protected:
    Testing::FakeBackend backend;
    Runtime runtime{backend};
    // Initialised in declaration order: the runtime is there before the objects, and each parent
    // before its child.
    GameObject* root = GameObject::Create("root");
    GameObject* mid = GameObject::Create("mid", root);
    GameObject* leaf = GameObject::Create("leaf", mid);
};

TEST_F(ChainTest, ChangesAboveReachCachedWorldPointsBelow) {
    mid->transform()->anchoredPosition = {10, 0};
    leaf->transform()->anchoredPosition = {1, 0};
    auto* t = leaf->transform();
    EXPECT_NEAR(t->TransformPoint({0, 0, 0}).x, 11, 1e-4f);  // cached now

    // From here on only ancestors of leaf are written, so a stale cached value would show up as
    // the old number: 100 + 10 + 1 is expected, not 11.
    root->transform()->anchoredPosition = {100, 0};
    EXPECT_NEAR(t->TransformPoint({0, 0, 0}).x, 111, 1e-4f);
    root->transform()->localScale = {2, 2, 1};
    // The scale applies to everything below the root: 100 + 2 * (10 + 1) = 122, and going back
    // (124 - 122) / 2 = 1.
    EXPECT_NEAR(t->Position().x, 122, 1e-4f);
    EXPECT_NEAR(t->InverseTransformPoint({124, 0, 0}).x, 1, 1e-4f);
    // The parent's size and pivot change the child's anchor point.
    mid->transform()->anchorMin = mid->transform()->anchorMax = {0, 0.5f};
    // With mid anchored to the left edge, a root 50 wide puts that anchor at -25, so leaf lands at
    // 100 + 2 * (-14) = 72.
    root->transform()->sizeDelta = {50, 50};
    EXPECT_NEAR(t->Position().x, 100 + 2 * (-25 + 10 + 1), 1e-4f);

    GameObject* other = GameObject::Create("other");
    other->transform()->anchoredPosition = {-5, 7};
    mid->SetParent(other, false);
    // The new parent has the default width of 100, so its left edge is 50 from its centre, and its
    // scale is 1.
    EXPECT_NEAR(t->Position().x, -5 + (-50 + 10) + 1, 1e-4f);  // mid keeps its left anchor
    EXPECT_NEAR(t->Position().y, 7, 1e-4f);
    EXPECT_NEAR(t->RectSize().x, 100, 1e-4f);
}

// activeInHierarchy is kept rather than walked: every way a parent's state changes must
// reach the subtree, and a child's own flag must survive its parent's round trip.
TEST_F(ChainTest, ActiveInHierarchyFollowsSetActiveReparentingAndCloning) {
    GameObject* off = GameObject::Create("off", mid);
    off->SetActive(false);

    root->SetActive(false);
    EXPECT_FALSE(leaf->activeInHierarchy());
    GameObject* late = GameObject::Create("late", mid);  // made under an inactive parent
    EXPECT_FALSE(late->activeInHierarchy());
    root->SetActive(true);
    EXPECT_TRUE(leaf->activeInHierarchy());
    EXPECT_TRUE(late->activeInHierarchy());
    // Switched off itself, so the return of the root must not switch it on.
    EXPECT_FALSE(off->activeInHierarchy());

    GameObject* hidden = GameObject::Create("hidden");
    hidden->SetActive(false);
    mid->SetParent(hidden);
    EXPECT_FALSE(leaf->activeInHierarchy());
    mid->SetParent(root);
    EXPECT_TRUE(leaf->activeInHierarchy());
    EXPECT_FALSE(off->activeInHierarchy());

    off->SetActive(true);
    mid->SetActive(false);
    // The copy must work out its own hierarchy state: its leaf has its own flag on but sits under
    // a copied mid that is off.
    GameObject* copy = Instantiate(*root);  // a copy of an active root with an inactive child
    GameObject* copyLeaf = copy->Find("mid/leaf");
    ASSERT_NE(copyLeaf, nullptr);
    EXPECT_FALSE(copyLeaf->activeInHierarchy());
    copy->Find("mid")->SetActive(true);
    EXPECT_TRUE(copyLeaf->activeInHierarchy());
    mid->SetActive(true);
    // Here the source is active throughout, so the result can only come from the new parent.
    EXPECT_FALSE(Instantiate(*mid, hidden)->Find("leaf")->activeInHierarchy());  // placed under an inactive parent
}

}  // namespace
}  // namespace Brackle::Engine
