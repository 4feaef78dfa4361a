/*
 * Keeps a frame's draw calls as a flat list of commands plus two shared arrays of vertices and
 * indices, plays them back, and compares two such frames to find the screen rectangles that need
 * redrawing. Begin must come first for each frame. AddClip updates a running clip that
 * AddTriangles copies into each draw, so the partial replay and the comparison can take a draw on
 * its own and skip the clip commands. FindDamage walks two records side by side with SameDraw,
 * turns unmatched draws into rectangles through Reach, and merges them; ReplayInside then serves
 * to redraw one such rectangle.
 */
#include "platform/engine/FrameRecord.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace Brackle::Engine {

void FrameRecord::Begin(Color c) {
    clear = c;
    // A zero width means no clip, so a clip left from the last frame cannot leak into this frame's
    // first draws.
    std::fill(std::begin(clipNow), std::end(clipNow), 0.0f);
    commands.clear();
    vertices.clear();
    indices.clear();
}

void FrameRecord::AddTriangles(TextureHandle texture, bool greyed, const Vertex* v, int vertexCount, const int* ix,
                               int indexCount) {
    Command c;
    c.texture = texture;
    c.greyed = greyed;
    c.hasVertices = v != nullptr;
    c.hasIndices = ix != nullptr;
    c.vertexCount = vertexCount;
    c.indexCount = indexCount;
    // Offsets rather than pointers, because the arrays may move in memory as later calls append to
    // them. They must be read before this call's own elements are added.
    c.vertexBegin = vertices.size();
    c.indexBegin = indices.size();
    std::copy(std::begin(clipNow), std::end(clipNow), c.activeClip);
    // The box starts inside out (left at +infinity, right at -infinity), so the first ordinary
    // coordinate sets both sides.
    if (v && vertexCount > 0) {
        float left = std::numeric_limits<float>::infinity(), top = left, right = -left, bottom = -left;
        for (int i = 0; i < vertexCount; ++i) {
            // Written so that a NaN coordinate widens nothing.
            if (v[i].x < left) left = v[i].x;
            if (v[i].x > right) right = v[i].x;
            if (v[i].y < top) top = v[i].y;
            if (v[i].y > bottom) bottom = v[i].y;
        }
        // Fails when an axis had nothing but NaN coordinates; the box then keeps its zeros instead
        // of infinities.
        if (left <= right && top <= bottom) {
            c.bounds[0] = left;
            c.bounds[1] = top;
            c.bounds[2] = right;
            c.bounds[3] = bottom;
        }
        vertices.insert(vertices.end(), v, v + vertexCount);
    }
    // A null pointer or a count of zero or less stores no elements, but the command is still
    // recorded, so a replay makes the same call again.
    if (ix && indexCount > 0) indices.insert(indices.end(), ix, ix + indexCount);
    commands.push_back(c);
}

void FrameRecord::AddClip(float x, float y, float w, float h) {
    Command c;
    c.clip = true;
    c.clipRect[0] = x;
    c.clipRect[1] = y;
    c.clipRect[2] = w;
    c.clipRect[3] = h;
    std::copy(std::begin(c.clipRect), std::end(c.clipRect), clipNow);
    commands.push_back(c);
}

// The pointer leads into the shared array, so it holds only until the next AddTriangles or Begin.
// For a non-null pointer with no elements it gives a static dummy, since data() of an empty vector
// may be null.
const Vertex* FrameRecord::VerticesOf(const Command& c) const {
    static const Vertex noVertex{};
    if (!c.hasVertices) return nullptr;
    return c.vertexCount > 0 ? vertices.data() + c.vertexBegin : &noVertex;
}

const int* FrameRecord::IndicesOf(const Command& c) const {
    static const int noIndex = 0;
    if (!c.hasIndices) return nullptr;
    return c.indexCount > 0 ? indices.data() + c.indexBegin : &noIndex;
}

void FrameRecord::Replay(IRenderer& target) const {
    target.BeginFrame(clear);
    for (const Command& c : commands) {
        if (c.clip)
            target.SetClip(c.clipRect[0], c.clipRect[1], c.clipRect[2], c.clipRect[3]);
        else
            target.DrawTriangles(c.texture, c.greyed, VerticesOf(c), c.vertexCount, IndicesOf(c), c.indexCount);
    }
    target.EndFrame();
}

