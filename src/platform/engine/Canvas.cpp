/*
 * Fits a root canvas to the screen by choosing one scale and sizing the rectangle so that size
 * times scale covers the screen exactly.
 */
#include "platform/engine/Canvas.h"

#include <cmath>

#include "platform/engine/GameObject.h"

namespace Brackle::Engine {

bool Canvas::isRootCanvas() const { return gameObject() && gameObject()->parent() == nullptr; }

float Canvas::ScaleFactorFor(float w, float h) const {
    if (scaleMode == ScaleMode::ConstantPixelSize || referenceResolution.x <= 0 || referenceResolution.y <= 0 ||
        w <= 0 || h <= 0)
        return 1.0f;
    const float logW = std::log2(w / referenceResolution.x);
    const float logH = std::log2(h / referenceResolution.y);
    // Blending logarithms treats doubling and halving evenly: width ratio 2, height ratio 1 and
    // match 0.5 give 2^0.5, about 1.41.
    return std::exp2(logW + (logH - logW) * matchWidthOrHeight);
}

void Canvas::FitToScreen(float w, float h) {
    if (!isRootCanvas()) return;
    appliedScale = ScaleFactorFor(w, h);
    RectTransform* t = transform();
    t->anchorMin = t->anchorMax = {0.5f, 0.5f};
    t->pivot = {0.5f, 0.5f};
    t->anchoredPosition = {w * 0.5f, h * 0.5f};
    t->sizeDelta = {w / appliedScale, h / appliedScale};
    t->localScale = {appliedScale, appliedScale, 1};
    t->localEulerAngles = {};
}

}  // namespace Brackle::Engine
