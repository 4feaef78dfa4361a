#include "platform/sdl/SdlRenderer.h"

#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "platform/engine/DrawnTextures.h"
#include "platform/engine/Log.h"

namespace Brackle::Engine {

namespace {

// Rounds to the nearest step, so 0.5 becomes 128; values outside 0 to 1 are clamped first and
// cannot wrap around.
Uint8 ToByte(float channel) {
    const float clamped = std::clamp(channel, 0.0f, 1.0f);
    return static_cast<Uint8>(clamped * 255.0f + 0.5f);
}

// A width or height of 0 leaves that side to SDL_image, which derives it from the picture's aspect
// ratio. The stream is closed here because the loader does not take ownership of it.
SDL_Surface* LoadSvg(const std::string& path, int width, int height) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return nullptr;
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, width, height);
    SDL_RWclose(rw);
    return surface;
}

// Takes ownership of `surface`: it is either handed back as it is or freed after conversion. Null
// passes through, so a loader's result can be wrapped directly, and a failed conversion also gives
// null.
SDL_Surface* ToArgb(SDL_Surface* surface) {
    if (!surface || surface->format->format == SDL_PIXELFORMAT_ARGB8888) return surface;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    return converted;
}


// SDL's software triangle rasteriser keeps its barycentric weights, scaled by the triangle's
// size, in 32-bit integers and multiplies them by texture coordinates in texels (or by colour
// values). A large triangle with a large texture overflows them and reads outside the
// texture: a board-sized picture at full size crashed it. Below this budget for
// 4 x width x height x texels (a quarter of where it overflows) the products stay in range.
constexpr double SOFTWARE_TRIANGLE_BUDGET = 5.0e8;
// Bounds the cost of splitting: 64 parts per side already makes 4096 triangles out of one.
constexpr int MAX_SPLIT = 64;

// Vertices or indices left over after the last full triple are ignored, so 7 give 2 triangles.
int TriangleCount(int vertexCount, int indexCount, const int* indices) {
    return (indices ? indexCount : vertexCount) / 3;
}

// Does no range check; DrawTriangles has already rejected indices outside the vertices. The
// reference points into the caller's array and lives only as long as it does.
const SDL_Vertex& Corner(const SDL_Vertex* vertices, const int* indices, int triangle, int corner) {
    const int i = triangle * 3 + corner;
    return vertices[indices ? indices[i] : i];
}

// Interpolates position, colour and texture coordinates across a triangle: (0, 0) gives `a`, s = 1
// gives `b` and t = 1 gives `c`. The point lies inside the triangle while s and t are not negative
// and s + t is at most 1.
SDL_Vertex Blend(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, float s, float t) {
    auto mix = [&](float pa, float pb, float pc) { return pa + (pb - pa) * s + (pc - pa) * t; };
    auto channel = [&](Uint8 ca, Uint8 cb, Uint8 cc) {
        const float v = mix(static_cast<float>(ca), static_cast<float>(cb), static_cast<float>(cc));
        return static_cast<Uint8>(std::clamp(v, 0.0f, 255.0f) + 0.5f);
    };
    SDL_Vertex out;
    out.position = {mix(a.position.x, b.position.x, c.position.x), mix(a.position.y, b.position.y, c.position.y)};
    out.color = {channel(a.color.r, b.color.r, c.color.r), channel(a.color.g, b.color.g, c.color.g),
                 channel(a.color.b, b.color.b, c.color.b), channel(a.color.a, b.color.a, c.color.a)};
    // SDL refuses the whole call for a coordinate a rounding step outside [0, 1].
    out.tex_coord = {std::clamp(mix(a.tex_coord.x, b.tex_coord.x, c.tex_coord.x), 0.0f, 1.0f),
                     std::clamp(mix(a.tex_coord.y, b.tex_coord.y, c.tex_coord.y), 0.0f, 1.0f)};
    return out;
}

}  // namespace

