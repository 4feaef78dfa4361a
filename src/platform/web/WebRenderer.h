#pragma once
// IRenderer on the page's WebGL canvas: textured triangles with per-vertex colour, gathered for
// the whole frame and drawn in runs at its end, the clip as a scissor, greyed drawing in the
// shader. SVG pictures are rasterised by the browser at the size asked for, at once when the
// page has decoded the picture; one asked for before its decode has finished is blank until
// the page fills its texture in (the page decodes the pictures asked for first). PNGs come
// through stb_image and text through stb_truetype.
#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Backend.h"
#include "platform/engine/PictureCache.h"
#include "platform/engine/TextCache.h"
#include "platform/web/WebText.h"

namespace Brackle::Engine {

class WebRenderer final : public IRenderer, private RasterMaker, private TextMaker {
public:
    struct Options {
        // Bytes of text pixels kept; the least recently drawn go first (never the current
        // frame's), and an evicted text is made again when it is next drawn.
        std::size_t textCacheBytes = TextCache::Options{}.budgetBytes;
        // Bytes of picture pixels kept; the least recently used picture not drawn in the
        // current frame goes first. An SVG asked for at both sides is rasterised once per size
        // bucket (PictureBucket) and drawn scaled down a little.
        std::size_t pictureCacheBytes = std::size_t{64} << 20;
    };

    // The WebGL context of the canvas must be current.
    WebRenderer();
    explicit WebRenderer(Options options);
    ~WebRenderer() override;
    WebRenderer(const WebRenderer&) = delete;
    WebRenderer& operator=(const WebRenderer&) = delete;

    TextureHandle LoadTexture(const std::string& path, int width = 0, int height = 0) override;
    TextureInfo GetTextureInfo(TextureHandle texture) const override;
    void PreparePicture(const std::string& path, int width, int height) override;
    bool PreparesPictures() const override { return true; }
    TextureHandle RenderText(const TextStyle& style, const std::string& utf8) override;
    TextureInfo MeasureText(const TextStyle& style, const std::string& utf8) override;
    std::uint64_t TextForgets() const override { return texts.Forgets(); }

    void BeginFrame(Color clear) override;
    void DrawTriangles(TextureHandle texture, bool greyed, const Vertex* vertices, int vertexCount,
                       const int* indices, int indexCount) override;
    void SetClip(float x, float y, float w, float h) override;
    void EndFrame() override;
    // With damage, clears and redraws only those rectangles, scissored, over the pixels the
    // canvas kept (its drawing buffer is preserved), in one submission as a whole frame has.
    // Rectangles close together are drawn as one box; far apart (a score at the top while the
    // tray animates at the bottom) each is a box of its own, since the pixels between them
    // would cost far more to fill than the few draws each box repeats.
    void DrawFrame(const FrameRecord& frame, const DamageRect* damage, int damageCount) override;
    bool RepaintsDamage() const override { return keepsPixels; }
    // Whether the canvas keeps its drawing buffer between frames (the backend's choice).
    void SetKeepsPixels(bool on) { keepsPixels = on; }

    // The last finished frame: drawn again from what it handed to WebGL (the canvas keeps no
    // frame once the browser has shown it, and an unchanged frame is not drawn at all), then
    // read back.
    bool SaveScreenshot(const std::string& pngPath) override;

    int Width() const override { return width; }
    // Pictures rasterised so far (a raster made again after eviction counts again).
    std::size_t PictureRasterisations() const { return pictures.Rasterisations(); }
    int Height() const override { return height; }
    // The screen the game lays out (w x h) and the canvas's backing size, which the page sets.
    // They differ for a while after the page changed the backing size to hold the frame rate:
    // the frame is then drawn scaled into the canvas with the textures it has, so nothing is
    // laid out or rasterised again until the game takes the new size.
    void SetSize(int w, int h, int backingW, int backingH);
    int BackingWidth() const { return backingWidth; }
    int BackingHeight() const { return backingHeight; }

    // What handing frames to WebGL has cost so far.
    struct FrameStats {
        std::uint64_t frames = 0, drawCalls = 0, uploads = 0, vertices = 0;
        // Draws of a handle that drew nothing (unknown, or its pixels could not be made).
        std::uint64_t missed = 0;
        // Frames drawn whole, and canvas pixels cleared for all frames (what fill costs).
        std::uint64_t wholeFrames = 0, pixelsCleared = 0;
    };
    const FrameStats& TotalStats() const { return stats; }
    // A test's check of the damaged-box drawing: with it on, every frame drawn in boxes is
    // read back, drawn again whole and read back again, and the pixels that differ counted.
    // Slow (two reads of the canvas a frame); the canvas ends with the whole frame.
    struct PartialCheck {
        std::uint64_t frames = 0, differingPixels = 0, worstFramePixels = 0;
        int firstX = -1, firstY = -1;  // a differing pixel, canvas pixels y down
    };
    void CheckPartialFrames(bool on) { checkPartial = on; }
    const PartialCheck& PartialFrameCheck() const { return partialCheck; }
    // Texts rendered so far (again after an eviction included).
    std::size_t TextRenders() const { return texts.Renders(); }

private:
    std::uint32_t Upload(const std::uint8_t* rgba, int w, int h);
    // The picture cache's pixels: one GL texture per raster (greyed in the shader).
    bool MakeRaster(const std::string& path, int w, int h, PictureRaster& raster) override;
    void DropRaster(PictureRaster& raster) override;
    bool Readable(const std::string&) override { return true; }
    void CannotLoad(const std::string& path, bool lookedForOnly) override;
    // The text cache's pixels: one GL texture per text.
    bool MakeText(const TextStyle& style, const std::string& utf8, bool sizeOnly, TextPixels& out) override;
    void DropText(TextPixels& text) override;

