#pragma once
// One frame's draw calls as a renderer was handed them: the clear colour, then every draw
// (texture, greying, vertices, indices) and clip change in call order. The frame recorder keeps
// two to tell an unchanged frame from a new one; a renderer that draws later (a screenshot of a
// frame it only recorded) keeps the last finished one to draw it again.
//
// Recording copies the caller's vertices as they are, so a frame costs one copy per call and
// no conversion; whoever replays it converts what it draws. Storage is reused from frame to
// frame, so steady frames do not allocate.
#include <cstddef>
#include <vector>

#include "platform/engine/Backend.h"

namespace Brackle::Engine {

class FrameRecord {
public:
    struct Command {
        bool clip = false;
        TextureHandle texture = 0;
        bool greyed = false;
        float clipRect[4] = {0, 0, 0, 0};  // x, y, w, h as passed to SetClip
        // Counts as the caller passed them (a renderer judges bad ones); null pointers kept.
        bool hasVertices = false, hasIndices = false;
        int vertexCount = 0, indexCount = 0;
        std::size_t vertexBegin = 0, indexBegin = 0;
        // A draw's own: the box around its vertices (left, top, right, bottom; empty without
        // vertices) and the clip in force when it was issued (w <= 0: none), so a draw can be
        // compared and placed without the commands before it.
        float bounds[4] = {0, 0, 0, 0};
        float activeClip[4] = {0, 0, 0, 0};
    };

    // Starts a new frame: the calls of the last one are dropped, their storage kept.
    void Begin(Color clear);
    void AddTriangles(TextureHandle texture, bool greyed, const Vertex* vertices, int vertexCount, const int* indices,
                      int indexCount);
    void AddClip(float x, float y, float w, float h);

    Color ClearColor() const { return clear; }
    const std::vector<Command>& Commands() const { return commands; }
    // The pointers the command's call had: null where it passed null, else its recorded
    // elements (a non-null pointer to nothing still points somewhere, as it did).
    const Vertex* VerticesOf(const Command& c) const;
    const int* IndicesOf(const Command& c) const;

    // Issues the frame on `target` as it was recorded, BeginFrame to EndFrame.
    void Replay(IRenderer& target) const;
    // Issues, without BeginFrame or EndFrame, the draws that reach into `area`, each clipped to
    // `area` and its own clip; the clip is left at `area`.
    void ReplayInside(const DamageRect& area, IRenderer& target) const;
    // The pixels a draw can touch: its vertices' box within its clip, grown by a pixel for
    // filtering and rounding, as whole pixels; empty (w == 0) when it touches none.
    static DamageRect Reach(const Command& draw);
    // Whether two draws of two records paint the same pixels (same texture, vertices, indices
    // and clip).
    bool SameDraw(const Command& a, const FrameRecord& other, const Command& b) const;

    // The same calls with the same values, bit for bit.
    bool operator==(const FrameRecord& o) const;

private:
    Color clear{0, 0, 0, 1};
    std::vector<Command> commands;
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    float clipNow[4] = {0, 0, 0, 0};
};

// Where `after` may differ in pixels from `before`, both drawn on a screen of the given size:
// false when it is best drawn whole (another clear colour, or damage over most of the screen),
// else true with a few rectangles in `out` (none when nothing changed). The rectangles cover
// every draw of either frame that is not matched, in order, by an equal draw of the other, at
// its place in its own frame: a moved picture damages where it was and where it is.
bool FindDamage(const FrameRecord& before, const FrameRecord& after, int screenWidth, int screenHeight,
                std::vector<DamageRect>& out);

}  // namespace Brackle::Engine
