#pragma once
// IRenderer over an SDL_Renderer: a window's renderer (accelerated or software) or a software
// renderer drawing into an SDL_Surface. Pictures come through SDL2_image, text through SDL2_ttf.
//
// Every frame's draw calls are also kept (a FrameRecord: vertices, indices, clip changes), so a
// screenshot of the last finished frame can be drawn again on demand: into an off-screen
// texture for a window, into the surface itself for an off-screen renderer. This is what lets
// a headless run skip rasterising altogether and still save any frame as a PNG.
#include <SDL2/SDL.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Backend.h"
#include "platform/engine/FrameRecord.h"
#include "platform/engine/PictureBucket.h"
#include "platform/engine/PictureCache.h"
#include "platform/engine/TextCache.h"
#include "platform/engine/Threads.h"

typedef struct _TTF_Font TTF_Font;

namespace Brackle::Engine {

class SdlRenderer final : public IRenderer, private RasterMaker, private TextMaker {
public:
    enum class Target {
        Window,   // presents to a window; the back buffer is gone after EndFrame
        Surface,  // draws into an SDL_Surface that keeps its pixels
    };

    struct Options {
        // Bytes of text pixels kept; the least recently drawn go first (never the current
        // frame's), so a score that changes every move does not pile up textures. A text
        // whose pixels went is made again when it is next drawn.
        std::size_t textCacheBytes = TextCache::Options{}.budgetBytes;
        // Bytes of picture pixels (greyed twins included) kept; the least recently used
        // picture goes first, but never one drawn in the current frame.
        std::size_t pictureCacheBytes = std::size_t{64} << 20;
        // True: an SVG is rasterised once per size bucket (see PictureBucket) and drawn scaled
        // down a little, so a picture animated through many sizes is not rasterised at each.
        // False: every asked size is rasterised exactly.
        bool pictureBuckets = true;
        // False: BeginFrame and DrawTriangles only record; pixels are made when a screenshot
        // is asked for. Only meaningful for Target::Surface.
        bool rasterise = true;
    };

    // `renderer` is not owned and must outlive this object. Width/Height report the logical
    // size, which the window backend sets with SDL_RenderSetLogicalSize.
    SdlRenderer(SDL_Renderer* renderer, Target target, int logicalWidth, int logicalHeight);
    SdlRenderer(SDL_Renderer* renderer, Target target, int logicalWidth, int logicalHeight, Options options);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    TextureHandle LoadTexture(const std::string& path, int width = 0, int height = 0) override;
    TextureInfo GetTextureInfo(TextureHandle texture) const override;
    // Rasterises now when the renderer makes pixels (a window, or a surface that rasterises);
    // a recording renderer makes a picture's pixels only for a screenshot, so it does nothing.
    // A window's SVGs are rasterised on a worker thread, so a loading screen's frames stay
    // short; their textures are made at the start of a later frame (PreparingPictures until
    // then). A draw of a picture still on the worker waits for it.
    void PreparePicture(const std::string& path, int width, int height) override;
    bool PreparesPictures() const override { return Rasterise(); }
    bool PreparingPictures() const override { return !pendingRasters.empty(); }
    void FinishPreparing() override;
    TextureHandle RenderText(const TextStyle& style, const std::string& utf8) override;
    TextureInfo MeasureText(const TextStyle& style, const std::string& utf8) override;
    std::uint64_t TextForgets() const override { return texts.Forgets(); }

    void BeginFrame(Color clear) override;
    void DrawTriangles(TextureHandle texture, bool greyed, const Vertex* vertices, int vertexCount,
                       const int* indices, int indexCount) override;
    void SetClip(float x, float y, float w, float h) override;
    void EndFrame() override;
    // With damage, clears and redraws only those rectangles over the last frame's pixels: a
    // surface keeps them, a window's frames are drawn into a layer texture of the window's
    // pixel size that is copied to the window at each present (its back buffer is undefined
    // after presenting).
    void DrawFrame(const FrameRecord& frame, const DamageRect* damage, int damageCount) override;
    bool RepaintsDamage() const override;

    bool SaveScreenshot(const std::string& pngPath) override;
    // A surface's last finished frame drawn again whole over what it holds (what a frame drawn
    // only where it changed must equal); false for a window, or with no finished frame.
    bool RedrawFinishedWhole();

    int Width() const override { return logicalWidth; }
    int Height() const override { return logicalHeight; }

    void SetRasterise(bool on) { options.rasterise = on; }
    bool Rasterise() const { return options.rasterise || target == Target::Window; }

    // Bytes of text pixels held, texts that hold pixels, and text renders so far (again after
    // an eviction included).
    std::size_t CachedTextBytes() const { return texts.Bytes(); }
    std::size_t CachedTextCount() const { return texts.WithPixels(); }
    std::size_t TextRenders() const { return texts.Renders(); }
    // Bytes of the rasterised pictures held, and how many rasterisations (greyed twins and
    // pictures made again after eviction included) were made so far.
    std::size_t CachedPictureBytes() const { return pictures.Bytes(); }
    std::size_t PictureRasterisations() const { return pictures.Rasterisations(); }
    // Told of every picture rasterised (greyed twins aside), with the size it was asked for.
    void OnPictureRasterised(std::function<void(const std::string& path, int width, int height)> observer) {
        pictures.onRasterise = std::move(observer);
    }

