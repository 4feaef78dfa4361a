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
#include "platform/web/WebText.h"

namespace Brackle::Engine {

class WebRenderer final : public IRenderer {
public:
    struct Options {
        // Distinct text textures kept; the least recently used one goes first.
        std::size_t textCacheCapacity = 256;
        // Bytes of picture pixels kept; the least recently used picture not drawn in the
        // current frame goes first.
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
    TextureHandle RenderText(const TextStyle& style, const std::string& utf8) override;
    TextureInfo MeasureText(const TextStyle& style, const std::string& utf8) override;

    void BeginFrame(Color clear) override;
    void DrawTriangles(TextureHandle texture, bool greyed, const Vertex* vertices, int vertexCount,
                       const int* indices, int indexCount) override;
    void SetClip(float x, float y, float w, float h) override;
    void EndFrame() override;

    // The canvas keeps its last frame until the next one begins, so it is read back as it is.
    bool SaveScreenshot(const std::string& pngPath) override;

    int Width() const override { return width; }
    int Height() const override { return height; }
    // Follows the canvas's backing size (the page sets it on resize).
    void SetSize(int w, int h);

private:
    struct Texture {
        std::uint32_t gl = 0;
        int width = 0, height = 0;  // as reported (the asked size for pictures)
        std::size_t bytes = 0;
        bool isText = false;
        std::uint64_t lastFrame = 0;
        std::string key;
        std::list<TextureHandle>::iterator lru;
    };

    std::uint32_t Upload(const std::uint8_t* rgba, int w, int h);
    TextureHandle Add(Texture texture, std::list<TextureHandle>& lru);
    void Remove(TextureHandle handle);
    void KeepBudgets();
    void Flush();

    Options options;
    int width = 1, height = 1;
    WebText text;
    std::unordered_map<TextureHandle, Texture> textures;
    std::unordered_map<std::string, TextureHandle> pictureCache;  // failures cached as 0
    std::unordered_map<std::string, TextureHandle> textCache;
    std::list<TextureHandle> pictureLru, textLru;  // front = most recent
    std::size_t pictureBytes = 0;
    std::uint64_t frameNumber = 1;
    TextureHandle nextHandle = 1;
    std::string keyBuffer;

    std::uint32_t program = 0, buffer = 0, white = 0;
    int screenUniform = -1, greyedUniform = -1;
    std::vector<float> batch;  // x, y, u, v, r, g, b, a per vertex
    std::uint32_t batchTexture = 0;
    bool batchGreyed = false;
    bool frameOpen = false;
};

}  // namespace Brackle::Engine
