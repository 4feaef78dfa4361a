#pragma once
// The picture bookkeeping a rasterising renderer shares with the others: a handle per picture
// asked for at a size, the raster (one picture at one rasterised size) each handle draws from,
// the size buckets, a byte budget with least-recently-used eviction that spares what the
// current frame draws, and prepared rasters that serve every smaller draw of their picture.
// The pixels themselves are the backend's: it makes and drops them through RasterMaker.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Backend.h"

namespace Brackle::Engine {

// One picture at one rasterised size. `pixels` and `greyed` are the backend's own textures.
struct PictureRaster {
    std::uintptr_t pixels = 0;
    std::uintptr_t greyed = 0;  // a backend that greys in its shader never makes one
    bool greyTried = false;
    std::string path;
    int requestWidth = 0, requestHeight = 0;  // what the maker was asked for
    int width = 0, height = 0;                // what it made
    std::size_t bytes = 0;
    std::uint64_t lastFrame = 0;  // the frame that last drew it
    bool prepared = false;        // made ahead of its draws: kept whatever the budget
    std::list<std::string>::iterator lru;
};

class RasterMaker {
public:
    virtual ~RasterMaker() = default;
    // Fills `raster.pixels`, `width` and `height` with `path` at width x height (0: the
    // picture's own size along that side); false when it cannot. `raster` is the cache's own,
    // where it stays until DropRaster.
    virtual bool MakeRaster(const std::string& path, int width, int height, PictureRaster& raster) = 0;
    // Frees the textures of a raster that leaves the cache.
    virtual void DropRaster(PictureRaster& raster) = 0;
    // Whether the file can be read, for a renderer that puts the pixels off.
    virtual bool Readable(const std::string& path) = 0;
    // A picture failed to load where it was first asked for (`lookedForOnly`: its file was
    // only looked for); said once per asked size.
    virtual void CannotLoad(const std::string& path, bool lookedForOnly) = 0;
};

class PictureCache {
public:
    struct Options {
        // Bytes of raster pixels (greyed twins included) kept: past it the least recently
        // used raster goes, never one the current frame draws nor a prepared one.
        std::size_t budgetBytes = std::size_t{64} << 20;
        // True: an SVG asked for at both sides is rasterised at its size bucket (PictureBucket)
        // and drawn scaled down a little. False: every asked size is rasterised exactly.
        bool buckets = true;
    };

    // `nextHandle` is the renderer's handle counter, shared with its text so handles stay
    // distinct. Both references must outlive the cache.
    PictureCache(RasterMaker& maker, TextureHandle& nextHandle, Options options);
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // The handle of `path` at width x height (0 = its own size there); 0 when it cannot be
    // loaded, which is reported once and remembered. With `makePixels` false a sized SVG only
    // has its file looked for: its raster is made on its first Use.
    TextureHandle Load(const std::string& path, int width, int height, bool makePixels);
    // Rasterises `path` at width x height now and keeps it: every later draw of the picture at
    // that size or smaller, in the same proportions, is served from it scaled down (by the
    // smallest such raster). Nothing is made when a prepared raster at most a quarter larger
    // covers the size already. False when it cannot be loaded.
    bool Prepare(const std::string& path, int width, int height);

    bool IsPicture(TextureHandle handle) const { return entries.count(handle) != 0; }
    // The size reported for a handle (the asked one for a sized SVG); {} for none.
    TextureInfo Info(TextureHandle handle) const;
    // The raster of `handle`, made again when it was evicted, and marked as drawn this frame;
    // nullptr when it cannot be made or the handle is not a picture.
    PictureRaster* Use(TextureHandle handle);
    // The same for a handle already marked this frame (Touch): marks nothing again.
    PictureRaster* Raster(TextureHandle handle);
    // Marks the raster of `handle` as drawn this frame when it exists; makes nothing.
    void Touch(TextureHandle handle);
    // The raster grew (a greyed twin): its bytes are counted and the budget kept.
    void Grow(PictureRaster& raster, std::size_t extraBytes);
    // One more rasterisation the backend made for a raster (a greyed twin).
    void CountRasterisation() { ++rasterisations; }

    // Frames, for the budget's "drawn this frame": a raster used while a frame is open stays.
    void BeginFrame();
    void EndFrame() { frameOpen = false; }
    // Evicts down to the budget now (nothing is spared but the frame's and the prepared).
    void KeepBudget() { KeepBudget(nullptr); }
    // Drops every raster (a change of the backend's pixel scale); handles stay valid and their
    // rasters are made again on their next Use, prepared ones at their prepared size.
    void ForgetRasters();

    // Told of every raster made (path, asked size), for tests that say which picture it was.
    std::function<void(const std::string& path, int width, int height)> onRasterise;

    std::size_t Bytes() const { return bytes; }
    std::size_t Rasterisations() const { return rasterisations; }
    std::size_t RasterCount() const { return rasters.size(); }
    std::size_t HandleCount() const { return entries.size(); }
    // The path a picture handle was asked for with; empty for none.
    const std::string& PathOf(TextureHandle handle) const;

private:
    struct Entry {
        int width = 0, height = 0;  // as reported
        std::string rasterKey;
        std::string path;
        int rasterWidth = 0, rasterHeight = 0;
    };
    struct Prepared {
        int width = 0, height = 0;
        std::string rasterKey;
    };

    // The raster under `key`, made (and the budget kept) when absent; nullptr when it fails.
    // An existing one is marked as drawn (while a frame is open) when `mark`.
    PictureRaster* Ensure(const std::string& key, const std::string& path, int width, int height, bool mark = true);
    void MarkUsed(PictureRaster& raster);
    void KeepBudget(const PictureRaster* keep);
    // The smallest prepared raster of `path` that covers width x height in its proportions.
    const Prepared* PreparedFor(const std::string& path, int width, int height) const;

    RasterMaker& maker;
    TextureHandle& nextHandle;
    Options options;
    std::unordered_map<TextureHandle, Entry> entries;
    std::unordered_map<std::string, TextureHandle> handles;  // by PictureKey; failures as 0
    std::unordered_map<std::string, PictureRaster> rasters;
    std::list<std::string> lru;  // front = most recent
    std::unordered_map<std::string, std::vector<Prepared>> preparedByPath;
    std::size_t bytes = 0;
    std::size_t rasterisations = 0;
    std::uint64_t frameNumber = 1;
    bool frameOpen = false;
    std::string keyBuffer;
};

}  // namespace Brackle::Engine
