/*
 * Gives each distinct pair of style and text one handle and keeps the pixels behind the handles
 * within a budget. Render finds the key in `handles`, or has the maker render the text and files a
 * new entry; Use, Pixels and Touch then reach that entry by its handle. `handles`, `entries` and
 * `lru` describe the same set of texts, so they gain and lose a text together. New texts and newly
 * made pixels both end in KeepBudget, which may evict others.
 */
#include "platform/engine/TextCache.h"

#include "platform/engine/PictureBucket.h"

namespace Brackle::Engine {

TextCache::TextCache(TextMaker& maker, TextureHandle& nextHandle, Options options)
    : maker(maker), nextHandle(nextHandle), options(options) {
    if (this->options.maxTexts == 0) this->options.maxTexts = 1;
}

TextCache::~TextCache() {
    for (auto& [handle, entry] : entries) DropPixels(entry);
}

void TextCache::BeginFrame() {
    ++frameNumber;
    frameOpen = true;
}

TextureInfo TextCache::Info(TextureHandle handle) const {
    auto it = entries.find(handle);
    if (it == entries.end()) return {};
    return {it->second.text.width, it->second.text.height};
}

void TextCache::MarkUsed(Entry& entry) {
    lru.splice(lru.begin(), lru, entry.lru);
    // Outside a frame only the order changes. `lastFrame` starts at 0 and `frameNumber` at 1, so a
    // text never drawn in a frame is not taken for a current one.
    if (frameOpen) entry.lastFrame = frameNumber;
}

void TextCache::Touch(TextureHandle handle) {
    if (auto it = entries.find(handle); it != entries.end()) MarkUsed(it->second);
}

bool TextCache::MakePixels(Entry& entry) {
    TextPixels made;
    if (!maker.MakeText(entry.style, entry.utf8, false, made) || made.pixels == 0) return false;
    ++renders;
    entry.text.pixels = made.pixels;
    entry.text.bytes = made.bytes;
    bytes += made.bytes;
    ++withPixels;
    // Pixels() marks nothing, so passing the entry is what surely keeps its new pixels from being
    // evicted here.
    KeepBudget(&entry);
    return true;
}

void TextCache::DropPixels(Entry& entry) {
    if (entry.text.pixels == 0) return;
    maker.DropText(entry.text);
    entry.text.pixels = 0;
    // The size must be subtracted before it is cleared, or `bytes` would never shrink.
    bytes -= entry.text.bytes;
    entry.text.bytes = 0;
    --withPixels;
}

TextureHandle TextCache::Render(const TextStyle& style, const std::string& utf8, bool sizeOnly) {
    TextKey(keyBuffer, style, utf8);
    if (auto it = handles.find(keyBuffer); it != handles.end()) {
        MarkUsed(entries.at(it->second));
        return it->second;
    }
    TextPixels made;
    if (!maker.MakeText(style, utf8, sizeOnly, made)) return 0;
    if (made.pixels != 0) ++renders;
    const TextureHandle handle = nextHandle++;
    Entry& entry = entries[handle];
    entry.style = style;
    entry.utf8 = utf8;
    // Nodes of an unordered_map keep their address when it rehashes, so this pointer holds until
    // the key is erased.
    entry.key = &handles.emplace(keyBuffer, handle).first->first;
    entry.text = made;
    lru.push_front(handle);
    entry.lru = lru.begin();
    if (frameOpen) entry.lastFrame = frameNumber;
    if (made.pixels != 0) {
        bytes += made.bytes;
        ++withPixels;
    }
    KeepBudget(&entry);
    return handle;
}

TextPixels* TextCache::PixelsOf(Entry& entry) {
    if (entry.text.pixels == 0 && !MakePixels(entry)) return nullptr;
    return &entry.text;
}

TextPixels* TextCache::Use(TextureHandle handle) {
    auto it = entries.find(handle);
    if (it == entries.end()) return nullptr;
    MarkUsed(it->second);
    return PixelsOf(it->second);
}

TextPixels* TextCache::Pixels(TextureHandle handle) {
    auto it = entries.find(handle);
    return it == entries.end() ? nullptr : PixelsOf(it->second);
}

void TextCache::KeepBudget(const Entry* keep) {
    // Oldest first; the current frame's texts and the one just made are passed over, so a
    // frame that alone needs more than the budget still draws whole.
    auto it = lru.end();
    while ((bytes > options.budgetBytes || entries.size() > options.maxTexts) && it != lru.begin()) {
        --it;
        auto found = entries.find(*it);
        Entry& entry = found->second;
        if (&entry == keep || entry.lastFrame == frameNumber) continue;
        DropPixels(entry);
        if (entries.size() > options.maxTexts) {
            // The key is read through the entry, so `handles` must lose it before the entry is
            // erased.
            handles.erase(handles.find(*entry.key));
            entries.erase(found);
            // erase returns the newer neighbour, already passed over, and the next step goes on to
            // a more recent text. With 4097 texts and a limit of 4096, one is forgotten and the
            // loop ends if the bytes fit.
            it = lru.erase(it);
            ++forgets;
        }
    }
}

}  // namespace Brackle::Engine
