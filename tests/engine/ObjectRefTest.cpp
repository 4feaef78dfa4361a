// Handles count their object's life by hand; a miscount shows as a handle that still reads an
// object after its death, or (under the sanitizers) as a life freed twice, used after its
// free, or never freed.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/engine/Object.h"

namespace Brackle::Engine {
namespace {

struct Thing : Object {
    int value = 7;
};

TEST(ObjectRef, EveryCopyMoveAndAssignmentSeesTheObjectDieAndFreesItsLifeOnce) {
    auto* thing = new Thing;
    auto* other = new Thing;
    ObjectRef<Thing> first = thing;
    ObjectRef<Thing> copied = first;
    ObjectRef<Thing> moved = std::move(copied);
    ObjectRef<Thing> assigned;
    assigned = first;
    ObjectRef<Thing> reassigned = other;
    reassigned = moved;  // lets go of `other`'s life, shares `thing`'s
    ObjectRef<Thing>& self = assigned;
    assigned = self;
    ObjectRef<Object> widened = first;
    std::vector<ObjectRef<Thing>> many(50, first);
    many.erase(many.begin(), many.begin() + 25);
    EXPECT_EQ(copied.Get(), nullptr) << "a moved-from handle is empty";
    for (const auto* h : {&first, &moved, &assigned, &reassigned, &many.back()}) EXPECT_EQ(h->Get(), thing);
    EXPECT_EQ(widened.Get(), thing);

    delete thing;
    for (const auto* h : {&first, &moved, &assigned, &reassigned, &many.front()}) EXPECT_FALSE(h->Alive());
    EXPECT_EQ(widened.Get(), nullptr);
    EXPECT_EQ(ObjectRef<Thing>(other)->value, 7) << "the other object's life was not touched";

    ObjectRef<Thing> last = other;
    delete other;
    last.Reset();
    EXPECT_FALSE(last.Alive());
}

}  // namespace
}  // namespace Brackle::Engine
