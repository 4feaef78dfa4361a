/*
 * Draws a picture or a plain rectangle, tinted by DrawColor and cut down to fillAmount. Draw has
 * to call ResolveTexture first: it loads the sprite when needed and records nativeSize, which the
 * aspect fit then reads. Whole pictures and horizontal or vertical fills end in one DrawQuad call,
 * while a partial radial fill builds its own triangle fan and hands it straight to the renderer.
 */
#include "platform/engine/Image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace Brackle::Engine {

TextureHandle Image::ResolveTexture(DrawContext& ctx) {
    if (sprite.empty()) {
        if (texture) {
            TextureInfo info = ctx.renderer->GetTextureInfo(texture);
            nativeSize = {float(info.width), float(info.height)};
        }
        return texture;
    }
    // SVGs are rasterised at the drawn size; a picture is loaded again only when that changes.
    const int w = std::max(1, int(std::lround(ctx.rect.width * ctx.pixelScale)));
    const int h = std::max(1, int(std::lround(ctx.rect.height * ctx.pixelScale)));
    const bool svg = sprite.size() > 4 && sprite.compare(sprite.size() - 4, 4, ".svg") == 0;
    // A picture that is not an SVG is kept whatever size it is drawn at. A zero handle fails this
    // test, so a failed load is tried again on the next call.
    if (loaded && loadedPath == sprite && (!svg || (loadedW == w && loadedH == h))) return loaded;
    loadedPath = sprite;
    loadedW = w;
    loadedH = h;
    loaded = svg ? ctx.renderer->LoadTexture(sprite, w, h) : ctx.renderer->LoadTexture(sprite);
    TextureInfo info = ctx.renderer->GetTextureInfo(loaded);
    nativeSize = {float(info.width), float(info.height)};
    return loaded;
}

void Image::Draw(DrawContext& ctx) {
    const TextureHandle tex = ResolveTexture(ctx);
    if (!sprite.empty() && !tex) return;  // a picture that failed to load draws nothing
    Rect r = ctx.rect;
    if (preserveAspect && nativeSize.x > 0 && nativeSize.y > 0 && r.width > 0 && r.height > 0) {
        const float aspect = nativeSize.x / nativeSize.y;
        // The rectangle is too wide for the picture, so the height stays and the rest is split
        // evenly. A square picture in a 400 × 100 rectangle becomes 100 wide and moves right by
        // 150.
        if (r.width / r.height > aspect) {
            const float w = r.height * aspect;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        } else {
            const float h = r.width / aspect;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        }
    }
    const Color c = DrawColor(ctx.alpha);
    if (type != ImageType::Filled || fillAmount >= 1.0f) {
        DrawQuad(ctx, tex, greyed, r, 0, 0, 1, 1, c);
        return;
    }
    const float f = std::clamp(fillAmount, 0.0f, 1.0f);
    if (f <= 0) return;
    if (fillMethod == FillMethod::Horizontal) {
        Rect part = r;
        part.width = r.width * f;
        if (fillOrigin == 1) part.x = r.x + r.width - part.width;
        // The texture range shrinks along with the quad, so the picture is cut off, not squeezed.
        // With fillOrigin 1 and f = 0.25 the right quarter is drawn, from 0.75 to 1.
        const float f0 = fillOrigin == 1 ? 1 - f : 0, f1 = fillOrigin == 1 ? 1 : f;
        DrawQuad(ctx, tex, greyed, part, f0, 0, f1, 1, c);
        return;
    }
    if (fillMethod == FillMethod::Vertical) {
        Rect part = r;
        part.height = r.height * f;
        if (fillOrigin == 1) part.y = r.y + r.height - part.height;
        const float f0 = fillOrigin == 1 ? 1 - f : 0, f1 = fillOrigin == 1 ? 1 : f;
        DrawQuad(ctx, tex, greyed, part, 0, f0, 1, f1, c);
        return;
    }
    // Radial 360: a fan from the centre over the swept angle, with the rectangle's corners inserted
    // so the edge stays straight. Angles are clockwise from the origin side when fillClockwise.
    const float pi = std::numbers::pi_v<float>;
    const float startAngle[4] = {-pi / 2, 0, pi / 2, pi};  // Bottom, Right, Top, Left (math angles)
    const float a0 = startAngle[std::clamp(fillOrigin, 0, 3)];
    const float sweep = f * 2 * pi * (fillClockwise ? -1.0f : 1.0f);
    const Vector2 ctr = r.Center();
    const float hw = r.width * 0.5f, hh = r.height * 0.5f;
    auto edgePoint = [&](float a) {
        const float dx = std::cos(a), dy = std::sin(a);
        // Distances along the ray to the vertical and horizontal sides; the nearer one is the
        // edge. With hw = 100, hh = 50 and 45°, they are about 141 and 71, so the point lies 50
        // right of and 50 above the centre.
        const float tx = dx != 0 ? hw / std::fabs(dx) : 1e30f, ty = dy != 0 ? hh / std::fabs(dy) : 1e30f;
        const float t = std::min(tx, ty);
        return Vector2{ctr.x + dx * t, ctr.y + dy * t};
    };
    std::array<float, 8> angles{};
    int n = 0;
    angles[static_cast<std::size_t>(n++)] = 0;
    const float cornerA[4] = {std::atan2(hh, hw), std::atan2(hh, -hw), std::atan2(-hh, -hw), std::atan2(-hh, hw)};
    for (float ca : cornerA) {
        // Offset of the corner from the start, in the sweep's direction, in [0, 2π).
        float d = (ca - a0) * (fillClockwise ? -1.0f : 1.0f);
        while (d < 0) d += 2 * pi;
        while (d >= 2 * pi) d -= 2 * pi;
        // Keeps corners strictly inside the sweep, as its two ends are added separately. Half a
        // square, clockwise from the bottom, finds the top left at 135° and then the bottom left
        // at 45°, hence the sort below.
        if (d > 0 && d < std::fabs(sweep)) angles[static_cast<std::size_t>(n++)] = d;
    }
    // At most four corners: an insertion sort keeps the bounds plain for the optimiser.
    for (int i = 2; i < n; ++i)
        for (int j = i; j > 1 && angles[static_cast<std::size_t>(j - 1)] > angles[static_cast<std::size_t>(j)]; --j)
            std::swap(angles[static_cast<std::size_t>(j - 1)], angles[static_cast<std::size_t>(j)]);
    angles[static_cast<std::size_t>(n++)] = std::fabs(sweep);
    // At most both ends and four corners, so n is at most 6: 7 vertices with the centre, and 5
    // triangles or 15 indices.
    Vertex v[10];
    int idx[24];
    const float sign = fillClockwise ? -1.0f : 1.0f;
    auto vert = [&](Vector2 p) {
        const Vector2 s = ctx.toScreen.Apply(p);
        const float u = r.width != 0 ? (p.x - r.x) / r.width : 0, fy = r.height != 0 ? (p.y - r.y) / r.height : 0;
        return Vertex{s.x, s.y, u, 1 - fy, c};
    };
    v[0] = vert(ctr);
    for (int i = 0; i < n; ++i) v[i + 1] = vert(edgePoint(a0 + sign * angles[static_cast<std::size_t>(i)]));
    int k = 0;
    for (int i = 1; i < n; ++i) {
        idx[k++] = 0;
        idx[k++] = i;
        idx[k++] = i + 1;
    }
    ctx.renderer->DrawTriangles(tex, greyed, v, n + 1, idx, k);
}

}  // namespace Brackle::Engine