// Returns into how many parts each side must be cut for the call's largest triangle to fit the
// budget; 1 means draw as is. A triangle 1080 by 1920 with a 2048 texel texture gives 4 x 1080 x
// 1920 x 2048, about 1.7e10, or 34 budgets. The root is 5.8, so n is 6, and each piece comes to
// about 4.7e8.
int SoftwareSplitFactor(const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                        int textureWidth, int textureHeight) {
    // Untextured triangles interpolate colour values up to 255 the same way.
    const double scale = std::max({255, textureWidth, textureHeight});
    double worst = 0;
    const int triangles = TriangleCount(vertexCount, indexCount, indices);
    for (int t = 0; t < triangles; ++t) {
        // Starts with an inside-out box, so the first corner sets all four bounds.
        float x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
        for (int k = 0; k < 3; ++k) {
            const SDL_FPoint& p = Corner(vertices, indices, t, k).position;
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
        // Multiplied in double, where such products cannot overflow as they would in 32-bit
        // integers.
        worst = std::max(worst, 4.0 * (static_cast<double>(x1) - x0) * (static_cast<double>(y1) - y0) * scale);
    }
    if (!(worst > SOFTWARE_TRIANGLE_BUDGET)) return 1;  // also NaN: nothing sensible to split
    // Splitting each side into n parts divides the width and height by n.
    const double n = std::ceil(std::sqrt(worst / SOFTWARE_TRIANGLE_BUDGET));
    // Capped while still a double, so even an infinite n is brought into range before the
    // conversion to int.
    return static_cast<int>(std::min<double>(n, MAX_SPLIT));
}

bool AsRectangleCopy(const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                     int textureWidth, int textureHeight, SDL_Rect& source, SDL_FRect& place) {
    if (vertexCount != 4 || !indices || indexCount != 6) return false;
    const bool textured = textureWidth > 0 && textureHeight > 0;
    float x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
    for (int i = 0; i < 4; ++i) {
        const SDL_Vertex& v = vertices[i];
        x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
        const SDL_Color& c = vertices[0].color;
        if (v.color.r != c.r || v.color.g != c.g || v.color.b != c.b || v.color.a != c.a) return false;
    }
    if (!(x1 > x0 && y1 > y0)) return false;
    // Each corner once, its texture coordinate that of its side: u grows with x, v with y.
    float u0 = NAN, u1 = NAN, v0 = NAN, v1 = NAN;
    int corners = 0;
    int cornerOf[4] = {};  // bit 0: right, bit 1: bottom
    for (int i = 0; i < 4; ++i) {
        const SDL_Vertex& v = vertices[i];
        const bool left = v.position.x == x0, top = v.position.y == y0;
        if (!left && v.position.x != x1) return false;
        if (!top && v.position.y != y1) return false;
        cornerOf[i] = (left ? 0 : 1) | (top ? 0 : 2);
        const int bit = 1 << cornerOf[i];
        if (corners & bit) return false;
        corners |= bit;
        float& u = left ? u0 : u1;
        float& w = top ? v0 : v1;
        if (textured && ((!std::isnan(u) && u != v.tex_coord.x) || (!std::isnan(w) && w != v.tex_coord.y))) return false;
        u = v.tex_coord.x;
        w = v.tex_coord.y;
    }
    if (textured && !(u1 > u0 && v1 > v0)) return false;
    // Two triangles that share the diagonal cover the rectangle; one apart from the other
    // would leave half of it out.
    for (int i = 0; i < 6; ++i)
        if (indices[i] < 0 || indices[i] > 3) return false;
    int shared = 0, sharedCorners = 0;
    for (int a = 0; a < 3; ++a)
        for (int b = 3; b < 6; ++b)
            if (indices[a] == indices[b]) {
                ++shared;
                sharedCorners ^= cornerOf[indices[a]];
            }
    if (shared != 2 || sharedCorners != 3) return false;  // opposite corners differ in both bits
    int covered = 0;
    for (int i = 0; i < 6; ++i) covered |= 1 << indices[i];
    if (covered != 0xf) return false;
    place = {x0, y0, x1 - x0, y1 - y0};
    if (!textured) {
        source = {};
        return true;
    }
    source = {static_cast<int>(std::lround(u0 * static_cast<float>(textureWidth))),
              static_cast<int>(std::lround(v0 * static_cast<float>(textureHeight))), 0, 0};
    source.w = static_cast<int>(std::lround(u1 * static_cast<float>(textureWidth))) - source.x;
    source.h = static_cast<int>(std::lround(v1 * static_cast<float>(textureHeight))) - source.y;
    return source.w > 0 && source.h > 0;
}

// Replaces `out` with a plain, unindexed triangle list. Each triangle becomes n x n smaller ones,
// in the original order so that painting order holds: n = 3 gives 6 upright and 3 inverted pieces,
// 27 vertices. `n` must be at least 1.
void SplitTriangles(const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount, int n,
                    std::vector<SDL_Vertex>& out) {
    out.clear();
    const float step = 1.0f / static_cast<float>(n);
    const int triangles = TriangleCount(vertexCount, indexCount, indices);
    for (int t = 0; t < triangles; ++t) {
        const SDL_Vertex& a = Corner(vertices, indices, t, 0);
        const SDL_Vertex& b = Corner(vertices, indices, t, 1);
        const SDL_Vertex& c = Corner(vertices, indices, t, 2);
        // Grid point (i, j) is a + (b - a) i/n + (c - a) j/n; a side two triangles share gets
        // the same points from both, so no cracks open along it.
        auto at = [&](int i, int j) { return Blend(a, b, c, static_cast<float>(i) * step, static_cast<float>(j) * step); };
        for (int i = 0; i < n; ++i) {
            for (int j = 0; i + j < n; ++j) {
                out.push_back(at(i, j));
                out.push_back(at(i + 1, j));
                out.push_back(at(i, j + 1));
                // The inverted triangle fills the other half of the grid cell. In cells along the
                // edge from `b` to `c` that half lies outside the original triangle, so it is left
                // out.
                if (i + j + 1 < n) {
                    out.push_back(at(i + 1, j));
                    out.push_back(at(i + 1, j + 1));
                    out.push_back(at(i, j + 1));
                }
            }
        }
    }
}



// Works in place and keeps alpha. A null surface or one in another pixel format is left untouched,
// which is why LoadSurface converts everything to ARGB8888.
void DesaturateSurface(SDL_Surface* surface) {
    if (!surface || surface->format->format != SDL_PIXELFORMAT_ARGB8888) return;
    const bool lock = SDL_MUSTLOCK(surface);
    if (lock && SDL_LockSurface(surface) != 0) return;
    for (int y = 0; y < surface->h; ++y) {
        // Rows are found through the pitch, since a surface may pad them beyond width x 4 bytes.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            const Uint32 p = row[x];
            const Uint32 r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            // The weights add up to 1000 and the 500 rounds to nearest. Pure red gives (76245 +
            // 500) / 1000 = 76 and white stays exactly 255, so the result always fits its byte.
            const Uint32 lum = (299 * r + 587 * g + 114 * b + 500) / 1000;
            row[x] = (p & 0xff000000u) | (lum << 16) | (lum << 8) | lum;
        }
    }
    if (lock) SDL_UnlockSurface(surface);
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, Target target, int logicalWidth, int logicalHeight)
    : SdlRenderer(renderer, target, logicalWidth, logicalHeight, Options{}) {}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, Target target, int logicalWidth, int logicalHeight,
                         Options options)
    : renderer(renderer), target(target), logicalWidth(logicalWidth), logicalHeight(logicalHeight),
      options(options), texts(*this, nextHandle, {options.textCacheBytes, TextCache::Options{}.maxTexts}),
      pictures(*this, nextHandle, {options.pictureCacheBytes, options.pictureBuckets}) {
    // TTF_Init is reference counted, so every renderer pairs its own Init and Quit.
    if (TTF_Init() != 0) Debug::LogError(std::string("SdlRenderer: TTF_Init failed: ") + TTF_GetError());
    // IMG_Init is not reference counted; it is only asked for, never undone, so one renderer
    // going away cannot unload the decoders another one uses.
    IMG_Init(IMG_INIT_PNG);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    softwareRasteriser = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    rasterScale = OutputRasterScale();
}