    SDL_Renderer* Native() const { return renderer; }

private:
    // An SVG is rasterised at the asked size times rasterScale (a PNG at its own size).
    SDL_Surface* LoadSurface(const std::string& path, int width, int height) const;
    // The same at a given scale; touches nothing of the renderer, so a worker may call it.
    static SDL_Surface* LoadSurfaceAt(const std::string& path, int width, int height, float scale);
    // Textures for the rasters the worker finished, for a slice of the frame's time at most
    // (one at least), so a frame after a burst of prepared pictures stays short.
    void InstallPrepared();
    // What the worker finished, taken over for installing.
    void TakeFinished();
    // The texture of one finished raster (or its surface freed when the raster was dropped).
    void Install(std::uint64_t job, SDL_Surface* surface);
    // Waits for the worker's raster of `raster` alone and installs it.
    void InstallNow(const PictureRaster& raster);
    // Window pixels per logical pixel, rounded up to sixteenths and at most 1: a window smaller
    // than the logical screen needs no pictures finer than it shows. 1 for other targets.
    float OutputRasterScale() const;
    // The picture cache's pixels: a texture per raster, its greyed twin made on first greyed draw.
    bool MakeRaster(const std::string& path, int width, int height, PictureRaster& raster) override;
    void DropRaster(PictureRaster& raster) override;
    // Whether the file opens for reading; asked once per path.
    bool Readable(const std::string& path) override;
    void CannotLoad(const std::string& path, bool lookedForOnly) override;
    SDL_Texture* MakeTexture(SDL_Surface* surface) const;
    TTF_Font* Font(const TextStyle& style);
    std::string BoldSibling(const std::string& path) const;
    // The rendered text surface (white); nullptr when the font fails or the text is empty.
    SDL_Surface* RenderTextSurface(TTF_Font* font, const TextStyle& style, const std::string& utf8);
    // The text cache's pixels: a texture per text (white; greyed text is the same).
    bool MakeText(const TextStyle& style, const std::string& utf8, bool sizeOnly, TextPixels& out) override;
    void DropText(TextPixels& text) override;
    SDL_Texture* Resolve(TextureHandle handle, bool greyed);
    void Clear(Color clear);
    void ApplyClip(const FrameRecord::Command& command);
    void Draw(const FrameRecord& frame, const FrameRecord::Command& command);
    void DrawRaw(TextureHandle handle, bool greyed, const Vertex* source, int vertexCount, const int* indices,
                 int indexCount);
    // Binds what a window's frame is drawn into (the layer, made or remade at the window's
    // pixel size); false when the layer's old pixels are gone (new, or no layer at all).
    bool BindLayer();
    void PresentLayer();
    void Replay(const FrameRecord& frame);
    bool ReadAndWrite(const std::string& pngPath);
    void LogOnce(const std::string& key, const std::string& message);

    SDL_Renderer* renderer;
    Target target;
    int logicalWidth, logicalHeight;
    Options options;

    std::unordered_map<std::string, TTF_Font*> fonts;             // failures cached as nullptr
    std::unordered_map<std::string, bool> logged;
    std::unordered_map<std::string, bool> readable;
    TextureHandle nextHandle = 1;
    float rasterScale = 1;  // before the caches: their pixels are made at this scale
    // After what their pixels need; each drops its textures as it goes.
    TextCache texts;
    PictureCache pictures;

    FrameRecord current, finished;
    bool frameOpen = false;
    bool hasFinished = false;
    bool finishedRasterised = false;
    SDL_Texture* captureTarget = nullptr;
    SDL_Texture* layer = nullptr;          // a window's frame, see DrawFrame
    int layerWidth = 0, layerHeight = 0;
    bool layerFailed = false;              // no render targets: whole frames straight to the window
    bool pixelsHoldFinished = false;       // what is drawn on the target is `finished`, whole
    bool replayingInside = false;          // DrawFrame is issuing a recorded frame's parts
    bool softwareRasteriser = false;       // SDL's own triangle rasteriser, with its size limit
    // Reused, so steady frames do not allocate: a command's vertices in SDL's form, and cut
    // up for the software rasteriser.
    std::vector<SDL_Vertex> sdlVertices;
    std::vector<SDL_Vertex> splitVertices;
    // Prepared SVGs on the worker: the rasters waiting for their pixels, by job, and the
    // surfaces it finished (null where it failed).
    std::unique_ptr<SerialWorker> rasterWorker;
    bool preparingAsync = false;
    std::uint64_t nextRasterJob = 0;
    struct PendingRaster {
        PictureRaster* raster = nullptr;
        std::uint64_t ticket = 0;  // the worker's, to wait for this one alone
    };
    std::unordered_map<std::uint64_t, PendingRaster> pendingRasters;
    std::mutex finishedMutex;
    std::vector<std::pair<std::uint64_t, SDL_Surface*>> finishedRasters;  // the worker's, locked
    std::vector<std::pair<std::uint64_t, SDL_Surface*>> installing;       // taken, not yet textures
};

// How many parts each side of the command's triangles is cut into so that SDL's software
// rasteriser stays inside its integer range with a texture of that size (0 x 0: untextured);
// 1 when no triangle needs it.
int SoftwareSplitFactor(const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                        int textureWidth, int textureHeight);
// The texture rectangle and the screen rectangle of a quad (4 vertices, two triangles) drawn
// upright, unflipped and in one colour, which a copy draws as the triangles would (an
// untextured one, texture size 0 x 0, a fill: only its place); false for any other shape.
bool AsRectangleCopy(const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                     int textureWidth, int textureHeight, SDL_Rect& source, SDL_FRect& place);
// Every triangle cut into n x n smaller ones with interpolated colour and texture coordinates,
// as a plain triangle list in `out`.
void SplitTriangles(const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount, int n,
                    std::vector<SDL_Vertex>& out);

// Luminance greyscale in place, alpha kept; the surface must be 32-bit ARGB8888.
void DesaturateSurface(SDL_Surface* surface);

}  // namespace Brackle::Engine
