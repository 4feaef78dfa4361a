#include "platform/engine/FramePacing.h"

#include <algorithm>
#include <cstring>

namespace Brackle::Engine {

double FrameSleepSeconds(double now, double lastFrameStart, int targetFrameRate) {
    if (targetFrameRate <= 0) return 0;
    const double period = 1.0 / targetFrameRate;
    const double wait = lastFrameStart + period - now;
    // A clock that went backwards (or a stale start) must not stall the loop for long.
    return std::clamp(wait, 0.0, period);
}

void FrameRecorder::Frame::Clear() {
    commands.clear();
    vertices.clear();
    indices.clear();
}

bool FrameRecorder::Frame::operator==(const Frame& o) const {
    if (!(clear == o.clear) || commands.size() != o.commands.size() || vertices.size() != o.vertices.size() ||
        indices.size() != o.indices.size())
        return false;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const Command& a = commands[i];
        const Command& b = o.commands[i];
        if (a.clip != b.clip || a.texture != b.texture || a.greyed != b.greyed || a.hasVertices != b.hasVertices ||
            a.hasIndices != b.hasIndices || a.vertexCount != b.vertexCount || a.indexCount != b.indexCount || std::memcmp(a.clipRect, b.clipRect, sizeof a.clipRect) != 0)
            return false;
    }
    // Vertices are plain floats: compared bit for bit, as the renderer would see them.
    return std::memcmp(vertices.data(), o.vertices.data(), vertices.size() * sizeof(Vertex)) == 0 &&
           std::equal(indices.begin(), indices.end(), o.indices.begin());
}

void FrameRecorder::BeginFrame(Color clear) {
    recording.Clear();
    recording.clear = clear;
}

void FrameRecorder::DrawTriangles(TextureHandle texture, bool greyed, const Vertex* vertices, int vertexCount,
                                  const int* indices, int indexCount) {
    Command c{false, texture, greyed, {0, 0, 0, 0}, vertices != nullptr, indices != nullptr,
              vertexCount, indexCount, recording.vertices.size(), recording.indices.size()};
    if (vertices && vertexCount > 0) recording.vertices.insert(recording.vertices.end(), vertices, vertices + vertexCount);
    if (indices && indexCount > 0) recording.indices.insert(recording.indices.end(), indices, indices + indexCount);
    recording.commands.push_back(c);
}

void FrameRecorder::SetClip(float x, float y, float w, float h) {
    recording.commands.push_back({true, 0, false, {x, y, w, h}, false, false, 0, 0, 0, 0});
}

bool FrameRecorder::SameAsShown() const { return shownValid && recording == shown; }

void FrameRecorder::Show() {
    target.BeginFrame(recording.clear);
    for (const Command& c : recording.commands) {
        if (c.clip) {
            target.SetClip(c.clipRect[0], c.clipRect[1], c.clipRect[2], c.clipRect[3]);
            continue;
        }
        // A non-null pointer with nothing behind it still points somewhere, as it did.
        static const Vertex noVertex{};
        static const int noIndex = 0;
        const Vertex* v = !c.hasVertices ? nullptr
                          : c.vertexCount > 0 ? recording.vertices.data() + c.vertexBegin
                                              : &noVertex;
        const int* ix = !c.hasIndices ? nullptr : c.indexCount > 0 ? recording.indices.data() + c.indexBegin : &noIndex;
        target.DrawTriangles(c.texture, c.greyed, v, c.vertexCount, ix, c.indexCount);
    }
    target.EndFrame();
    std::swap(recording, shown);  // both keep their capacity
    shownValid = true;
}

}  // namespace Brackle::Engine