SdlRenderer::~SdlRenderer() {
    // The worker's jobs finish first; what they made is freed with the rest.
    rasterWorker.reset();
    TakeFinished();
    for (auto& [job, surface] : installing)
        if (surface) SDL_FreeSurface(surface);
    installing.clear();
    // The rasters go while the bookkeeping they drop through is still here.
    pictures.ForgetRasters();
    pendingRasters.clear();
    if (captureTarget) SDL_DestroyTexture(captureTarget);
    if (layer) SDL_DestroyTexture(layer);
    for (auto& [key, font] : fonts) {
        if (font) TTF_CloseFont(font);
    }
    TTF_Quit();
}

// `key` names the kind of failure, not the message: emplace succeeds only the first time a key is
// seen. This keeps a fault that recurs in every frame from flooding the log.
void SdlRenderer::LogOnce(const std::string& key, const std::string& message) {
    if (logged.emplace(key, true).second) Debug::LogError(message);
}

// Gives the fineness at which SVG pictures are rasterised: the fit of the logical screen into the
// window, rounded up to sixteenths and never above 1. A 450 x 800 window showing 1080 x 1920 fits
// at 0.417, which is 6.67 sixteenths, so the result is 7/16 = 0.4375. The steps mean that a small
// resize often leaves the scale, and so the pictures, unchanged. Off-screen targets and failed
// queries give 1.
float SdlRenderer::OutputRasterScale() const {
    if (target != Target::Window || logicalWidth <= 0 || logicalHeight <= 0) return 1;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) return 1;
    const float fit = std::min(static_cast<float>(w) / static_cast<float>(logicalWidth),
                               static_cast<float>(h) / static_cast<float>(logicalHeight));
    return std::clamp(std::ceil(fit * 16.0f) / 16.0f, 1.0f / 16.0f, 1.0f);
}

SDL_Surface* SdlRenderer::LoadSurface(const std::string& path, int width, int height) const {
    return LoadSurfaceAt(path, width, height, rasterScale);
}

namespace {
// A picture's side in pixels at the raster scale; the worker's pixels and the bytes booked for
// them ahead both come from it, so they agree.
int ScaledSide(int side, float scale) {
    return side > 0 ? std::max(1, static_cast<int>(std::ceil(static_cast<float>(side) * scale))) : 0;
}
}  // namespace

SDL_Surface* SdlRenderer::LoadSurfaceAt(const std::string& path, int width, int height, float scale) {
    if (!IsSvgPath(path)) return ToArgb(IMG_Load(path.c_str()));
    width = ScaledSide(width, scale);
    height = ScaledSide(height, scale);
    SDL_Surface* surface = ToArgb(LoadSvg(path, width, height));
    if (!surface || width == 0 || height == 0 || (surface->w == width && surface->h == height)) return surface;
    // SDL_image keeps the picture's aspect ratio (fitting inside the box); the caller asked for
    // the box itself. Rasterise to cover it, then stretch, so neither axis loses detail.
    const bool wider = static_cast<float>(width) / static_cast<float>(surface->w) >=
                       static_cast<float>(height) / static_cast<float>(surface->h);
    SDL_FreeSurface(surface);
    SDL_Surface* cover = ToArgb(LoadSvg(path, wider ? width : 0, wider ? 0 : height));
    if (!cover) return nullptr;
    SDL_Surface* exact = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (exact && SDL_SoftStretchLinear(cover, nullptr, exact, nullptr) != 0) {
        SDL_FreeSurface(exact);
        exact = nullptr;
    }
    SDL_FreeSurface(cover);
    return exact;
}

// The surface stays the caller's to free. Linear scaling matters because a raster is often drawn
// at a size other than its own, for instance when rasterScale is below 1.
SDL_Texture* SdlRenderer::MakeTexture(SDL_Surface* surface) const {
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

TextureHandle SdlRenderer::LoadTexture(const std::string& path, int width, int height) {
    // A renderer that only records makes a sized picture's pixels when a screenshot (or a
    // switch to rasterising) first draws it; without buckets every size is made as asked.
    return pictures.Load(path, width, height, Rasterise() || !options.pictureBuckets);
}

void SdlRenderer::PreparePicture(const std::string& path, int width, int height) {
    if (!Rasterise()) return;
    preparingAsync = target == Target::Window;
    pictures.Prepare(path, width, height);
    preparingAsync = false;
}

void SdlRenderer::TakeFinished() {
    std::lock_guard<std::mutex> lock(finishedMutex);
    installing.insert(installing.end(), finishedRasters.begin(), finishedRasters.end());
    finishedRasters.clear();
}

void SdlRenderer::Install(std::uint64_t job, SDL_Surface* surface) {
    auto it = pendingRasters.find(job);
    if (it == pendingRasters.end()) {  // dropped meanwhile
        if (surface) SDL_FreeSurface(surface);
        return;
    }
    PictureRaster& raster = *it->second.raster;
    pendingRasters.erase(it);
    if (!surface) {
        LogOnce("raster:" + raster.path, "SdlRenderer: cannot load picture " + raster.path);
        return;
    }
    raster.pixels = reinterpret_cast<std::uintptr_t>(MakeTexture(surface));
    const std::size_t made = static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h) * 4;
    SDL_FreeSurface(surface);
    if (made > raster.bytes) pictures.Grow(raster, made - raster.bytes);
}

