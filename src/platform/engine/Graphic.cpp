/*
 * Sends a rectangle to the renderer as two triangles: corners pass through toScreen into backend
 * pixels, picture fractions become texture coordinates, and all four vertices carry the one colour
 * given, which Image::Draw takes from DrawColor.
 */
#include "platform/engine/Graphic.h"

namespace Brackle::Engine {

Color Graphic::DrawColor(float alpha) const {
    return {color.r * transitionTint.r, color.g * transitionTint.g, color.b * transitionTint.b,
            color.a * transitionTint.a * alpha};
}

void Graphic::DrawQuad(DrawContext& ctx, TextureHandle tex, bool greyed, const Rect& r, float fx0, float fy0,
                       float fx1, float fy1, Color c) {
    // Fractions are of the picture from its lower left; textures have v = 0 at the top.
    const Vector2 p[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    // A fraction of 0.25 above the picture's lower edge becomes v = 0.75.
    const float uv[4][2] = {{fx0, 1 - fy0}, {fx0, 1 - fy1}, {fx1, 1 - fy1}, {fx1, 1 - fy0}};
    Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        const Vector2 s = ctx.toScreen.Apply(p[i]);
        v[i] = Vertex{s.x, s.y, uv[i][0], uv[i][1], c};
    }
    static const int INDICES[6] = {0, 1, 2, 0, 2, 3};
    ctx.renderer->DrawTriangles(tex, greyed, v, 4, INDICES, 6);
}

}  // namespace Brackle::Engine