namespace {

// The pixels a float rectangle touches, as renderers round a clip.
// Far outside any screen, and inside int's range.
constexpr float COORD_LIMIT = 1.0e8f;

// Rounds outwards: left 10.2 and right 19.5 become 10 and 20, a width of 10. An inverted or
// zero-sized rectangle gives the empty one.
DamageRect Covering(float left, float top, float right, float bottom) {
    const auto cut = [](float v) {
        if (!(v == v)) return 0;  // NaN
        // The limit has to be applied before the cast, because converting a float outside int's
        // range is undefined. It also keeps the later r - l within 200 million, which fits an int.
        return static_cast<int>(std::min(std::max(v, -COORD_LIMIT), COORD_LIMIT));
    };
    const int l = cut(std::floor(left)), t = cut(std::floor(top));
    const int r = cut(std::ceil(right)), b = cut(std::ceil(bottom));
    if (!(r > l && b > t)) return {};
    return {l, t, r - l, b - t};
}

// Right and bottom edges are exclusive: spans 0..10 and 10..20 only touch, so the result is empty.
DamageRect Intersect(const DamageRect& a, const DamageRect& b) {
    const int l = std::max(a.x, b.x), t = std::max(a.y, b.y);
    const int r = std::min(a.x + a.w, b.x + b.w), bottom = std::min(a.y + a.h, b.y + b.h);
    if (r <= l || bottom <= t) return {};
    return {l, t, r - l, bottom - t};
}

// The box around both, which may hold pixels of neither. Both must be non-empty: an empty
// rectangle at 0,0 would stretch the box to the screen's corner.
DamageRect Union(const DamageRect& a, const DamageRect& b) {
    const int l = std::min(a.x, b.x), t = std::min(a.y, b.y);
    const int r = std::max(a.x + a.w, b.x + b.w), bottom = std::max(a.y + a.h, b.y + b.h);
    return {l, t, r - l, bottom - t};
}

long long Area(const DamageRect& r) { return static_cast<long long>(r.w) * r.h; }

bool Empty(const DamageRect& r) { return r.w <= 0 || r.h <= 0; }

// Two rectangles whose union adds at most this many pixels to theirs are drawn as one.
constexpr long long MERGE_SLACK = 64 * 64;
// Past this many rectangles the closest ones are merged: each costs a pass over the frame.
constexpr std::size_t MAX_RECTS = 8;
// Past this share of the screen a frame is drawn whole: a partial one would save little.
constexpr double WHOLE_SHARE = 0.6;
// Draws searched ahead for a match when two differ; past it both count as changed.
constexpr std::size_t LOOKAHEAD = 32;

// Keeps the list free of pairs worth joining. Two 10x10 rectangles at x 0 and 100 join, as 110x10
// = 1100 is within 200 + 4096. Two of 100x100 at x 0 and 200 stay apart, as 30000 exceeds 20000 +
// 4096. Each join shortens the list, so the restarts come to an end.
void AddMerged(std::vector<DamageRect>& rects, DamageRect r) {
    for (std::size_t i = 0; i < rects.size();) {
        const DamageRect u = Union(rects[i], r);
        if (Area(u) <= Area(rects[i]) + Area(r) + MERGE_SLACK) {
            r = u;
            rects[i] = rects.back();
            rects.pop_back();
            i = 0;  // the grown rectangle may now take in one passed before
        } else {
            ++i;
        }
    }
    rects.push_back(r);
}

}  // namespace

DamageRect FrameRecord::Reach(const Command& draw) {
    if (draw.clip || !draw.hasVertices || draw.vertexCount <= 0) return {};
    if (!(draw.bounds[2] >= draw.bounds[0] && draw.bounds[3] >= draw.bounds[1])) return {};
    // A box from 10 to 20 reaches from 9 to 21. The clip is applied after this growth, because it
    // cuts off the extra pixel too.
    DamageRect reach = Covering(draw.bounds[0] - 1, draw.bounds[1] - 1, draw.bounds[2] + 1, draw.bounds[3] + 1);
    const float* clip = draw.activeClip;
    if (clip[2] > 0 && clip[3] > 0) reach = Intersect(reach, Covering(clip[0], clip[1], clip[0] + clip[2], clip[1] + clip[3]));
    return reach;
}

