/*
 * Places rectangles in a tree: each node's size, matrix and depth are derived from its own layout
 * fields and its parent's resolved state. Size, position and point queries go through Resolve,
 * which brings the ancestors up to date first and then lets ResolveUnder reuse or rebuild this
 * node's cache. Setters only turn the wanted value back into layout fields, so a change takes
 * effect at the next query. EulerZ and LossyScale bypass the cache and walk the chain of parents
 * on each call.
 */
#include "platform/engine/RectTransform.h"

#include <bit>
#include <cstdint>

#include "platform/engine/GameObject.h"

namespace Brackle::Engine {

namespace {
Vector2 ParentSize(const RectTransform& t) {
    const RectTransform* p = t.parent();
    return p ? p->RectSize() : Vector2{};  // cached in the parent
}
Vector2 ParentPivot(const RectTransform& t) {
    const RectTransform* p = t.parent();
    return p ? p->pivot : Vector2{};
}
// Anchor reference point in the parent's local space (origin at the parent's pivot).
Vector2 AnchorReference(const RectTransform& t, Vector2 parentSize, Vector2 parentPivot) {
    // With anchors 0 to 1 and pivot 0.25, ax is 0.25; under a parent 200 wide with pivot 0.5 the
    // reference is (0.25 - 0.5) * 200 = -50.
    const float ax = t.anchorMin.x + (t.anchorMax.x - t.anchorMin.x) * t.pivot.x;
    const float ay = t.anchorMin.y + (t.anchorMax.y - t.anchorMin.y) * t.pivot.y;
    return {(ax - parentPivot.x) * parentSize.x, (ay - parentPivot.y) * parentSize.y};
}
// The same, reading the parent's size (a resolve of the parent's whole chain) only where it
// counts: a child anchored at its parent's pivot, the usual centred child, needs none.
Vector2 AnchorReference(const RectTransform& t) {
    const Vector2 pp = ParentPivot(t);
    const float ax = t.anchorMin.x + (t.anchorMax.x - t.anchorMin.x) * t.pivot.x;
    const float ay = t.anchorMin.y + (t.anchorMax.y - t.anchorMin.y) * t.pivot.y;
    if (ax == pp.x && ay == pp.y) return {};
    return AnchorReference(t, ParentSize(t), pp);
}
std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }
// XOR leaves zero only for identical bit patterns, so an unchanged NaN counts as equal, where a
// float comparison would force a recompute on every query.
std::uint32_t Diff(Vector2 a, Vector2 b) { return (Bits(a.x) ^ Bits(b.x)) | (Bits(a.y) ^ Bits(b.y)); }
std::uint32_t Diff(Vector3 a, Vector3 b) {
    return (Bits(a.x) ^ Bits(b.x)) | (Bits(a.y) ^ Bits(b.y)) | (Bits(a.z) ^ Bits(b.z));
}
}  // namespace

const LifeRef& RectTransform::Life() const { return owner->Life(); }

RectTransform* RectTransform::parent() const {
    // The hierarchy lives in the GameObjects; a root, or a transform without an owner, has no
    // parent here.
    return owner && owner->parent() ? owner->parent()->transform() : nullptr;
}

