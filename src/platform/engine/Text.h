#pragma once
// Unity's UI Text: one string drawn inside the rectangle. Inline `<sprite name=x>` tags are drawn
// as pictures one line high (the picture path comes from Text::SpriteResolver); other tags such
// as <b> or <color=...> are left out of the drawn text.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Graphic.h"

namespace Brackle::Engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }
    explicit Text(std::string s) : Text() { text = std::move(s); }

    std::string text;
    int fontSize = 40;  // reference units
    bool bold = false;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = false;
    // Shrinks a line wider than the rectangle to its width (never grows it): a number that grows
    // without bound, such as a score, stays inside its place instead of running under its neighbours.
    bool bestFit = false;
    std::string font;   // TrueType path; empty = DefaultFont()

    void SetText(std::string s) { text = std::move(s); }
    void Draw(DrawContext& ctx) override;

    // Maps a sprite tag's name to a picture path.
    static void SetSpriteResolver(std::function<std::string(const std::string&)> resolver);
    static void SetDefaultFont(std::string path);
    static const std::string& DefaultFont();

    // The drawn parts of a string (for tests and measuring).
    struct Run {
        bool isSprite = false;
        std::string content;  // text, or the sprite name
    };
    static std::vector<Run> Parse(const std::string& s);
    // The same into `out`, reusing the runs it holds.
    static void ParseInto(const std::string& s, std::vector<Run>& out);

private:
    // Rebuilt only when the text, size, style or scale changes, so idle frames do not allocate.
    struct Piece {
        bool isSprite;
        TextureHandle texture;
        float width, height;  // pixels
    };
    void Rebuild(DrawContext& ctx, int pixelSize);
    std::string builtText, builtFont;
    int builtPixelSize = -1;
    // The renderer's TextForgets when the pieces were last known to be remembered.
    std::uint64_t checkedForgets = 0;
    // A slow pulse keeps each rounded size for a few frames; only a longer hold counts as settled.
    static constexpr int SETTLE_FRAMES = 10;
    int askedPixelSize = -1;  // the size asked for by the latest frames
    int framesAtAskedSize = 0;
    bool builtBold = false, builtWrap = false;
    float builtWidth = -1;
    std::vector<Piece> pieces;
    TextStyle builtStyle;
    std::vector<Run> builtRuns;
    float totalWidth = 0, lineHeight = 0;
};

}  // namespace Brackle::Engine
