#include "platform/engine/Text.h"

#include <algorithm>
#include <cmath>

namespace Brackle::Engine {

namespace {
std::function<std::string(const std::string&)>& Resolver() {
    static std::function<std::string(const std::string&)> r;
    return r;
}
std::string& DefaultFontPath() {
    static std::string path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    return path;
}
// Into `out`, whose storage is kept from one rebuild to the next.
void BoldInto(const std::string& regular, std::string& out) {
    const auto dot = regular.rfind(".ttf");
    if (regular.find("DejaVuSans.ttf") != std::string::npos && dot != std::string::npos) {
        out.assign(regular, 0, dot);
        out += "-Bold.ttf";
    } else {
        out = regular;
    }
}
}  // namespace

void Text::SetSpriteResolver(std::function<std::string(const std::string&)> resolver) {
    Resolver() = std::move(resolver);
}
void Text::SetDefaultFont(std::string path) { DefaultFontPath() = std::move(path); }
const std::string& Text::DefaultFont() { return DefaultFontPath(); }

std::vector<Text::Run> Text::Parse(const std::string& s) {
    std::vector<Run> out;
    ParseInto(s, out);
    return out;
}

void Text::ParseInto(const std::string& s, std::vector<Run>& out) {
    // The runs already in `out` are written over, so a rebuild of the same shape of text (a
    // score counting up) reuses their storage.
    std::size_t used = 0;
    auto next = [&]() -> Run& {
        if (used == out.size()) out.emplace_back();
        Run& r = out[used++];
        r.content.clear();
        return r;
    };
    Run* textRun = nullptr;
    auto flush = [&] { textRun = nullptr; };
    std::size_t i = 0;
    while (i < s.size()) {
        if (s[i] == '<') {
            const auto close = s.find('>', i);
            if (close != std::string::npos) {
                const std::string tag = s.substr(i + 1, close - i - 1);
                if (tag.rfind("sprite", 0) == 0) {
                    auto pos = tag.find("name=");
                    std::string name;
                    if (pos != std::string::npos) {
                        name = tag.substr(pos + 5);
                        if (!name.empty() && (name.front() == '"' || name.front() == '\'')) {
                            const char q = name.front();
                            const auto end = name.find(q, 1);
                            name = name.substr(1, end == std::string::npos ? std::string::npos : end - 1);
                        } else {
                            name = name.substr(0, name.find(' '));
                        }
                    }
                    flush();
                    Run& sprite = next();
                    sprite.isSprite = true;
                    sprite.content = name;
                }
                // Other markup (bold, colour, size) is not drawn.
                i = close + 1;
                continue;
            }
        }
        if (!textRun) {
            textRun = &next();
            textRun->isSprite = false;
        }
        textRun->content += s[i++];
    }
    out.resize(used);
}

void Text::Rebuild(DrawContext& ctx, int pixelSize) {
    builtText = text;
    builtFont = font;
    builtPixelSize = pixelSize;
    builtBold = bold;
    builtWrap = wrap;
    builtWidth = ctx.rect.width;
    // Read before asking: a text forgotten while the pieces are made is looked for next frame.
    checkedForgets = ctx.renderer->TextForgets();
    pieces.clear();
    totalWidth = 0;
    lineHeight = float(pixelSize);
    // Members, so a rebuild (a score changing every few frames) allocates nothing once warm.
    TextStyle& style = builtStyle;
    if (bold) BoldInto(font.empty() ? DefaultFont() : font, style.fontPath);
    else style.fontPath = font.empty() ? DefaultFont() : font;
    style.pixelSize = pixelSize;
    style.bold = bold;
    style.wrapWidth = 0;
    std::vector<Run>& runs = builtRuns;
    ParseInto(text, runs);
    if (wrap && runs.size() == 1 && !runs[0].isSprite)
        style.wrapWidth = std::max(1, int(std::lround(ctx.rect.width * ctx.pixelScale)));
    for (auto& run : runs) {
        if (run.isSprite) {
            const std::string path = Resolver() ? Resolver()(run.content) : run.content;
            const TextureHandle t = ctx.renderer->LoadTexture(path, pixelSize, pixelSize);
            pieces.push_back({true, t, float(pixelSize), float(pixelSize)});
        } else {
            // The font has no glyph for a tab: it is drawn as four spaces.
            if (run.content.find('\t') != std::string::npos) {
                std::string expanded;
                for (char c : run.content) expanded += c == '\t' ? std::string("    ") : std::string(1, c);
                run.content = std::move(expanded);
            }
            const TextureHandle t = ctx.renderer->RenderText(style, run.content);
            const TextureInfo info = ctx.renderer->GetTextureInfo(t);
            pieces.push_back({false, t, float(info.width), float(info.height)});
            lineHeight = std::max(lineHeight, float(info.height));
        }
        totalWidth += pieces.back().width;
    }
}

void Text::Draw(DrawContext& ctx) {
    if (text.empty() || ctx.pixelScale <= 0) return;
    const int px = std::max(1, int(std::lround(float(fontSize) * ctx.pixelScale)));
    const bool contentChanged = text != builtText || bold != builtBold || font != builtFont || wrap != builtWrap ||
                                (wrap && ctx.rect.width != builtWidth);
    // While the size moves every frame (a pulse or a pop-in) the built text is stretched instead of
    // rendered again; it is rebuilt once the size holds still for a few frames or strays too far from the built one.
    if (px == askedPixelSize) {
        if (framesAtAskedSize < SETTLE_FRAMES) ++framesAtAskedSize;
    } else {
        askedPixelSize = px;
        framesAtAskedSize = 1;
    }
    const bool sizeSettled = framesAtAskedSize >= SETTLE_FRAMES;
    const bool sizeFar = std::abs(px - builtPixelSize) * 4 > builtPixelSize;
    // A renderer forgets a text that has not been drawn for thousands of others: asked again.
    // Its pieces are looked at only after the renderer forgot some text since they last were.
    bool forgotten = false;
    if (const std::uint64_t forgets = ctx.renderer->TextForgets(); forgets != checkedForgets) {
        for (const auto& p : pieces)
            if (!p.isSprite && p.texture && ctx.renderer->GetTextureInfo(p.texture).height == 0) forgotten = true;
        checkedForgets = forgets;
    }
    if (contentChanged || forgotten || builtPixelSize <= 0 || (px != builtPixelSize && (sizeSettled || sizeFar)))
        Rebuild(ctx, px);
    const Rect& r = ctx.rect;
    float inv = (float(px) / float(builtPixelSize)) / ctx.pixelScale;
    if (bestFit && !wrap && totalWidth * inv > r.width && r.width > 0) inv *= r.width / (totalWidth * inv);
    const float w = totalWidth * inv, h = lineHeight * inv;
    const int a = static_cast<int>(alignment);
    const int col = a % 3, row = a / 3;  // row 0 upper, 2 lower
    const float x0 = col == 0 ? r.x : col == 1 ? r.x + (r.width - w) * 0.5f : r.x + r.width - w;
    const float y0 = row == 0 ? r.y + r.height - h : row == 1 ? r.y + (r.height - h) * 0.5f : r.y;
    const Color c = DrawColor(ctx.alpha);
    float x = x0;
    for (auto& p : pieces) {
        const float pw = p.width * inv, ph = p.height * inv;
        const Rect pr{x, y0 + (h - ph) * 0.5f, pw, ph};
        // Pictures keep their own colours; only the alpha of the text applies.
        const Color pc = p.isSprite ? Color{1, 1, 1, c.a} : c;
        if (p.texture) DrawQuad(ctx, p.texture, false, pr, 0, 0, 1, 1, pc);
        x += pw;
    }
}

}  // namespace Brackle::Engine
