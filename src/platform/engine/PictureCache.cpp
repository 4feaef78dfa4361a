#include "platform/engine/PictureCache.h"

#include <algorithm>

#include "platform/engine/PictureBucket.h"

namespace Brackle::Engine {

PictureCache::PictureCache(RasterMaker& maker, TextureHandle& nextHandle, Options options)
    : maker(maker), nextHandle(nextHandle), options(options) {}

PictureCache::~PictureCache() {
    for (auto& [key, raster] : rasters) maker.DropRaster(raster);
}

void PictureCache::BeginFrame() {
    ++frameNumber;
    frameOpen = true;
}

TextureInfo PictureCache::Info(TextureHandle handle) const {
    auto it = entries.find(handle);
    if (it == entries.end()) return {};
    return {it->second.width, it->second.height};
}

const std::string& PictureCache::PathOf(TextureHandle handle) const {
    static const std::string none;
    auto it = entries.find(handle);
    return it == entries.end() ? none : it->second.path;
}

const PictureCache::Prepared* PictureCache::PreparedFor(const std::string& path, int width, int height) const {
    auto it = preparedByPath.find(path);
    if (it == preparedByPath.end()) return nullptr;
    const Prepared* best = nullptr;
    for (const Prepared& p : it->second) {
        if (p.width < width || p.height < height || !SameProportions(width, height, p.width, p.height)) continue;
        if (!best || static_cast<long long>(p.width) * p.height < static_cast<long long>(best->width) * best->height)
            best = &p;
    }
    return best;
}

TextureHandle PictureCache::Load(const std::string& path, int width, int height, bool makePixels) {
    const bool svg = IsSvgPath(path);
    width = std::max(0, width);
    height = std::max(0, height);
    // Only SVGs are rasterised at a size; a PNG asked for at two sizes is one raster. The key
    // is built in a reused buffer: pictures drawn at a changing size ask every frame.
    PictureKey(keyBuffer, path, svg, width, height);
    if (auto it = handles.find(keyBuffer); it != handles.end()) {
        // Asked for while a frame is drawn: about to be drawn, so it stays.
        if (it->second != 0 && frameOpen) Touch(it->second);
        return it->second;
    }
    std::string key = keyBuffer;

    // A box of both sides is filled exactly, so it may be drawn from a larger raster scaled
    // down: a prepared one, else its size bucket. A side left to the picture (0) takes the
    // picture's own proportions, exactly.
    const bool sized = svg && width > 0 && height > 0;
    Entry entry;
    entry.path = path;
    if (const Prepared* prepared = sized ? PreparedFor(path, width, height) : nullptr) {
        entry.rasterKey = prepared->rasterKey;
        entry.rasterWidth = prepared->width;
        entry.rasterHeight = prepared->height;
    } else {
        const bool bucketed = sized && options.buckets;
        entry.rasterWidth = bucketed ? PictureBucket(width) : width;
        entry.rasterHeight = bucketed ? PictureBucket(height) : height;
        PictureKey(keyBuffer, path, svg, entry.rasterWidth, entry.rasterHeight);
        entry.rasterKey = keyBuffer;
    }
    // A renderer that only records needs no pixels for a box of known size: they are made
    // when a screenshot first draws the picture. The file is still looked for now, so a
    // missing picture is reported where it is asked for.
    const bool deferred = sized && !makePixels;
    const PictureRaster* raster = nullptr;
    if (auto it = rasters.find(entry.rasterKey); it != rasters.end() && deferred) raster = &it->second;
    if (deferred ? !raster && !maker.Readable(path)
                 : !(raster = Ensure(entry.rasterKey, path, entry.rasterWidth, entry.rasterHeight))) {
        maker.CannotLoad(path, deferred);
        handles.emplace(std::move(key), 0);  // a missing picture is reported once, not every frame
        return 0;
    }
    entry.width = sized ? width : raster->width;
    entry.height = sized ? height : raster->height;
    const TextureHandle handle = nextHandle++;
    entries.emplace(handle, std::move(entry));
    handles.emplace(std::move(key), handle);
    return handle;
}

bool PictureCache::Prepare(const std::string& path, int width, int height) {
    const bool svg = IsSvgPath(path);
    width = std::max(0, width);
    height = std::max(0, height);
    const bool sized = svg && width > 0 && height > 0;
    // A prepared raster much larger than this size would serve it, but drawn well scaled
    // down at rest the picture would lose its detail: it gets its own unless one is close.
    if (const Prepared* p = sized ? PreparedFor(path, width, height) : nullptr;
        p && CloseAbove(width, height, p->width, p->height))
        return true;
    PictureKey(keyBuffer, path, svg, width, height);
    const std::string key = keyBuffer;
    PictureRaster* raster = Ensure(key, path, width, height);
    if (!raster) {
        maker.CannotLoad(path, false);
        return false;
    }
    raster->prepared = true;
    if (sized) preparedByPath[path].push_back({width, height, key});
    return true;
}

PictureRaster* PictureCache::Ensure(const std::string& key, const std::string& path, int width, int height,
                                    bool mark) {
    if (auto it = rasters.find(key); it != rasters.end()) {
        if (frameOpen && mark) MarkUsed(it->second);
        return &it->second;
    }
    // Made in its place: a maker that fills the pixels in later holds on to the raster.
    const auto placed = rasters.emplace(key, PictureRaster{}).first;
    PictureRaster& raster = placed->second;
    const bool ok = maker.MakeRaster(path, width, height, raster);
    ++rasterisations;
    if (onRasterise) onRasterise(path, width, height);
    if (!ok) {
        rasters.erase(placed);
        return nullptr;
    }
    raster.path = path;
    raster.requestWidth = width;
    raster.requestHeight = height;
    // A maker that draws at another pixel scale says what the raster really holds.
    if (raster.bytes == 0) raster.bytes = static_cast<std::size_t>(raster.width) * static_cast<std::size_t>(raster.height) * 4;
    lru.push_front(key);
    raster.lru = lru.begin();
    if (frameOpen) raster.lastFrame = frameNumber;
    bytes += raster.bytes;
    KeepBudget(&raster);
    return &raster;
}

void PictureCache::MarkUsed(PictureRaster& raster) {
    lru.splice(lru.begin(), lru, raster.lru);
    raster.lastFrame = frameNumber;
}

void PictureCache::Touch(TextureHandle handle) {
    auto entry = entries.find(handle);
    if (entry == entries.end()) return;
    if (auto it = rasters.find(entry->second.rasterKey); it != rasters.end()) MarkUsed(it->second);
}

PictureRaster* PictureCache::Use(TextureHandle handle) {
    auto it = entries.find(handle);
    if (it == entries.end()) return nullptr;
    const Entry& entry = it->second;
    // Marked by Ensure: a raster it finds while the frame is open, or one it makes.
    return Ensure(entry.rasterKey, entry.path, entry.rasterWidth, entry.rasterHeight);
}

PictureRaster* PictureCache::Raster(TextureHandle handle) {
    auto it = entries.find(handle);
    if (it == entries.end()) return nullptr;
    const Entry& entry = it->second;
    return Ensure(entry.rasterKey, entry.path, entry.rasterWidth, entry.rasterHeight, false);
}

void PictureCache::Grow(PictureRaster& raster, std::size_t extraBytes) {
    bytes += extraBytes;
    raster.bytes += extraBytes;
    KeepBudget(&raster);
}

void PictureCache::KeepBudget(const PictureRaster* keep) {
    // Oldest first; what the current frame draws, the raster just made and the prepared ones
    // are passed over, so a frame that alone needs more than the budget still draws whole.
    auto it = lru.end();
    while (bytes > options.budgetBytes && it != lru.begin()) {
        --it;
        auto found = rasters.find(*it);
        if (found == rasters.end()) {
            it = lru.erase(it);
            continue;
        }
        PictureRaster& raster = found->second;
        if (&raster == keep || raster.prepared || raster.lastFrame == frameNumber) continue;
        bytes -= raster.bytes;
        maker.DropRaster(raster);
        rasters.erase(found);
        it = lru.erase(it);
    }
}

void PictureCache::ForgetRasters() {
    for (auto& [key, raster] : rasters) maker.DropRaster(raster);
    rasters.clear();
    lru.clear();
    bytes = 0;
}

}  // namespace Brackle::Engine
