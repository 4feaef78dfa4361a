#include "platform/engine/RectTransform.h"

#include "platform/engine/GameObject.h"

namespace Brackle::Engine {

namespace {
Vector2 ParentSize(const RectTransform& t) {
    const RectTransform* p = t.parent();
    return p ? p->RectSize() : Vector2{};
}
Vector2 ParentPivot(const RectTransform& t) {
    const RectTransform* p = t.parent();
    return p ? p->pivot : Vector2{};
}
// Anchor reference point in the parent's local space (origin at the parent's pivot).
Vector2 AnchorReference(const RectTransform& t, Vector2 parentSize, Vector2 parentPivot) {
    const float ax = t.anchorMin.x + (t.anchorMax.x - t.anchorMin.x) * t.pivot.x;
    const float ay = t.anchorMin.y + (t.anchorMax.y - t.anchorMin.y) * t.pivot.y;
    return {(ax - parentPivot.x) * parentSize.x, (ay - parentPivot.y) * parentSize.y};
}
}  // namespace

const std::shared_ptr<ObjectLife>& RectTransform::Life() const { return owner->Life(); }

RectTransform* RectTransform::parent() const {
    return owner && owner->parent() ? owner->parent()->transform() : nullptr;
}

Vector2 RectTransform::RectSizeIn(Vector2 parentSize) const {
    return {parentSize.x * (anchorMax.x - anchorMin.x) + sizeDelta.x,
            parentSize.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

Vector2 RectTransform::RectSize() const { return RectSizeIn(ParentSize(*this)); }

Rect RectTransform::rect() const {
    const Vector2 s = RectSize();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Vector3 RectTransform::LocalPosition() const {
    const Vector2 p = AnchorReference(*this, ParentSize(*this), ParentPivot(*this)) + anchoredPosition;
    return {p.x, p.y, localZ};
}

void RectTransform::SetLocalPosition(Vector3 p) {
    anchoredPosition = Vector2{p.x, p.y} - AnchorReference(*this, ParentSize(*this), ParentPivot(*this));
    localZ = p.z;
}

Affine2D RectTransform::LocalMatrixIn(Vector2 parentSize, Vector2 parentPivot) const {
    const Vector2 p = AnchorReference(*this, parentSize, parentPivot) + anchoredPosition;
    return Affine2D::Trs(p, localEulerAngles.z, {localScale.x, localScale.y});
}

Affine2D RectTransform::LocalMatrix() const { return LocalMatrixIn(ParentSize(*this), ParentPivot(*this)); }

Affine2D RectTransform::LocalToWorld() const {
    const RectTransform* p = parent();
    return p ? p->LocalToWorld() * LocalMatrix() : LocalMatrix();
}

Vector3 RectTransform::Position() const {
    const RectTransform* p = parent();
    const Vector3 lp = LocalPosition();
    if (!p) return lp;
    return p->TransformPoint(lp);
}

void RectTransform::SetPosition(Vector3 world) {
    const RectTransform* p = parent();
    SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

float RectTransform::EulerZ() const {
    const RectTransform* p = parent();
    return localEulerAngles.z + (p ? p->EulerZ() : 0.0f);
}

void RectTransform::SetEulerZ(float worldDegrees) {
    const RectTransform* p = parent();
    localEulerAngles.z = worldDegrees - (p ? p->EulerZ() : 0.0f);
}

Vector3 RectTransform::LossyScale() const {
    const RectTransform* p = parent();
    const Vector3 ps = p ? p->LossyScale() : Vector3::One();
    return {ps.x * localScale.x, ps.y * localScale.y, ps.z * localScale.z};
}

Vector3 RectTransform::TransformPoint(Vector3 local) const {
    const Vector2 w = LocalToWorld().Apply({local.x, local.y});
    // z follows the chain's positions only; the engine never draws by z.
    return {w.x, w.y, Position().z + local.z};
}

Vector3 RectTransform::InverseTransformPoint(Vector3 world) const {
    const Vector2 l = WorldToLocal().Apply({world.x, world.y});
    return {l.x, l.y, world.z - Position().z};
}

Vector3 RectTransform::TransformVector(Vector3 local) const {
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
    const Vector2 ps = ParentSize(*this);
    sizeDelta = {size.x - ps.x * (anchorMax.x - anchorMin.x), size.y - ps.y * (anchorMax.y - anchorMin.y)};
}

void RectTransform::SetParent(RectTransform* newParent, bool worldPositionStays) {
    if (owner) owner->SetParent(newParent ? newParent->gameObject() : nullptr, worldPositionStays);
}

int RectTransform::childCount() const { return owner ? owner->childCount() : 0; }

RectTransform* RectTransform::GetChild(int index) const {
    GameObject* c = owner ? owner->GetChild(index) : nullptr;
    return c ? c->transform() : nullptr;
}

}  // namespace Brackle::Engine
