#pragma once
// The text bookkeeping the renderers share: a handle per distinct (style, text), the pixels it
// draws from and a byte budget over them. A handle stays valid when its pixels are evicted:
// they are made again on its next draw, so a label that keeps drawing an old handle (a score
// that has not changed for a hundred moves) never draws blank. Eviction takes the least
// recently drawn pixels and spares whatever the current frame draws. The pixels themselves are
// the backend's: it makes and drops them through TextMaker.
#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>

#include "platform/engine/Backend.h"

namespace Brackle::Engine {

// One text's pixels as the backend made them.
struct TextPixels {
    std::uintptr_t pixels = 0;  // the backend's texture; 0 while there are none
    int width = 0, height = 0;  // as reported (an empty text is 0 wide)
    std::size_t bytes = 0;      // of the texture; 0: the maker made none (sizeOnly)
};

class TextMaker {
public:
    virtual ~TextMaker() = default;
    // Renders `utf8` in `style` into `out`. With `sizeOnly` a maker may fill only the size and
    // leave the pixels for the first draw. False when it cannot (said by the maker).
    virtual bool MakeText(const TextStyle& style, const std::string& utf8, bool sizeOnly, TextPixels& out) = 0;
    // Frees the texture of pixels that leave the cache.
    virtual void DropText(TextPixels& text) = 0;
};

class TextCache {
public:
    struct Options {
        // Bytes of text pixels kept; past it the least recently drawn go, never the current
        // frame's. Their handles stay and make them again when drawn.
        std::size_t budgetBytes = std::size_t{24} << 20;
        // Texts remembered (with or without pixels); past it the least recently drawn one
        // is forgotten and its handle reports nothing, so a score that changes every move
        // for hours does not pile up. A forgotten handle is asked for again by its label.
        std::size_t maxTexts = 4096;
    };

    // `nextHandle` is the renderer's handle counter, shared with its pictures so handles stay
    // distinct. Both references must outlive the cache.
    TextCache(TextMaker& maker, TextureHandle& nextHandle, Options options);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The handle of `utf8` in `style`, the same one for as long as it is remembered; 0 when the
    // maker cannot render it. `sizeOnly` as in TextMaker::MakeText.
    TextureHandle Render(const TextStyle& style, const std::string& utf8, bool sizeOnly);
    bool IsText(TextureHandle handle) const { return entries.count(handle) != 0; }
    // The size reported for a handle; {} for none.
    TextureInfo Info(TextureHandle handle) const;
    // The pixels of `handle`, made again when they were evicted, and marked as drawn this
    // frame; nullptr when they cannot be made or the handle is not a text.
    TextPixels* Use(TextureHandle handle);
    // The same for a handle already marked this frame (Touch): marks nothing again.
    TextPixels* Pixels(TextureHandle handle);
    // Marks `handle` as drawn this frame; makes nothing.
    void Touch(TextureHandle handle);

    // Frames, for the budget's "drawn this frame".
    void BeginFrame();
    void EndFrame() { frameOpen = false; }

    std::size_t Bytes() const { return bytes; }
    std::size_t Count() const { return entries.size(); }
    // Texts whose pixels are held now.
    std::size_t WithPixels() const { return withPixels; }
    // Times pixels were made (again after an eviction included).
    std::size_t Renders() const { return renders; }
    // Texts forgotten so far (past maxTexts): a label holding handles need only look at them
    // again when this moved since it last did.
    std::uint64_t Forgets() const { return forgets; }

private:
    struct Entry {
        TextStyle style;
        std::string utf8;
        // The key as `handles` holds it (its nodes stay put), so it is stored once.
        const std::string* key = nullptr;
        TextPixels text;
        std::uint64_t lastFrame = 0;
        std::list<TextureHandle>::iterator lru;
    };

    void MarkUsed(Entry& entry);
    TextPixels* PixelsOf(Entry& entry);
    bool MakePixels(Entry& entry);
    void DropPixels(Entry& entry);
    void KeepBudget(const Entry* keep);

    TextMaker& maker;
    TextureHandle& nextHandle;
    Options options;
    std::unordered_map<TextureHandle, Entry> entries;
    std::unordered_map<std::string, TextureHandle> handles;  // by TextKey
    std::list<TextureHandle> lru;                            // front = most recently drawn
    std::size_t bytes = 0;
    std::size_t withPixels = 0;
    std::size_t renders = 0;
    std::uint64_t forgets = 0;
    std::uint64_t frameNumber = 1;
    bool frameOpen = false;
    std::string keyBuffer;
};

}  // namespace Brackle::Engine
