#pragma once
// Unity's Canvas (+ CanvasScaler on a root canvas). A root canvas (a Canvas on a root object)
// is fitted to the screen every frame: it scales the reference resolution onto the screen
// (scale = 2^lerp(log2(w/refW), log2(h/refH), matchWidthOrHeight)), so game units are reference
// units. A nested Canvas with overrideSorting raises its subtree: it is drawn (and hit) after
// everything of a lower sortingOrder, the way a tutorial overlay lets one object through.
#include "platform/engine/Component.h"
#include "platform/engine/MathTypes.h"

namespace Brackle::Engine {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas : public Component {
public:
    Canvas() { engineKind = KIND_CANVAS; }
    bool overrideSorting = false;
    int sortingOrder = 0;

    // Root canvases only.
    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0;  // 0 = match width, 1 = match height

    bool isRootCanvas() const;
    // Reference units → screen pixels for a root canvas on a screen of this size.
    float ScaleFactorFor(float screenWidth, float screenHeight) const;
    float scaleFactor() const { return appliedScale; }
    // Sizes and places a root canvas over the screen.
    void FitToScreen(float screenWidth, float screenHeight);

private:
    float appliedScale = 1;
};

}  // namespace Brackle::Engine
