/*
 * Exercises a pool that copies a template component and hands the copies out again once they are
 * hidden. An element has no explicit return call: becoming inactive, by itself or through a
 * parent, puts it back in the idle queue, and IdleCount() makes that visible. The tests follow
 * elements through spawn, hide and respawn under two parents, then cover elements destroyed while
 * idle, elements that outlast their pool, and copies made outside it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "common/EngineFixture.h"
#include "common/SpawnPoolCustom.h"
#include "platform/engine/RectTransform.h"

using Brackle::Engine::GameObject;
using Brackle::Engine::ObjectRef;
using Brackle::Engine::Vector3;
using Brackle::Quillory::Main::PoolElem;
using Brackle::Quillory::Main::SpawnPoolCustom;

namespace {

// The non-zero default of kind lets a test see that a spawned copy carries the component's value.
class Fx : public PoolElem {
public:
    int kind = 7;
};

class PoolTest : public CommonTests::EngineFixture {
protected:
    PoolTest() : source(GameObject::CreateTemplate("Fx")) {
        source->AddComponent<Fx>();
        layer = GameObject::Create("Layer");
        other = GameObject::Create("Other");
        // Offset from the origin so that moving an element here without correcting its local
        // position would show up as a changed world position.
        other->transform()->anchoredPosition = {300, 40};
    }
    Fx* Source() { return source->GetComponent<Fx>(); }

    // The fixture owns the template. As a member of the derived class it is released before the
    // EngineFixture base is destroyed.
    std::unique_ptr<GameObject> source;
    GameObject* layer = nullptr;
    GameObject* other = nullptr;
};

TEST_F(PoolTest, ElementHiddenWithItsParentReturnsAndIsReused) {
    SpawnPoolCustom<Fx> pool;
    // A preload count of 0 leaves the queue empty, so the first Spawn has to make a copy.
    pool.Init(Source(), 0, layer);
    Fx* e = pool.Spawn(layer);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->gameObject()->activeInHierarchy());
    EXPECT_EQ(e->kind, 7);
    EXPECT_EQ(pool.IdleCount(), 0);

    layer->SetActive(false);  // not the element itself
    EXPECT_EQ(pool.IdleCount(), 1);
    // Showing the parent again must not revive the element: its own active flag was cleared when
    // it went idle, so only Spawn brings it back.
    layer->SetActive(true);
    EXPECT_FALSE(e->gameObject()->activeSelf());  // idle elements stay hidden

    Fx* again = pool.Spawn(other);
    EXPECT_EQ(again, e);
    EXPECT_TRUE(again->gameObject()->activeInHierarchy());
    EXPECT_EQ(again->gameObject()->parent(), other);
    EXPECT_EQ(pool.IdleCount(), 0);

    again->gameObject()->SetActive(false);  // returning it again works the same way
    EXPECT_EQ(pool.IdleCount(), 1);
    Frames(1);
}

TEST_F(PoolTest, PreloadedElementsAreHandedOutOldestFirst) {
    SpawnPoolCustom<Fx> pool;
    pool.Init(Source(), 2, layer);
    ASSERT_EQ(layer->childCount(), 2);
    EXPECT_FALSE(layer->GetChild(0)->activeSelf());
    EXPECT_FALSE(layer->GetChild(1)->activeSelf());
    Fx* firstIdle = layer->GetChild(0)->GetComponent<Fx>();
    Fx* secondIdle = layer->GetChild(1)->GetComponent<Fx>();
    EXPECT_EQ(pool.Spawn(layer), firstIdle);
    EXPECT_EQ(pool.Spawn(layer), secondIdle);
    Fx* made = pool.Spawn(layer);  // the queue is empty: a new copy
    EXPECT_NE(made, firstIdle);
    EXPECT_NE(made, secondIdle);
    EXPECT_EQ(layer->childCount(), 3);
}

TEST_F(PoolTest, SpawnFormsPlaceNewAndReusedElements) {
    SpawnPoolCustom<Fx> pool;
    pool.Init(Source(), 0, layer);
    const Vector3 pos{120, 80, 0};

    Fx* a = pool.Spawn(layer, pos, 30.0f);
    EXPECT_EQ(a->gameObject()->parent(), layer);
    EXPECT_NEAR(a->transform()->Position().x, pos.x, 1e-3f);
    EXPECT_NEAR(a->transform()->Position().y, pos.y, 1e-3f);
    EXPECT_NEAR(a->transform()->EulerZ(), 30.0f, 1e-3f);

    // Reused under another parent, keeping its world position.
    a->gameObject()->SetActive(false);
    // Only a parent is given, so the element keeps the world position from its first spawn,
    // although its new parent sits elsewhere.
    Fx* b = pool.Spawn(other);
    ASSERT_EQ(b, a);
    EXPECT_EQ(b->gameObject()->parent(), other);
    EXPECT_NEAR(b->transform()->Position().x, pos.x, 1e-3f);
    EXPECT_NEAR(b->transform()->Position().y, pos.y, 1e-3f);

    // A new copy by position only goes to the top level.
    Fx* c = pool.Spawn(Vector3{10, 20, 0}, -45.0f);
    EXPECT_NE(c, a);
    EXPECT_EQ(c->gameObject()->parent(), nullptr);
    EXPECT_NEAR(c->transform()->Position().y, 20.0f, 1e-3f);
    EXPECT_NEAR(c->transform()->EulerZ(), -45.0f, 1e-3f);

    c->gameObject()->SetActive(false);
    // The first element is still in use, which leaves c as the only idle one to be reused.
    Fx* d = pool.Spawn(Vector3{-5, 6, 0});
    EXPECT_EQ(d, c);
    EXPECT_NEAR(d->transform()->Position().x, -5.0f, 1e-3f);
}

TEST_F(PoolTest, DestroyedElementsAreSkippedAndElementsMayOutliveThePool) {
    SpawnPoolCustom<Fx> pool;
    pool.Init(Source(), 1, layer);
    ObjectRef<Fx> idle = layer->GetChild(0)->GetComponent<Fx>();
    // Destroyed while still queued: the next Spawn must pass over the dead entry and, with nothing
    // else idle, make a new copy.
    Brackle::Engine::DestroyImmediate(idle->gameObject());
    Fx* fresh = pool.Spawn(layer);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->gameObject()->activeInHierarchy());

    ObjectRef<Fx> survivor;
    {
        SpawnPoolCustom<Fx> shortLived;
        shortLived.Init(Source(), 0, layer);
        // Still active when the pool is destroyed at the closing brace, so hiding it later must
        // not reach back into that pool.
        survivor = shortLived.Spawn(layer);
    }
    survivor->gameObject()->SetActive(false);  // its pool is gone: nothing happens
    EXPECT_TRUE(survivor.Alive());
    Frames(1);
}

TEST_F(PoolTest, ACopyOfASpawnedElementBelongsToNoPool) {
    SpawnPoolCustom<Fx> pool;
    pool.Init(Source(), 0, layer);
    Fx* spawned = pool.Spawn(layer);
    // Cloning must not carry over the tie to the pool, or hiding the copy would raise the idle
    // count to 1.
    Fx* copy = Brackle::Engine::Instantiate(*spawned, layer);
    copy->gameObject()->SetActive(false);
    EXPECT_EQ(pool.IdleCount(), 0);
}

}  // namespace