void SdlRenderer::InstallPrepared() {
    if (pendingRasters.empty() && installing.empty()) return;
    TakeFinished();
    // A texture upload copies every pixel: a few milliseconds a frame leave it room to draw.
    constexpr auto SLICE = std::chrono::milliseconds(2);
    const auto start = std::chrono::steady_clock::now();
    std::size_t done = 0;
    while (done < installing.size()) {
        Install(installing[done].first, installing[done].second);
        ++done;
        if (std::chrono::steady_clock::now() - start >= SLICE) break;
    }
    installing.erase(installing.begin(), installing.begin() + static_cast<std::ptrdiff_t>(done));
}

void SdlRenderer::InstallNow(const PictureRaster& raster) {
    auto pending = std::find_if(pendingRasters.begin(), pendingRasters.end(),
                                [&](const auto& p) { return p.second.raster == &raster; });
    if (pending == pendingRasters.end() || !rasterWorker) return;
    const std::uint64_t job = pending->first;
    if (!rasterWorker->WaitFor(pending->second.ticket, std::chrono::seconds(10))) return;
    TakeFinished();
    auto it = std::find_if(installing.begin(), installing.end(), [job](const auto& f) { return f.first == job; });
    if (it == installing.end()) return;
    Install(it->first, it->second);
    installing.erase(it);
}

void SdlRenderer::FinishPreparing() {
    if (!rasterWorker) return;
    rasterWorker->WaitIdle(std::chrono::seconds(10));
    TakeFinished();
    for (auto& [job, surface] : installing) Install(job, surface);
    installing.clear();
}

bool SdlRenderer::MakeRaster(const std::string& path, int width, int height, PictureRaster& raster) {
    if (preparingAsync && IsSvgPath(path) && width > 0 && height > 0) {
        // Counted as made at its size; the pixels follow from the worker.
        const float scale = rasterScale;
        const auto side = [scale](int v) { return ScaledSide(v, scale); };
        raster.width = scale < 1 ? width : side(width);
        raster.height = scale < 1 ? height : side(height);
        raster.bytes = static_cast<std::size_t>(side(width)) * static_cast<std::size_t>(side(height)) * 4;
        raster.pixels = 0;
        if (!rasterWorker) rasterWorker = std::make_unique<SerialWorker>();
        const std::uint64_t job = ++nextRasterJob;
        PendingRaster& pending = pendingRasters[job];
        pending.raster = &raster;
        pending.ticket = rasterWorker->Post([this, job, path, width, height, scale] {
            SDL_Surface* surface = LoadSurfaceAt(path, width, height, scale);
            std::lock_guard<std::mutex> lock(finishedMutex);
            finishedRasters.emplace_back(job, surface);
        });
        return true;
    }
    SDL_Surface* surface = LoadSurface(path, width, height);
    SDL_Texture* texture = surface ? MakeTexture(surface) : nullptr;
    if (surface) {
        // The raster's size is in logical pixels, as the picture is laid out; its bytes are
        // those it really holds.
        const bool scaled = IsSvgPath(path) && rasterScale < 1;
        auto logical = [&](int asked, int made) {
            return !scaled ? made : asked > 0 ? asked : static_cast<int>(std::lround(static_cast<float>(made) / rasterScale));
        };
        raster.width = logical(width, surface->w);
        raster.height = logical(height, surface->h);
        raster.bytes = static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h) * 4;
        SDL_FreeSurface(surface);
    }
    raster.pixels = reinterpret_cast<std::uintptr_t>(texture);
    return texture != nullptr;
}

void SdlRenderer::DropRaster(PictureRaster& raster) {
    for (auto it = pendingRasters.begin(); it != pendingRasters.end(); ++it)
        if (it->second.raster == &raster) {
            pendingRasters.erase(it);  // its surface is freed when it arrives
            break;
        }
    if (raster.greyed) SDL_DestroyTexture(reinterpret_cast<SDL_Texture*>(raster.greyed));
    if (raster.pixels) SDL_DestroyTexture(reinterpret_cast<SDL_Texture*>(raster.pixels));
    raster.greyed = raster.pixels = 0;
}

// When the file was only looked for, no decoder has run and SDL's last error could belong to
// something else, so a fixed text is used.
void SdlRenderer::CannotLoad(const std::string& path, bool lookedForOnly) {
    Debug::LogError("SdlRenderer: cannot load picture " + path + ": " +
                    (lookedForOnly ? std::string("no readable file") : std::string(SDL_GetError())));
}

// Remembers the answer per path, including a negative one, so each file is opened for this test
// only once.
bool SdlRenderer::Readable(const std::string& path) {
    if (auto it = readable.find(path); it != readable.end()) return it->second;
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (file) SDL_RWclose(file);
    return readable.emplace(path, file != nullptr).first->second;
}