// Compares contents and ignores the offsets, so a draw still matches when earlier draws came or
// went. The counts are compared first because they set the lengths of the byte comparisons. Bytes
// are stricter than values: 0.0 and -0.0 differ, which costs a redraw at most. clipRect is left
// out, so this is for draws, not clip commands.
bool FrameRecord::SameDraw(const Command& a, const FrameRecord& other, const Command& b) const {
    if (a.clip != b.clip || a.texture != b.texture || a.greyed != b.greyed || a.hasVertices != b.hasVertices ||
        a.hasIndices != b.hasIndices || a.vertexCount != b.vertexCount || a.indexCount != b.indexCount ||
        std::memcmp(a.bounds, b.bounds, sizeof a.bounds) != 0 ||
        std::memcmp(a.activeClip, b.activeClip, sizeof a.activeClip) != 0)
        return false;
    if (a.vertexCount > 0 &&
        std::memcmp(vertices.data() + a.vertexBegin, other.vertices.data() + b.vertexBegin,
                    static_cast<std::size_t>(a.vertexCount) * sizeof(Vertex)) != 0)
        return false;
    return a.indexCount <= 0 || std::memcmp(indices.data() + a.indexBegin, other.indices.data() + b.indexBegin,
                                            static_cast<std::size_t>(a.indexCount) * sizeof(int)) == 0;
}

void FrameRecord::ReplayInside(const DamageRect& area, IRenderer& target) const {
    const auto x = static_cast<float>(area.x), y = static_cast<float>(area.y);
    const auto w = static_cast<float>(area.w), h = static_cast<float>(area.h);
    DamageRect clipSet{};
    bool clipKnown = false;
    for (const Command& c : commands) {
        // Clip commands can be passed over because each draw carries the clip it was issued under.
        if (c.clip) continue;
        const DamageRect reach = Intersect(Reach(c), area);
        if (Empty(reach)) continue;
        const float* clip = c.activeClip;
        DamageRect wanted = area;
        if (clip[2] > 0 && clip[3] > 0) {
            wanted = Intersect(area, Covering(clip[0], clip[1], clip[0] + clip[2], clip[1] + clip[3]));
            if (Empty(wanted)) continue;
        }
        // Clips are compared as whole pixels, and SetClip is called only when they change, so a
        // run of draws under one clip costs one call.
        if (!clipKnown || !(wanted == clipSet)) {
            // This branch also takes draws without a clip, whose zero width must not reach the
            // calculation below.
            if (wanted == area) {
                target.SetClip(x, y, w, h);
            } else {
                // Within the area, the draw's own clip as it was given, so it rounds as before.
                const float left = std::max(clip[0], x), top = std::max(clip[1], y);
                // With an area from 0 to 100 and a clip at 10.5 of width 50, left is 10.5 and
                // right 60.5: the fractions survive.
                const float right = std::min(clip[0] + clip[2], x + w), bottom = std::min(clip[1] + clip[3], y + h);
                target.SetClip(left, top, right - left, bottom - top);
            }
            clipSet = wanted;
            clipKnown = true;
        }
        target.DrawTriangles(c.texture, c.greyed, VerticesOf(c), c.vertexCount, IndicesOf(c), c.indexCount);
    }
    // Leaves the clip at the area even when nothing was drawn or the last draw used a narrower
    // one.
    if (!clipKnown || !(clipSet == area)) target.SetClip(x, y, w, h);
}

