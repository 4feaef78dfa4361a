/*
 * Flattens a frame's draw calls into one command list with shared vertex and index arrays, to be
 * replayed on a renderer or compared with another frame. Begin empties all three, the Add methods
 * append in call order, and Replay gets its pointers back through VerticesOf and IndicesOf. Those
 * pointers hold only until the next Begin or AddTriangles.
 */
#include "platform/engine/FrameRecord.h"

#include <algorithm>
#include <cstring>

namespace Brackle::Engine {

void FrameRecord::Begin(Color c) {
    clear = c;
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
    // Offsets, not pointers, because the arrays move as they grow. After a first draw of 4
    // vertices and 6 indices the second begins at 4 and 6; its indices are copied unchanged and
    // still count from its own first vertex.
    c.vertexBegin = vertices.size();
    c.indexBegin = indices.size();
    if (v && vertexCount > 0) vertices.insert(vertices.end(), v, v + vertexCount);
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
    commands.push_back(c);
}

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

// The begin offsets need no comparison: they follow from the counts and null flags of the commands
// before. Comparing bits makes 0.0 and -0.0 differ, which at worst reports an unchanged frame as
// new. Empty vertex arrays skip memcmp, as their data pointer may be null.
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