TextureInfo SdlRenderer::GetTextureInfo(TextureHandle texture) const {
    if (texts.IsText(texture)) return texts.Info(texture);
    return pictures.Info(texture);
}

// Returns the path itself if its name already contains "Bold", the sibling if that file exists,
// and otherwise an empty string, on which Font falls back to synthetic bold.
std::string SdlRenderer::BoldSibling(const std::string& path) const {
    // "DejaVuSans.ttf" has its designed bold in "DejaVuSans-Bold.ttf"; prefer it to synthetic bold.
    const std::filesystem::path p(path);
    if (p.stem().string().find("Bold") != std::string::npos) return path;
    std::filesystem::path sibling = p.parent_path() / (p.stem().string() + "-Bold" + p.extension().string());
    std::error_code ec;
    // The error_code overload reports a failed lookup as "does not exist" instead of throwing.
    return std::filesystem::exists(sibling, ec) ? sibling.string() : std::string();
}

// Opens a font once per path, size and boldness. The cache owns it until the destructor, so
// callers must not close it.
TTF_Font* SdlRenderer::Font(const TextStyle& style) {
    const int size = std::max(1, style.pixelSize);
    // Newlines keep the fields apart, and a bold request gets its own entry because synthetic bold
    // is set on the font object itself.
    std::string key = style.fontPath + '\n' + std::to_string(size) + (style.bold ? "\nb" : "");
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;

    std::string path = style.fontPath;
    bool synthetic = false;
    if (style.bold) {
        std::string bold = BoldSibling(style.fontPath);
        if (bold.empty()) {
            synthetic = true;
        } else {
            path = bold;
        }
    }
    TTF_Font* font = TTF_OpenFont(path.c_str(), size);
    if (!font) {
        Debug::LogError("SdlRenderer: cannot open font " + path + ": " + TTF_GetError());
    } else if (synthetic) {
        TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    }
    // A failed open is cached as null too, so a missing font is logged once for each key and not
    // looked for on every text.
    fonts.emplace(std::move(key), font);
    return font;
}

// Text is rendered white so that vertex colours can tint it to any colour. The caller frees the
// surface; a null font or an empty text gives null.
SDL_Surface* SdlRenderer::RenderTextSurface(TTF_Font* font, const TextStyle& style, const std::string& utf8) {
    if (!font || utf8.empty()) return nullptr;
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = nullptr;
    if (style.wrapWidth > 0) {
        surface = TTF_RenderUTF8_Blended_Wrapped(font, utf8.c_str(), white, static_cast<Uint32>(style.wrapWidth));
    } else if (utf8.find('\n') != std::string::npos) {
        // Wrap length 0 breaks at the text's own newlines only.
        surface = TTF_RenderUTF8_Blended_Wrapped(font, utf8.c_str(), white, 0);
    } else {
        surface = TTF_RenderUTF8_Blended(font, utf8.c_str(), white);
    }
    return ToArgb(surface);
}

bool SdlRenderer::MakeText(const TextStyle& style, const std::string& utf8, bool sizeOnly, TextPixels& out) {
    TTF_Font* font = Font(style);
    if (!font) return false;
    SDL_Surface* surface = nullptr;
    int w = 0, h = 0;
    // A renderer that only records needs the size of a one-line text, not its pixels (a
    // score that changes every move is a new text every move): they are made on first replay.
    // Wrapped sizes come from the wrapping itself, so those are rendered as before.
    if (sizeOnly && !utf8.empty() && style.wrapWidth <= 0 && utf8.find('\n') == std::string::npos &&
        TTF_SizeUTF8(font, utf8.c_str(), &w, &h) == 0) {
        out.width = w;
        out.height = h;
        return true;
    }
    if (utf8.empty()) {
        // An empty text still needs a texture: handle 0 would fill the quad with its colour.
        surface = SDL_CreateRGBSurfaceWithFormat(0, 1, std::max(1, TTF_FontHeight(font)), 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface) SDL_FillRect(surface, nullptr, 0);
        out.width = 0;
        out.height = TTF_FontHeight(font);
    } else {
        surface = RenderTextSurface(font, style, utf8);
        if (surface) {
            out.width = surface->w;
            out.height = surface->h;
        }
    }
    SDL_Texture* texture = surface ? MakeTexture(surface) : nullptr;
    if (surface) {
        out.bytes = static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h) * 4;
        SDL_FreeSurface(surface);
    }
    if (!texture) {
        LogOnce("text:" + style.fontPath, "SdlRenderer: cannot render text with " + style.fontPath + ": " + TTF_GetError());
        return false;
    }
    out.pixels = reinterpret_cast<std::uintptr_t>(texture);
    return true;
}

void SdlRenderer::DropText(TextPixels& text) { SDL_DestroyTexture(reinterpret_cast<SDL_Texture*>(text.pixels)); }

TextureHandle SdlRenderer::RenderText(const TextStyle& style, const std::string& utf8) {
    return texts.Render(style, utf8, !Rasterise());
}

// Follows the same cases as RenderText but caches nothing and makes no texture. An empty text is 0
// wide and one line high; a failure gives an empty TextureInfo.
TextureInfo SdlRenderer::MeasureText(const TextStyle& style, const std::string& utf8) {
    TTF_Font* font = Font(style);
    if (!font) return {};
    if (utf8.empty()) return {0, TTF_FontHeight(font)};
    if (style.wrapWidth <= 0 && utf8.find('\n') == std::string::npos) {
        int w = 0, h = 0;
        if (TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0) return {};
        return {w, h};
    }
    // Wrapped sizes come from the wrapping itself; a surface, but no texture.
    SDL_Surface* surface = RenderTextSurface(font, style, utf8);
    if (!surface) return {};
    TextureInfo info{surface->w, surface->h};
    SDL_FreeSurface(surface);
    return info;
}

