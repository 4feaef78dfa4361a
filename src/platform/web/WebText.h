#pragma once
// Text through stb_truetype: lines broken at the text's own newlines and, with a wrap width,
// between words; white glyphs whose alpha is their coverage. Sizes follow the desktop's
// TrueType renderer: a line is the font's ascent to descent tall, wrapped lines are a line
// skip apart, and "bold" picks the font's designed bold sibling when there is one.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Backend.h"

namespace Brackle::Engine {

class WebText {
public:
    WebText();
    ~WebText();
    WebText(const WebText&) = delete;
    WebText& operator=(const WebText&) = delete;

    // False when the font cannot be read.
    bool Measure(const TextStyle& style, const std::string& utf8, int& width, int& height);
    // RGBA pixels, white; false when the font cannot be read.
    bool Render(const TextStyle& style, const std::string& utf8, std::vector<std::uint8_t>& rgba, int& width,
                int& height);

private:
    struct Font;
    struct Line {
        std::vector<std::uint32_t> codepoints;
        float width = 0;
    };
    Font* Open(const TextStyle& style, bool& synthetic);
    void Layout(Font& font, float scale, const TextStyle& style, const std::string& utf8, std::vector<Line>& lines);

    std::unordered_map<std::string, std::unique_ptr<Font>> fonts;  // failures kept as null
};

}  // namespace Brackle::Engine
