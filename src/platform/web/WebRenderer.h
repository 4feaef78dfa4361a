#pragma once
// IRenderer on the page's WebGL canvas: textured triangles with per-vertex colour in batches,
// the clip as a scissor, greyed drawing in the shader. SVG pictures are rasterised by the
// browser at the size asked for (the page decodes every picture before the game starts, so a
// rasterisation is synchronous), PNGs come through stb_image and text through stb_truetype.
#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Backend.h"
#include "platform/engine/PictureCache.h"
#include "platform/web/WebText.h"

namespace Brackle::Engine {

class WebRenderer final : public IRenderer, private RasterMaker {
public:
    struct Options {
        // Distinct text textures kept; the least recently used one goes first.
        std::size_t textCacheCapacity = 256;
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

    void BeginFrame(Color clear) override;
    void DrawTriangles(TextureHandle texture, bool greyed, const Vertex* vertices, int vertexCount,
                       const int* indices, int indexCount) override;
    void SetClip(float x, float y, float w, float h) override;
    void EndFrame() override;

    // Reads the canvas back: the last finished frame while the animation frame that drew it
    // runs (all of the game's code does), a blank one after the browser has shown it.
    bool SaveScreenshot(const std::string& pngPath) override;

    int Width() const override { return width; }
    // Pictures rasterised so far (a raster made again after eviction counts again).
    std::size_t PictureRasterisations() const { return pictures.Rasterisations(); }
    int Height() const override { return height; }
    // Follows the canvas's backing size (the page sets it on resize).
    void SetSize(int w, int h);

private:
    // A text texture's handle. Picture handles are the picture cache's; they stay valid when
    // their raster is evicted, which is made again.
    struct Texture {
        std::uint32_t gl = 0;
        int width = 0, height = 0;
        std::string key;  // its cache key
        std::list<TextureHandle>::iterator lru;
    };

    std::uint32_t Upload(const std::uint8_t* rgba, int w, int h);
    // The picture cache's pixels: one GL texture per raster (greyed in the shader).
    bool MakeRaster(const std::string& path, int w, int h, PictureRaster& raster) override;
    void DropRaster(PictureRaster& raster) override;
    bool Readable(const std::string&) override { return true; }
    void CannotLoad(const std::string& path, bool lookedForOnly) override;
    void RemoveText(TextureHandle handle);
    // Evicts text past its capacity and pictures past their budget.
    void KeepBudgets();
    void Flush();

    Options options;
    int width = 1, height = 1;
    WebText text;
    std::unordered_map<TextureHandle, Texture> textures;  // text only
    std::unordered_map<std::string, TextureHandle> textCache;
    std::list<TextureHandle> textLru;  // front = most recent
    TextureHandle nextHandle = 1;
    std::string keyBuffer;

    std::uint32_t program = 0, buffer = 0, white = 0;
    int screenUniform = -1, greyedUniform = -1;
    std::vector<float> batch;  // x, y, u, v, r, g, b, a per vertex
    std::uint32_t batchTexture = 0;
    bool batchGreyed = false;
    bool frameOpen = false;
    PictureCache pictures;  // last: its rasters are dropped first, while the batch still exists
};

}  // namespace Brackle::Engine