SDL_Texture* SdlRenderer::Resolve(TextureHandle handle, bool greyed) {
    // A frame redrawn where it changed marked its textures already (TouchFrameTextures).
    const bool marked = replayingInside;
    // White text greys to itself; evicted text is made again.
    if (texts.IsText(handle)) {
        const TextPixels* text = marked ? texts.Pixels(handle) : texts.Use(handle);
        return text ? reinterpret_cast<SDL_Texture*>(text->pixels) : nullptr;
    }
    // Evicted since it was loaded: made again.
    PictureRaster* raster = marked ? pictures.Raster(handle) : pictures.Use(handle);
    if (!raster) {
        if (pictures.IsPicture(handle)) {
            const std::string& path = pictures.PathOf(handle);
            LogOnce("raster:" + path, "SdlRenderer: cannot load picture " + path + ": " + SDL_GetError());
        }
        return nullptr;
    }
    // Still on the worker: drawn with its pixels rather than blank, waiting for it alone.
    if (!raster->pixels && !pendingRasters.empty()) InstallNow(*raster);
    auto* texture = reinterpret_cast<SDL_Texture*>(raster->pixels);
    if (!greyed) return texture;
    if (!raster->greyTried) {
        raster->greyTried = true;
        SDL_Surface* surface = LoadSurface(raster->path, raster->requestWidth, raster->requestHeight);
        pictures.CountRasterisation();
        SDL_Texture* twin = nullptr;
        if (surface) {
            DesaturateSurface(surface);
            twin = MakeTexture(surface);
            SDL_FreeSurface(surface);
        }
        if (twin) {
            raster->greyed = reinterpret_cast<std::uintptr_t>(twin);
            pictures.Grow(*raster, raster->bytes);
        } else {
            LogOnce("grey:" + raster->path, "SdlRenderer: cannot make the greyed twin of " + raster->path);
        }
    }
    return raster->greyed ? reinterpret_cast<SDL_Texture*>(raster->greyed) : texture;
}

void SdlRenderer::Clear(Color clear) {
    SDL_RenderSetClipRect(renderer, nullptr);
    if (target == Target::Window && !layer) {
        // The letterbox bars stay black; only the logical screen gets the clear colour.
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, ToByte(clear.r), ToByte(clear.g), ToByte(clear.b), ToByte(clear.a));
        SDL_RenderFillRect(renderer, nullptr);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    } else {
        SDL_SetRenderDrawColor(renderer, ToByte(clear.r), ToByte(clear.g), ToByte(clear.b), ToByte(clear.a));
        SDL_RenderClear(renderer);
    }
}

bool SdlRenderer::BindLayer() {
    if (target != Target::Window || layerFailed) return target != Target::Window;
    int ow = 0, oh = 0;
    if (SDL_GetRendererOutputSize(renderer, &ow, &oh) != 0 || ow <= 0 || oh <= 0 || logicalWidth <= 0 ||
        logicalHeight <= 0)
        return false;
    const double fit = std::min(static_cast<double>(ow) / logicalWidth, static_cast<double>(oh) / logicalHeight);
    const int w = std::max(1, static_cast<int>(std::lround(logicalWidth * fit)));
    const int h = std::max(1, static_cast<int>(std::lround(logicalHeight * fit)));
    bool kept = layer && w == layerWidth && h == layerHeight;
    if (!kept) {
        if (layer) SDL_DestroyTexture(layer);
        layer = SDL_RenderTargetSupported(renderer)
                    ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h)
                    : nullptr;
        if (!layer) {
            layerFailed = true;
            Debug::Log(std::string("SdlRenderer: no layer texture, every frame is drawn whole: ") + SDL_GetError());
            return false;
        }
        SDL_SetTextureBlendMode(layer, SDL_BLENDMODE_NONE);
        layerWidth = w;
        layerHeight = h;
    }
    if (SDL_SetRenderTarget(renderer, layer) != 0) {
        Debug::Log(std::string("SdlRenderer: cannot draw into the layer, every frame is drawn whole: ") + SDL_GetError());
        SDL_DestroyTexture(layer);
        layer = nullptr;
        layerFailed = true;
        return false;
    }
    // Logical pixels onto the layer's, as the window's logical size maps them onto the window.
    SDL_RenderSetScale(renderer, static_cast<float>(w) / static_cast<float>(logicalWidth),
                       static_cast<float>(h) / static_cast<float>(logicalHeight));
    return kept;
}

void SdlRenderer::PresentLayer() {
    SDL_SetRenderTarget(renderer, nullptr);
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    // Copied pixel for pixel: without the logical scaling, which could stretch it by a pixel.
    SDL_RenderSetLogicalSize(renderer, 0, 0);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    const SDL_Rect where{(ow - layerWidth) / 2, (oh - layerHeight) / 2, layerWidth, layerHeight};
    SDL_RenderCopy(renderer, layer, nullptr, &where);
    SDL_RenderSetLogicalSize(renderer, logicalWidth, logicalHeight);
}

bool SdlRenderer::RepaintsDamage() const {
    if (!Rasterise()) return false;
    return target == Target::Surface || !layerFailed;
}

