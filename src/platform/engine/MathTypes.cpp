/*
 * Computes the inverse of a 2D affine transform and builds one from translation, rotation and
 * scale.
 */
#include "platform/engine/MathTypes.h"

#include <numbers>

namespace Brackle::Engine {

Affine2D Affine2D::Inverse() const {
    const float det = a * d - b * c;
    if (det == 0.0f) return {};
    const float inv = 1.0f / det;
    Affine2D r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    // Needs r.a to r.d in place first: the new translation is the old one put through the inverted
    // matrix and negated.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

Affine2D Affine2D::Trs(Vector2 t, float degrees, Vector2 s) {
    float cs = 1, sn = 0;
    if (degrees != 0.0f) {
        const float rad = degrees * std::numbers::pi_v<float> / 180.0f;
        cs = std::cos(rad);
        sn = std::sin(rad);
    }
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

}  // namespace Brackle::Engine