bool FindDamage(const FrameRecord& before, const FrameRecord& after, int screenWidth, int screenHeight,
                std::vector<DamageRect>& out) {
    out.clear();
    // Another clear colour can change pixels that no draw covers, so rectangles around draws would
    // not be enough.
    if (!(before.ClearColor() == after.ClearColor())) return false;
    const DamageRect screen{0, 0, std::max(0, screenWidth), std::max(0, screenHeight)};
    const auto& a = before.Commands();
    const auto& b = after.Commands();
    // Cutting to the screen first means that changes outside it add no rectangle.
    const auto damage = [&](const FrameRecord::Command& c) {
        const DamageRect r = Intersect(FrameRecord::Reach(c), screen);
        if (!Empty(r)) AddMerged(out, r);
    };
    // Steps over clip commands and gives the list's size when no draw is left. A changed clip
    // still shows, since SameDraw compares activeClip.
    const auto nextDraw = [](const std::vector<FrameRecord::Command>& list, std::size_t i) {
        while (i < list.size() && list[i].clip) ++i;
        return i;
    };
    // Matched draws keep their order, so a pixel outside every unmatched draw's reach sees the
    // same draws, in the same order, in both frames.
    std::size_t i = nextDraw(a, 0), j = nextDraw(b, 0);
    while (i < a.size() && j < b.size()) {
        if (before.SameDraw(a[i], after, b[j])) {
            i = nextDraw(a, i + 1);
            j = nextDraw(b, j + 1);
            continue;
        }
        // The nearest re-match: draws gone from before, or new in after.
        std::size_t skipA = 0, skipB = 0;
        // Looks for the draw b[j] further on in a. With A B C before and A C after, B meets C, the
        // search finds C one draw on, and only B is damaged.
        for (std::size_t k = nextDraw(a, i + 1), n = 1; k < a.size() && n <= LOOKAHEAD; k = nextDraw(a, k + 1), ++n)
            if (before.SameDraw(a[k], after, b[j])) {
                skipA = n;
                break;
            }
        for (std::size_t k = nextDraw(b, j + 1), n = 1; k < b.size() && n <= LOOKAHEAD; k = nextDraw(b, k + 1), ++n)
            if (after.SameDraw(b[k], before, a[i])) {
                skipB = n;
                break;
            }
        // The shorter skip wins, and a tie drops from before. When A B becomes B A, A is damaged
        // in the old frame, B matches, and A is damaged again as a leftover of the new one.
        if (skipA > 0 && (skipB == 0 || skipA <= skipB)) {
            for (std::size_t n = 0; n < skipA; ++n, i = nextDraw(a, i + 1)) damage(a[i]);
        } else if (skipB > 0) {
            for (std::size_t n = 0; n < skipB; ++n, j = nextDraw(b, j + 1)) damage(b[j]);
        } else {
            damage(a[i]);
            damage(b[j]);
            i = nextDraw(a, i + 1);
            j = nextDraw(b, j + 1);
        }
        if (out.size() > 4 * MAX_RECTS) break;  // many scattered changes: drawn whole below
    }
    if (out.size() <= 4 * MAX_RECTS) {
        // At most one list has draws left here, and they have no partner. After the early break
        // this is skipped, so the count stays over the limit and the frame is drawn whole.
        for (; i < a.size(); i = nextDraw(a, i + 1)) damage(a[i]);
        for (; j < b.size(); j = nextDraw(b, j + 1)) damage(b[j]);
    }
    if (out.size() > 4 * MAX_RECTS) return false;
    while (out.size() > MAX_RECTS) {
        std::size_t bestI = 0, bestJ = 1;
        long long bestGrowth = std::numeric_limits<long long>::max();
        for (std::size_t p = 0; p < out.size(); ++p)
            for (std::size_t q = p + 1; q < out.size(); ++q) {
                // Negative when the two overlap, so overlapping rectangles are joined first: two
                // equal 10x10 ones give 100 - 200 = -100.
                const long long growth = Area(Union(out[p], out[q])) - Area(out[p]) - Area(out[q]);
                if (growth < bestGrowth) {
                    bestGrowth = growth;
                    bestI = p;
                    bestJ = q;
                }
            }
        const DamageRect merged = Union(out[bestI], out[bestJ]);
        // bestI is below bestJ, so moving the last rectangle into bestJ's place leaves bestI
        // valid.
        out[bestJ] = out.back();
        out.pop_back();
        out[bestI] = merged;
    }
    // Overlaps count twice here. On a 1920x1080 screen the limit is 0.6 x 2073600 = 1244160
    // pixels. With no damage the total is 0 and the result is true with an empty list.
    long long total = 0;
    for (const DamageRect& r : out) total += Area(r);
    return static_cast<double>(total) <= WHOLE_SHARE * static_cast<double>(Area(screen));
}

// Ignores the rectangles and replays the whole frame, clear included, so the result does not
// depend on them.
void IRenderer::DrawFrame(const FrameRecord& frame, const DamageRect* damage, int damageCount) {
    (void)damage;
    (void)damageCount;
    frame.Replay(*this);
}

// Unlike SameDraw, this includes clip commands and their place in the order. Bounds, active clips
// and offsets need no check of their own, as they follow from the values compared here; with equal
// counts, the arrays can be compared in one go.
bool FrameRecord::operator==(const FrameRecord& o) const {
    if (!(clear == o.clear) || commands.size() != o.commands.size() || vertices.size() != o.vertices.size() ||
        indices.size() != o.indices.size())
        return false;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const Command& a = commands[i];
        const Command& b = o.commands[i];
        if (a.clip != b.clip || a.texture != b.texture || a.greyed != b.greyed || a.hasVertices != b.hasVertices ||
            a.hasIndices != b.hasIndices || a.vertexCount != b.vertexCount || a.indexCount != b.indexCount ||
            std::memcmp(a.clipRect, b.clipRect, sizeof a.clipRect) != 0)
            return false;
    }
    // Vertices are plain floats: compared bit for bit, as the renderer would see them.
    return (vertices.empty() || std::memcmp(vertices.data(), o.vertices.data(), vertices.size() * sizeof(Vertex)) == 0) &&
           std::equal(indices.begin(), indices.end(), o.indices.begin());
}

}  // namespace Brackle::Engine
