/*
 * Pure calculations that turn screen size, density and safe area into canvas settings, plus one
 * function that writes the resulting anchors to panels.
 */
#include "ui/screen/ScreenFit.h"

#include <algorithm>
#include <cmath>

namespace Brackle::Quillory::Main {

using Brackle::Engine::Rect;
using Brackle::Engine::Vector2;

float GameScreenMatch(float aspect, float threshold) { return aspect >= threshold ? 1.0f : 0.0f; }

float LoadingScreenMatch(float aspect, float threshold) { return aspect >= threshold ? 0.0f : 1.0f; }

// A threshold of 10 becomes 20 at 320 dpi. At 120 dpi the product is 7 after truncation, so 10 is
// kept; a dpi of 0 also leaves it alone.
int ScaledDragThreshold(int threshold, float dpi) {
    const int scaled = static_cast<int>(dpi * static_cast<float>(threshold) / 160.0f);
    return std::max(threshold, scaled);
}

// With width ratio 2 and height ratio 3, match 0 gives 2, match 1 gives 3 and 0.5 gives about
// 2.45, their geometric mean.
float CanvasScale(float width, float height, Vector2 reference, float match) {
    return std::pow(width / reference.x, 1.0f - match) * std::pow(height / reference.y, match);
}

Rect LandscapeSafeArea(Rect safeArea, float screenHeight) { return Rect{safeArea.x, 0, safeArea.width, screenHeight}; }

Rect PortraitSafeArea(Rect safeArea, float screenWidth) { return Rect{0, safeArea.y, screenWidth, safeArea.height}; }

void AnchorPanels(const std::vector<Brackle::Engine::RectTransform*>& panels, Rect rect, float w, float h) {
    if (w <= 0 || h <= 0) return;
    for (Brackle::Engine::RectTransform* panel : panels) {
        if (!panel) continue;
        // Anchors are fractions of the screen: y 100 and height 1800 on a 2000 pixel screen give
        // 0.05 and 0.95.
        panel->anchorMin = Vector2{rect.x / w, rect.y / h};
        panel->anchorMax = Vector2{(rect.x + rect.width) / w, (rect.y + rect.height) / h};
    }
}

}  // namespace Brackle::Quillory::Main
