#pragma once
// The rectangle transform every GameObject owns, with Unity's RectTransform semantics:
//   rect size          = parent size × (anchorMax − anchorMin) + sizeDelta
//   anchor reference   = point of the parent's rect at lerp(anchorMin, anchorMax, pivot)
//   localPosition.xy   = anchor reference + anchoredPosition (relative to the parent's pivot)
// A root object has a parent of size zero, so its localPosition is its anchoredPosition and
// its world position. Local matrix = translate(localPosition) · rotate(z, counter-clockwise
// degrees) · scale. World space = screen pixels, origin bottom left, y up.
#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/engine/MathTypes.h"
#include "platform/engine/Object.h"

namespace Brackle::Engine {

class GameObject;

class RectTransform {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100};
    Vector2 anchoredPosition{0, 0};
    float localZ = 0;  // z of localPosition; carried, never used for drawing
    Vector3 localScale{1, 1, 1};
    Vector3 localEulerAngles{0, 0, 0};  // only z turns the rectangle

    GameObject* gameObject() const { return owner; }
    RectTransform* parent() const;
    // The owning object's life, so ObjectRef<RectTransform> works like a handle to the object.
    const LifeRef& Life() const;

    // The rectangle in local space (origin at the pivot).
    Rect rect() const;
    Vector2 RectSize() const;

    Vector3 LocalPosition() const;
    void SetLocalPosition(Vector3 p);
    // World position of the pivot.
    Vector3 Position() const;
    void SetPosition(Vector3 world);
    // World rotation about z in degrees (sum of the chain).
    float EulerZ() const;
    void SetEulerZ(float worldDegrees);
    Vector3 LossyScale() const;

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformVector(Vector3 local) const;
    Vector3 InverseTransformVector(Vector3 world) const;

    Affine2D LocalMatrix() const;
    Affine2D LocalToWorld() const;
    Affine2D WorldToLocal() const { return LocalToWorld().Inverse(); }
    // Local matrix given the parent's rect size and pivot (the draw walk passes them down).
    Affine2D LocalMatrixIn(Vector2 parentSize, Vector2 parentPivot) const;
    Vector2 RectSizeIn(Vector2 parentSize) const;
    // The four world corners: lower left, upper left, upper right, lower right.
    void GetWorldCorners(Vector3 out[4]) const;

    // Unity's SetSizeWithCurrentAnchors: sizeDelta such that the rect has this size.
    void SetSize(Vector2 size);

    // Shorthands used all over the game code.
    void SetParent(RectTransform* newParent, bool worldPositionStays = true);
    int childCount() const;
    RectTransform* GetChild(int index) const;

    RectTransform() = default;
    // A copy takes the values, never the cached world state of the original.
    RectTransform(const RectTransform& o) { CopyValues(o); }
    RectTransform& operator=(const RectTransform& o) {
        if (this != &o) CopyValues(o);
        return *this;
    }

private:
    // The layout values the world state is made from, in one block so that a change to any
    // of them is found by one comparison. The fields above are public and written directly
    // all over the game, so a change cannot announce itself; instead every node keeps what
    // it last saw of its own values and of its parent's state, and an ancestor that changed
    // has a new stamp, which makes every node below it recompute when next asked.
    struct Inputs {
        Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
        float localZ;
        Vector3 localScale, localEulerAngles;
    };
    struct World {
        Inputs inputs{};
        const RectTransform* parent = nullptr;
        std::uint64_t parentStamp = 0;
        std::uint64_t stamp = 0;  // 0: nothing cached; else unique to this state of the world
        Affine2D localToWorld;
        Vector2 size;
        float z = 0;              // the chain's summed localZ
    };
    Inputs CurrentInputs() const;
    bool SameInputs(const Inputs& seen) const;
    // Whether the world state last resolved is still `stamp` and still matches the values.
    bool StillResolvedAs(std::uint64_t stamp) const { return world.stamp == stamp && SameInputs(world.inputs); }
    // The world state, recomputed only where this node or an ancestor changed.
    const World& Resolve() const;
    // The same given the parent's state, already resolved (the draw walk goes top down).
    const World& ResolveUnder(const World* up) const;
    void CopyValues(const RectTransform& o);

    GameObject* owner = nullptr;
    mutable World world;
    friend class GameObject;
    friend class Runtime;
};

}  // namespace Brackle::Engine