Vector2 RectTransform::RectSizeIn(Vector2 parentSize) const {
    // Under a parent 800 wide, anchors 0.25 to 0.75 and a sizeDelta of -20 give 800 * 0.5 - 20 =
    // 380. Nothing is clamped, so a large negative sizeDelta yields a negative size.
    return {parentSize.x * (anchorMax.x - anchorMin.x) + sizeDelta.x,
            parentSize.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

Vector2 RectTransform::RectSize() const { return Resolve().size; }

Rect RectTransform::rect() const {
    const Vector2 s = RectSize();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

// A field added to Inputs has to be compared here too, or changing it would leave a stale world
// state in use.
bool RectTransform::SameInputs(const Inputs& seen) const {
    // Bit for bit, straight from the fields: this runs at every level of every query, and
    // copying the values out first and calling memcmp was a quarter of a move.
    return (Diff(seen.anchorMin, anchorMin) | Diff(seen.anchorMax, anchorMax) | Diff(seen.pivot, pivot) |
            Diff(seen.sizeDelta, sizeDelta) | Diff(seen.anchoredPosition, anchoredPosition) |
            (Bits(seen.localZ) ^ Bits(localZ)) | Diff(seen.localScale, localScale) |
            Diff(seen.localEulerAngles, localEulerAngles)) == 0;
}

RectTransform::Inputs RectTransform::CurrentInputs() const {
    // Positional, so the order must match the declaration of Inputs; swapping two Vector2 values
    // would still compile.
    return {anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition, localZ, localScale, localEulerAngles};
}

void RectTransform::CopyValues(const RectTransform& o) {
    anchorMin = o.anchorMin;
    anchorMax = o.anchorMax;
    pivot = o.pivot;
    sizeDelta = o.sizeDelta;
    anchoredPosition = o.anchoredPosition;
    localZ = o.localZ;
    localScale = o.localScale;
    localEulerAngles = o.localEulerAngles;
    // The copy answers for the same GameObject, and so resolves under the same parent.
    owner = o.owner;
    // Stamp 0 forces the next query to recompute; the fresh stamp then reaches the children as a
    // change.
    world = World{};
}

const RectTransform::World& RectTransform::Resolve() const {
    const RectTransform* p = parent();
    // The parent is resolved first because its stamp must be current before this node compares
    // against it.
    return ResolveUnder(p ? &p->Resolve() : nullptr);
}

const RectTransform::World& RectTransform::ResolveUnder(const World* up) const {
    // One counter serves all transforms, so equal stamps mean the same state of the same node. If
    // a parent goes from stamp 7 to 9, a child that stored 7 recomputes.
    static std::uint64_t nextStamp = 0;  // main thread only, as the whole tree is
    const RectTransform* p = parent();
    // Bit for bit: a value written again unchanged keeps the cache; -0 for 0 only recomputes.
    if (world.stamp != 0 && world.parent == p && (!up || world.parentStamp == up->stamp) && SameInputs(world.inputs))
        return world;
    const Vector2 parentSize = up ? up->size : Vector2{};
    // Read from the parent's field rather than from `up`; the pivot is among the parent's inputs,
    // so changing it also gives the parent a new stamp.
    const Vector2 parentPivot = p ? p->pivot : Vector2{};
    world.inputs = CurrentInputs();
    world.parent = p;
    world.parentStamp = up ? up->stamp : 0;
    world.size = RectSizeIn(parentSize);
    const Affine2D local = LocalMatrixIn(parentSize, parentPivot);
    // The local matrix applies first, then the parent's; the reverse order would misplace children
    // of turned or scaled parents.
    world.localToWorld = up ? up->localToWorld * local : local;
    world.z = (up ? up->z : 0.0f) + localZ;
    world.stamp = ++nextStamp;
    return world;
}

Vector3 RectTransform::LocalPosition() const {
    const Vector2 p = AnchorReference(*this) + anchoredPosition;
    return {p.x, p.y, localZ};
}

void RectTransform::SetLocalPosition(Vector3 p) {
    // Inverts LocalPosition with the anchors left alone: for a reference of -50 and a wanted x of
    // 30, anchoredPosition.x becomes 80.
    anchoredPosition = Vector2{p.x, p.y} - AnchorReference(*this);
    localZ = p.z;
}

Affine2D RectTransform::LocalMatrixIn(Vector2 parentSize, Vector2 parentPivot) const {
    const Vector2 p = AnchorReference(*this, parentSize, parentPivot) + anchoredPosition;
    return Affine2D::Trs(p, localEulerAngles.z, {localScale.x, localScale.y});
}

Affine2D RectTransform::LocalMatrix() const { return LocalMatrixIn(ParentSize(*this), ParentPivot(*this)); }

Affine2D RectTransform::LocalToWorld() const { return Resolve().localToWorld; }

Vector3 RectTransform::Position() const {
    const World& w = Resolve();
    // The translation part is where the local origin lands, and that origin is the pivot.
    return {w.localToWorld.tx, w.localToWorld.ty, w.z};
}

void RectTransform::SetPosition(Vector3 world) {
    const RectTransform* p = parent();
    SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

float RectTransform::EulerZ() const {
    const RectTransform* p = parent();
    // The sum is not wrapped: 270 under a parent at 180 reads as 450.
    return localEulerAngles.z + (p ? p->EulerZ() : 0.0f);
}

void RectTransform::SetEulerZ(float worldDegrees) {
    const RectTransform* p = parent();
    localEulerAngles.z = worldDegrees - (p ? p->EulerZ() : 0.0f);
}

Vector3 RectTransform::LossyScale() const {
    const RectTransform* p = parent();
    const Vector3 ps = p ? p->LossyScale() : Vector3::One();
    // Multiplied axis by axis, without regard to rotations between the levels.
    return {ps.x * localScale.x, ps.y * localScale.y, ps.z * localScale.z};
}

Vector3 RectTransform::TransformPoint(Vector3 local) const {
    const World& w = Resolve();
    const Vector2 p = w.localToWorld.Apply({local.x, local.y});
    // z follows the chain's positions only; the engine never draws by z.
    return {p.x, p.y, w.z + local.z};
}

Vector3 RectTransform::InverseTransformPoint(Vector3 world) const {
    // The parameter hides the member `world`, so the cached state is reached through w.
    const World& w = Resolve();
    const Vector2 l = w.localToWorld.Inverse().Apply({world.x, world.y});
    return {l.x, l.y, world.z - w.z};
}

Vector3 RectTransform::TransformVector(Vector3 local) const {
    // A direction takes the turn and scale but no translation, and its z passes through unchanged.
    const Vector2 w = LocalToWorld().ApplyVector({local.x, local.y});
    return {w.x, w.y, local.z};
}

Vector3 RectTransform::InverseTransformVector(Vector3 world) const {
    const Vector2 l = WorldToLocal().ApplyVector({world.x, world.y});
    return {l.x, l.y, world.z};
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
    const Rect r = rect();
    const Affine2D m = LocalToWorld();
    const Vector2 c[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    for (int i = 0; i < 4; ++i) out[i] = m.Apply(c[i]);
}

void RectTransform::SetSize(Vector2 size) {
    const Vector2 stretch = anchorMax - anchorMin;
    // Unstretched anchors take nothing from the parent's size, so its chain is not resolved.
    const Vector2 ps = stretch.x == 0 && stretch.y == 0 ? Vector2{} : ParentSize(*this);
    // Solves RectSizeIn for sizeDelta: 380 wanted under a parent 800 wide with a stretch of 0.5
    // gives 380 - 400 = -20. A stretched rect changes size again when its parent does.
    sizeDelta = {size.x - ps.x * stretch.x, size.y - ps.y * stretch.y};
}

void RectTransform::SetParent(RectTransform* newParent, bool worldPositionStays) {
    // Does nothing without an owner; a null newParent is handed on as a null GameObject.
    if (owner) owner->SetParent(newParent ? newParent->gameObject() : nullptr, worldPositionStays);
}

int RectTransform::childCount() const { return owner ? owner->childCount() : 0; }

RectTransform* RectTransform::GetChild(int index) const {
    GameObject* c = owner ? owner->GetChild(index) : nullptr;
    return c ? c->transform() : nullptr;
}

}  // namespace Brackle::Engine