    Options options;
    int width = 1, height = 1;                // the game's
    int backingWidth = 1, backingHeight = 1;  // the canvas's
    WebText text;
    std::vector<std::uint8_t> textPixels;  // reused by MakeText
    TextureHandle nextHandle = 1;

    // A frame is gathered whole and handed to WebGL at its end: one vertex upload, then one
    // draw per run of triangles that share a texture and the greyed state, with the clip
    // changes in between (each WebGL call is costly in the browser, each draw on SwiftShader).
    // A draw joins an earlier run of its texture when nothing drawn since overlaps it, so
    // interleaved pictures that do not overlap (a board's cells and their frames) draw in
    // two runs instead of one per picture; the pixels are the same.
    struct PackedVertex {
        float x, y, u, v;
        std::uint8_t rgba[4];
    };
    struct Box {
        float left = 0, top = 0, right = 0, bottom = 0;
        bool Overlaps(const Box& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
        void Add(const Box& o);
    };
    struct Command {
        std::uint32_t texture = 0;  // 0 with a clip change
        bool greyed = false;
        bool clip = false;
        bool clear = false;  // a clip change that also clears inside it (a damaged box)
        int scissor[4] = {0, 0, 0, 0};  // x, y from the bottom, w, h; w < 0: no clip
        int first = 0, count = 0;       // vertices
        Box box;                        // of the vertices
    };
    struct Frame {
        Color clear;
        std::vector<PackedVertex> vertices;
        std::vector<Command> commands;
    };
    // A draw call as submitted: its commands' vertex ranges, chained through `pieces`.
    struct Run {
        const Command* command = nullptr;  // the first (texture, greyed, clip)
        Box box;                           // around all its pieces
        int firstPiece = -1, lastPiece = -1;
    };
    struct Piece {
        int first = 0, count = 0, next = -1;
        Box box;
    };
    // Whether anything of `run` overlaps `box`.
    bool Overlaps(const Run& run, const Box& box) const;
    // Runs searched back for one to join; past it a draw starts a run of its own.
    static constexpr std::size_t JOIN_LOOKBACK = 64;
    // Starts gathering a frame, the canvas cleared whole or (for damaged boxes) not at all.
    void OpenFrame(Color clear, bool whole);
    // Draws the commands gathered since the last submission.
    void Submit();
    // x, y from the bottom, w, h; w < 0 turns the clip off.
    static void ApplyScissor(const int* scissor);
    // The canvas's scissor for a clip of the game's pixels (left, top, right, bottom), within
    // the damaged box being drawn, if any.
    void ToScissor(int left, int top, int right, int bottom, int* scissor) const;
    // Clears `box` (canvas pixels, y down) and clips what follows to it.
    void ClearBox(const DamageRect& box);
    // The commands not yet submitted draw `gl`.
    bool Pending(std::uint32_t gl) const;

    std::uint32_t program = 0, buffer = 0, white = 0;
    int screenUniform = -1, greyedUniform = -1;
    float greyedValue = -1;  // the uniform as last set
    Frame frame, shown;  // the one being gathered, the last one finished (for a screenshot)
    std::size_t submitted = 0;  // commands of `frame` already drawn
    std::vector<Run> runs;               // reused by Submit
    std::vector<Piece> pieces;
    std::vector<PackedVertex> ordered;
    int clipState[4] = {-1, 0, 0, 0};  // the clip as the gathered commands leave it
    std::vector<DamageRect> boxes;     // reused by DrawFrame
    bool inBox = false;                // clips are cut to `box` (canvas pixels, y down)
    DamageRect box;
    FrameStats stats;
    bool frameOpen = false;
    bool keepsPixels = false;
    bool holdsLastFrame = false;  // the canvas shows the last frame finished, whole
    bool checkPartial = false;
    PartialCheck partialCheck;
    std::vector<std::uint8_t> checkPixels[2];
    void ReadCanvas(std::vector<std::uint8_t>& into) const;
    void CheckAgainstWhole(const FrameRecord& record);
    // Last: their pixels are dropped first, while the batch still exists.
    TextCache texts;
    PictureCache pictures;
};

}  // namespace Brackle::Engine
