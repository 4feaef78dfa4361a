#pragma once
// Unity's UI Image: a picture (by path, or a texture handle) stretched over the rectangle,
// tinted by color, optionally filled partly.
#include <string>

#include "platform/engine/Graphic.h"

namespace Brackle::Engine {

enum class FillMethod { Horizontal, Vertical, Radial360 };
// Horizontal: Left, Right; Vertical: Bottom, Top; Radial360: Bottom, Right, Top, Left.
enum class FillOrigin { Left = 0, Right = 1, Bottom = 0, Top = 1 };
enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };
enum class ImageType { Simple, Filled };

class Image : public Graphic {
public:
    Image() = default;
    explicit Image(std::string spritePath) : sprite(std::move(spritePath)) {}

    // Path of an SVG or PNG; empty = a plain colour rectangle (unless `texture` is set).
    std::string sprite;
    TextureHandle texture = 0;  // used when sprite is empty
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;        // FillOrigin / Origin360 value
    bool fillClockwise = true;
    float fillAmount = 1;      // 0..1, Filled only
    bool preserveAspect = false;
    bool greyed = false;       // the desaturated material of disabled buttons

    void SetSprite(std::string path) { sprite = std::move(path); }
    void Draw(DrawContext& ctx) override;
    // Size of the current picture in pixels (0,0 when none is loaded yet).
    Vector2 NativeSize() const { return nativeSize; }

private:
    TextureHandle ResolveTexture(DrawContext& ctx);
    std::string loadedPath;
    int loadedW = 0, loadedH = 0;
    TextureHandle loaded = 0;
    Vector2 nativeSize{};
};

}  // namespace Brackle::Engine
