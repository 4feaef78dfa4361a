/*
 * Turns strings into white RGBA pixels with stb_truetype. Open finds or loads the font, Layout
 * decodes the text and breaks it into lines, Measure derives the size from those lines, and Render
 * calls Measure and then draws the same layout into a buffer of that size. Measure and Render have
 * to agree on scale, line spacing and advances, or text would be cut off. The fonts stay loaded
 * between calls.
 */
#include "platform/web/WebText.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/engine/FileOps.h"
#include "platform/engine/Log.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wunused-function"
#endif
#include <stb/stb_truetype.h>
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

namespace Brackle::Engine {

// `info` points into `bytes`, so the two must live together and the bytes must not change once the
// font is initialised. The metrics are in unscaled font units, with descent counted below the
// baseline and so normally negative.
struct WebText::Font {
    std::vector<std::uint8_t> bytes;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
};

namespace {

// Decodes UTF-8; a broken sequence becomes U+FFFD.
std::vector<std::uint32_t> Decode(const std::string& s) {
    std::vector<std::uint32_t> out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the number of bytes that follow: 0xC3 shifted right by 5 is 6, so
        // one more. A stray continuation byte matches nothing and gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte: 5, 4 or 3 of them for 1, 2 or 3 further bytes.
        // C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
        std::uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto n = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((n & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (n & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // After a broken sequence just one byte is skipped, so C3 41 yields U+FFFD and then still
        // the letter A.
        i += ok ? static_cast<std::size_t>(extra) + 1 : 1;
    }
    return out;
}

// "Sans.ttf" leads to "Sans-Bold.ttf" in the same folder, or to an empty string if that does not
// exist. A name already containing "Bold" is returned as it is.
std::string BoldSibling(const std::string& path) {
    const std::filesystem::path p(path);
    if (p.stem().string().find("Bold") != std::string::npos) return path;
    std::filesystem::path sibling = p.parent_path() / (p.stem().string() + "-Bold" + p.extension().string());
    std::error_code ec;
    return std::filesystem::exists(sibling, ec) ? sibling.string() : std::string();
}

}  // namespace

WebText::WebText() = default;
WebText::~WebText() = default;

// Returns null when the font cannot be used. `synthetic` tells the caller that bold was asked for
// without a bold file, so the regular one has to be thickened.
WebText::Font* WebText::Open(const TextStyle& style, bool& synthetic) {
    std::string path = style.fontPath;
    synthetic = false;
    if (style.bold) {
        const std::string bold = BoldSibling(style.fontPath);
        if (bold.empty()) synthetic = true;
        else path = bold;
    }
    if (auto it = fonts.find(path); it != fonts.end()) return it->second.get();
    std::unique_ptr<Font> font;
    FileRead read = ReadRegularFile(path, std::size_t{16} << 20);
    if (read.status == ReadStatus::Ok) {
        font = std::make_unique<Font>();
        font->bytes = std::move(read.bytes);
        const int offset = stbtt_GetFontOffsetForIndex(font->bytes.data(), 0);
        if (offset < 0 || !stbtt_InitFont(&font->info, font->bytes.data(), offset)) font.reset();
    }
    if (font) {
        stbtt_GetFontVMetrics(&font->info, &font->ascent, &font->descent, &font->lineGap);
    } else {
        Debug::LogError("WebText: cannot open font " + path);
    }
    // Taken before the move. A failure is stored as null too, so a bad path is read and logged
    // once rather than at every text.
    Font* raw = font.get();
    fonts.emplace(path, std::move(font));
    return raw;
}

void WebText::Layout(Font& font, float scale, const TextStyle& style, const std::string& utf8, std::vector<Line>& lines) {
    const std::vector<std::uint32_t> cps = Decode(utf8);
    // `next` is 0 at the end of a line, where there is nothing to kern against.
    auto advance = [&](std::uint32_t cp, std::uint32_t next) {
        int adv = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&font.info, static_cast<int>(cp), &adv, &lsb);
        float a = static_cast<float>(adv) * scale;
        if (next) a += static_cast<float>(stbtt_GetCodepointKernAdvance(&font.info, static_cast<int>(cp), static_cast<int>(next))) * scale;
        return a;
    };
    auto widthOf = [&](const std::vector<std::uint32_t>& line) {
        float w = 0;
        for (std::size_t i = 0; i < line.size(); ++i) w += advance(line[i], i + 1 < line.size() ? line[i + 1] : 0);
        return w;
    };
    lines.clear();
    std::vector<std::uint32_t> paragraph;
    auto emit = [&](std::vector<std::uint32_t> line) {
        Line l;
        l.width = widthOf(line);
        l.codepoints = std::move(line);
        lines.push_back(std::move(l));
    };
    auto wrap = [&](const std::vector<std::uint32_t>& para) {
        if (style.wrapWidth <= 0) {
            emit(para);
            return;
        }
        // Greedy: as many whole words as fit; a word wider than the line is cut where it overflows.
        std::vector<std::uint32_t> line;
        std::size_t i = 0;
        while (i < para.size()) {
            std::size_t end = i;
            while (end < para.size() && para[end] != ' ') ++end;
            std::vector<std::uint32_t> candidate = line;
            if (!candidate.empty()) candidate.push_back(' ');
            candidate.insert(candidate.end(), para.begin() + static_cast<long>(i), para.begin() + static_cast<long>(end));
            if (widthOf(candidate) <= static_cast<float>(style.wrapWidth) || line.empty()) {
                // A word too wide for an empty line is cut. With glyphs of 10 and a width of 35,
                // "abcdefgh" emits "abc" and "def" and leaves "gh" for the next word to follow. A
                // piece keeps at least one glyph, even one wider than the line.
                if (line.empty() && widthOf(candidate) > static_cast<float>(style.wrapWidth)) {
                    std::vector<std::uint32_t> piece;
                    for (std::size_t k = i; k < end; ++k) {
                        piece.push_back(para[k]);
                        if (piece.size() > 1 && widthOf(piece) > static_cast<float>(style.wrapWidth)) {
                            piece.pop_back();
                            emit(piece);
                            piece.assign(1, para[k]);
                        }
                    }
                    line = piece;
                } else {
                    line = std::move(candidate);
                }
            } else {
                emit(line);
                line.assign(para.begin() + static_cast<long>(i), para.begin() + static_cast<long>(end));
            }
            // Passes the whole run of spaces, of which the candidate gets a single one back, so "a
            // b" wraps as "a b". Without a wrap width the spaces stay as written.
            i = end;
            while (i < para.size() && para[i] == ' ') ++i;
        }
        emit(line);
    };
    for (std::uint32_t cp : cps) {
        if (cp == '\n') {
            wrap(paragraph);
            paragraph.clear();
        } else if (cp != '\r') {
            paragraph.push_back(cp);
        }
    }
    // The text after the last newline is a paragraph even when empty, so "a\n" makes two lines.
    // Dropping '\r' makes a Windows line end count once.
    wrap(paragraph);
}

bool WebText::Measure(const TextStyle& style, const std::string& utf8, int& width, int& height) {
    bool synthetic = false;
    Font* font = Open(style, synthetic);
    if (!font) return false;
    const float scale = stbtt_ScaleForMappingEmToPixels(&font->info, static_cast<float>(std::max(1, style.pixelSize)));
    // With an em of 2048 units, pixel size 16, ascent 1900, descent -500 and gap 100, the height
    // is 18.75, rounded up to 19, and the skip 19.53, rounded up to 20. One line is then 19 high,
    // three are 60.
    const int lineHeight = static_cast<int>(std::ceil(static_cast<float>(font->ascent - font->descent) * scale));
    const int lineSkip = static_cast<int>(std::ceil(static_cast<float>(font->ascent - font->descent + font->lineGap) * scale));
    if (utf8.empty()) {
        width = 0;
        height = lineHeight;
        return true;
    }
    std::vector<Line> lines;
    Layout(*font, scale, style, utf8, lines);
    float w = 0;
    for (const Line& l : lines) w = std::max(w, l.width);
    // The extra column is for the second pass of synthetic bold, which Render shifts right by one
    // pixel.
    width = static_cast<int>(std::ceil(w)) + (synthetic ? 1 : 0);
    height = lines.size() <= 1 ? lineHeight : lineSkip * static_cast<int>(lines.size());
    return true;
}

bool WebText::Render(const TextStyle& style, const std::string& utf8, std::vector<std::uint8_t>& rgba, int& width,
                     int& height) {
    bool synthetic = false;
    Font* font = Open(style, synthetic);
    if (!font || !Measure(style, utf8, width, height)) return false;
    // At least one pixel each way, so an empty text still gives a valid image; it reports width 1
    // here, where Measure says 0.
    const int w = std::max(1, width), h = std::max(1, height);
    std::vector<std::uint8_t> alpha(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    const float scale = stbtt_ScaleForMappingEmToPixels(&font->info, static_cast<float>(std::max(1, style.pixelSize)));
    const int lineSkip = static_cast<int>(std::ceil(static_cast<float>(font->ascent - font->descent + font->lineGap) * scale));
    const float baseline = static_cast<float>(font->ascent) * scale;
    std::vector<Line> lines;
    if (!utf8.empty()) Layout(*font, scale, style, utf8, lines);
    std::vector<std::uint8_t> glyph;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        float x = 0;
        const float y = baseline + static_cast<float>(lineSkip) * static_cast<float>(li);
        for (std::size_t i = 0; i < line.codepoints.size(); ++i) {
            const int cp = static_cast<int>(line.codepoints[i]);
            // The fraction of the pen position is drawn into the glyph and the whole part places
            // it: at x 12.3 it is rasterised 0.3 to the right and put at pixel 12. Spacing stays
            // even without rounding each advance.
            const float shiftX = x - std::floor(x);
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            stbtt_GetCodepointBitmapBoxSubpixel(&font->info, cp, scale, scale, shiftX, 0, &x0, &y0, &x1, &y1);
            const int gw = x1 - x0, gh = y1 - y0;
            if (gw > 0 && gh > 0) {
                glyph.assign(static_cast<std::size_t>(gw) * static_cast<std::size_t>(gh), 0);
                stbtt_MakeCodepointBitmapSubpixel(&font->info, glyph.data(), gw, gh, gw, scale, scale, shiftX, 0, cp);
                const int ox = static_cast<int>(std::floor(x)) + x0;
                const int oy = static_cast<int>(std::lround(y)) + y0;
                for (int pass = 0; pass < (synthetic ? 2 : 1); ++pass) {
                    for (int gy = 0; gy < gh; ++gy) {
                        const int py = oy + gy;
                        // Glyphs may reach beyond their advance or the line box, so pixels outside
                        // the buffer are dropped one by one.
                        if (py < 0 || py >= h) continue;
                        for (int gx = 0; gx < gw; ++gx) {
                            const int px = ox + gx + pass;
                            if (px < 0 || px >= w) continue;
                            std::uint8_t& dst = alpha[static_cast<std::size_t>(py) * static_cast<std::size_t>(w) + static_cast<std::size_t>(px)];
                            // The larger coverage wins where glyphs or the two bold passes
                            // overlap: 200 and 120 leave 200, where a sum would overflow the byte.
                            dst = std::max(dst, glyph[static_cast<std::size_t>(gy) * static_cast<std::size_t>(gw) + static_cast<std::size_t>(gx)]);
                        }
                    }
                }
            }
            // Must advance exactly as Layout does, kerning included, since the buffer's width was
            // measured that way.
            int adv = 0, lsb = 0;
            stbtt_GetCodepointHMetrics(&font->info, cp, &adv, &lsb);
            x += static_cast<float>(adv) * scale;
            if (i + 1 < line.codepoints.size())
                x += static_cast<float>(stbtt_GetCodepointKernAdvance(&font->info, cp, static_cast<int>(line.codepoints[i + 1]))) * scale;
        }
    }
    rgba.resize(alpha.size() * 4);
    for (std::size_t i = 0; i < alpha.size(); ++i) {
        // White everywhere, with the coverage in alpha alone: the vertex colour then sets the text
        // colour, and filtering at the edges mixes in no dark pixels.
        rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 255;
        rgba[i * 4 + 3] = alpha[i];
    }
    width = w;
    height = h;
    return true;
}

}  // namespace Brackle::Engine