void SdlRenderer::DrawFrame(const FrameRecord& frame, const DamageRect* damage, int damageCount) {
    if (!damage || damageCount <= 0 || !RepaintsDamage() || !pixelsHoldFinished || frameOpen) {
        frame.Replay(*this);
        return;
    }
    current = frame;  // the whole frame, for a screenshot; assigning keeps the storage
    frameOpen = true;
    pictures.BeginFrame();
    texts.BeginFrame();
    InstallPrepared();
    TouchFrameTextures(frame, texts, pictures);
    const bool kept = BindLayer();
    const Color clear = frame.ClearColor();
    replayingInside = true;
    if (!kept) {
        Clear(clear);
        for (const FrameRecord::Command& c : frame.Commands()) {
            if (c.clip) {
                ApplyClip(c);
            } else {
                Draw(frame, c);
            }
        }
    } else {
        for (int i = 0; i < damageCount; ++i) {
            const DamageRect& r = damage[i];
            if (r.w <= 0 || r.h <= 0) continue;
            const SDL_Rect area{r.x, r.y, r.w, r.h};
            SDL_RenderSetClipRect(renderer, &area);
            // A pixel larger all round: the clip decides which pixels are cleared, exactly those drawn.
            const SDL_Rect fill{r.x - 1, r.y - 1, r.w + 2, r.h + 2};
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer, ToByte(clear.r), ToByte(clear.g), ToByte(clear.b), ToByte(clear.a));
            SDL_RenderFillRect(renderer, &fill);
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
            frame.ReplayInside(r, *this);
        }
    }
    replayingInside = false;
    EndFrame();
}

void SdlRenderer::BeginFrame(Color clear) {
    current.Begin(clear);
    frameOpen = true;
    // A resized window wants its pictures at its new fineness: they are made again as drawn.
    if (const float scale = OutputRasterScale(); scale != rasterScale) {
        rasterScale = scale;
        pictures.ForgetRasters();
    }
    pictures.BeginFrame();
    texts.BeginFrame();
    InstallPrepared();
    if (Rasterise()) {
        BindLayer();
        Clear(clear);
    }
}

void SdlRenderer::DrawTriangles(TextureHandle texture, bool greyed, const Vertex* vertices, int vertexCount,
                                const int* indices, int indexCount) {
    if (!frameOpen) {
        LogOnce("draw-outside", "SdlRenderer: DrawTriangles outside BeginFrame/EndFrame is ignored");
        return;
    }
    if (!vertices || vertexCount <= 0) return;
    if (indices) {
        if (indexCount <= 0) return;
        for (int i = 0; i < indexCount; ++i) {
            if (indices[i] < 0 || indices[i] >= vertexCount) {
                LogOnce("bad-index", "SdlRenderer: DrawTriangles with an index outside its vertices is dropped");
                return;
            }
        }
    }
    // What is on screen stays cached, however many other texts and pictures come and go: a
    // drawn texture is marked where its pixels are taken (Resolve), a redrawn frame's before
    // it is replayed, and only a frame that is not rasterised marks it here.
    if (texture != 0 && !replayingInside && !Rasterise()) {
        if (texts.IsText(texture)) {
            texts.Touch(texture);
        } else {
            pictures.Touch(texture);
        }
    }
    if (replayingInside) {
        DrawRaw(texture, greyed, vertices, vertexCount, indices, indexCount);
        return;
    }
    // Kept as given; SDL's form is made only for what is drawn.
    current.AddTriangles(texture, greyed, vertices, vertexCount, indices, indexCount);
    if (Rasterise()) Draw(current, current.Commands().back());
}

void SdlRenderer::SetClip(float x, float y, float w, float h) {
    if (!frameOpen) return;
    FrameRecord::Command clip;
    clip.clip = true;
    clip.clipRect[0] = x;
    clip.clipRect[1] = y;
    clip.clipRect[2] = w;
    clip.clipRect[3] = h;
    if (replayingInside) {
        ApplyClip(clip);
        return;
    }
    current.AddClip(x, y, w, h);
    if (Rasterise()) ApplyClip(current.Commands().back());
}

void SdlRenderer::ApplyClip(const FrameRecord::Command& command) {
    const float x = command.clipRect[0], y = command.clipRect[1], w = command.clipRect[2], h = command.clipRect[3];
    // An empty or negative size removes the clip instead of hiding everything; written this way
    // round, the test also catches NaN.
    if (!(w > 0 && h > 0)) {
        SDL_RenderSetClipRect(renderer, nullptr);
        return;
    }
    // The clip covers every pixel the rectangle touches.
    const int left = static_cast<int>(std::floor(x)), top = static_cast<int>(std::floor(y));
    // The far edge is rounded up before subtracting: x = 10.4 and w = 5.2 end at 15.6, giving left
    // 10 and width 6. Rounding the width alone would cover the same 6 here but can fall a pixel
    // short, as with x = 10.8 and w = 5.4.
    const SDL_Rect clip{left, top, static_cast<int>(std::ceil(x + w)) - left, static_cast<int>(std::ceil(y + h)) - top};
    SDL_RenderSetClipRect(renderer, &clip);
}

void SdlRenderer::Draw(const FrameRecord& frame, const FrameRecord::Command& command) {
    // Only calls with vertices are recorded (DrawTriangles drops the others).
    const int* indices = command.indexCount > 0 ? frame.IndicesOf(command) : nullptr;
    DrawRaw(command.texture, command.greyed, frame.VerticesOf(command), command.vertexCount, indices,
            indices ? command.indexCount : 0);
}

void SdlRenderer::DrawRaw(TextureHandle handle, bool greyed, const Vertex* source, int vertexCount,
                          const int* indices, int indexCount) {
    SDL_Texture* texture = nullptr;
    if (handle != 0) {
        texture = Resolve(handle, greyed);
        if (!texture) return;  // an evicted or unknown texture draws nothing rather than a solid block
    }
    sdlVertices.resize(static_cast<std::size_t>(vertexCount));
    for (int i = 0; i < vertexCount; ++i) {
        const Vertex& v = source[i];
        sdlVertices[static_cast<std::size_t>(i)] =
            SDL_Vertex{SDL_FPoint{v.x, v.y}, SDL_Color{ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)},
                       SDL_FPoint{v.u, v.v}};
    }
    const SDL_Vertex* vertices = sdlVertices.data();
    if (!indices) indexCount = 0;
    if (softwareRasteriser) {
        int w = 0, h = 0;
        if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
        const int pieces = SoftwareSplitFactor(vertices, vertexCount, indices, indexCount, w, h);
        // A picture drawn upright and unflipped in one colour is a copy of a texture rectangle
        // (a plain quad a fill): blitted whole, it never reaches the triangle rasteriser's
        // range, and a blit of a screen-sized picture costs a fraction of its split triangles.
        SDL_Rect source;
        SDL_FRect place;
        if (pieces > 1 && AsRectangleCopy(vertices, vertexCount, indices, indexCount, w, h, source, place)) {
            const SDL_Color c = vertices[0].color;
            if (!texture) {  // a dimming cover: a blended fill
                SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
                SDL_RenderFillRectF(renderer, &place);
                return;
            }
            SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(texture, c.a);
            SDL_RenderCopyF(renderer, texture, &source, &place);
            SDL_SetTextureColorMod(texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(texture, 255);
            return;
        }
        if (pieces > 1) {
            SplitTriangles(vertices, vertexCount, indices, indexCount, pieces, splitVertices);
            SDL_RenderGeometry(renderer, texture, splitVertices.data(), static_cast<int>(splitVertices.size()), nullptr, 0);
            return;
        }
    }
    SDL_RenderGeometry(renderer, texture, vertices, vertexCount, indices, indexCount);
}

void SdlRenderer::EndFrame() {
    if (!frameOpen) return;
    frameOpen = false;
    pictures.EndFrame();
    texts.EndFrame();
    std::swap(current, finished);  // both keep their capacity, so steady frames do not allocate
    hasFinished = true;
    finishedRasterised = Rasterise();
    pixelsHoldFinished = finishedRasterised;
    if (!finishedRasterised) return;
    SDL_RenderSetClipRect(renderer, nullptr);
    if (target == Target::Window) {
        if (layer && !layerFailed) PresentLayer();
        SDL_RenderPresent(renderer);
    } else {
        SDL_RenderFlush(renderer);
    }
}

// Draws a recorded frame again on the current render target, without presenting it. Handles are
// resolved anew, so evicted pictures are remade along the way.
void SdlRenderer::Replay(const FrameRecord& frame) {
    Clear(frame.ClearColor());
    for (const FrameRecord::Command& command : frame.Commands()) {
        if (command.clip) {
            ApplyClip(command);
        } else {
            Draw(frame, command);
        }
    }
    SDL_RenderSetClipRect(renderer, nullptr);
}

// Reads the current render target and writes it as a PNG. While a target texture is set, SDL
// reports that texture's size as the output size, so a window's screenshot has the logical size,
// not the window's.
bool SdlRenderer::ReadAndWrite(const std::string& pngPath) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) return false;
    bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
    if (ok) ok = IMG_SavePNG(shot, pngPath.c_str()) == 0;
    if (!ok) Debug::LogError("SdlRenderer: cannot write screenshot " + pngPath + ": " + SDL_GetError());
    SDL_FreeSurface(shot);
    return ok;
}

bool SdlRenderer::RedrawFinishedWhole() {
    if (target != Target::Surface || !hasFinished || frameOpen) return false;
    Replay(finished);
    SDL_RenderFlush(renderer);
    finishedRasterised = pixelsHoldFinished = true;
    return true;
}

// Saves the last finished frame. A surface still holds its pixels and is read directly, whereas a
// window's frame is replayed into `captureTarget` first.
bool SdlRenderer::SaveScreenshot(const std::string& pngPath) {
    if (!hasFinished || frameOpen) {
        Debug::LogError("SdlRenderer: a screenshot needs a finished frame and no frame in progress");
        return false;
    }
    if (target == Target::Surface) {
        if (!finishedRasterised) {
            Replay(finished);
            // The surface now holds the frame, so further screenshots of it skip the replay.
            finishedRasterised = true;
        }
        return ReadAndWrite(pngPath);
    }
    // A window's back buffer is undefined after presenting, so the frame is drawn again into
    // a texture of the logical size.
    if (!SDL_RenderTargetSupported(renderer)) {
        LogOnce("no-targets", "SdlRenderer: this renderer cannot draw off-screen; no screenshots");
        return false;
    }
    if (!captureTarget) {
        // Made at the first screenshot and kept for later ones, since the logical size does not
        // change; the destructor frees it.
        captureTarget = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                          logicalWidth, logicalHeight);
        if (!captureTarget) {
            Debug::LogError(std::string("SdlRenderer: cannot create the screenshot texture: ") + SDL_GetError());
            return false;
        }
    }
    if (SDL_SetRenderTarget(renderer, captureTarget) != 0) return false;
    Replay(finished);
    const bool ok = ReadAndWrite(pngPath);
    // Must run whether or not the file was written, or the next frame would be drawn into the
    // texture instead of the window.
    SDL_SetRenderTarget(renderer, nullptr);
    return ok;
}

}  // namespace Brackle::Engine
