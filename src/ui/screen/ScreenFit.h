#pragma once
// The screen-fitting arithmetic shared by the aspect and safe-area components.
#include <vector>

#include "platform/engine/MathTypes.h"
#include "platform/engine/RectTransform.h"

namespace Brackle::Quillory::Main {

inline constexpr float LANDSCAPE_ASPECT = 16.0f / 9.0f;
inline constexpr float PORTRAIT_ASPECT = 9.0f / 16.0f;

// The canvas match value (0 width, 1 height) for the game screens: height from the threshold
// aspect up, width below it. The loading screens use the opposite rule.
float GameScreenMatch(float aspect, float threshold);
float LoadingScreenMatch(float aspect, float threshold);
// The larger of `threshold` and dpi × threshold / 160 truncated to a whole number.
int ScaledDragThreshold(int threshold, float dpi);
// (width / ref.x)^(1 − match) × (height / ref.y)^match.
float CanvasScale(float width, float height, Brackle::Engine::Vector2 reference, float match);
// The safe area with only the left/right (landscape) or top/bottom (portrait) insets kept.
Brackle::Engine::Rect LandscapeSafeArea(Brackle::Engine::Rect safeArea, float screenHeight);
Brackle::Engine::Rect PortraitSafeArea(Brackle::Engine::Rect safeArea, float screenWidth);
// Anchors every panel (null ones skipped) to `rect`, given in pixels of a screen of the given
// size; nothing happens on a screen without size.
void AnchorPanels(const std::vector<Brackle::Engine::RectTransform*>& panels, Brackle::Engine::Rect rect,
                  float screenWidth, float screenHeight);

}  // namespace Brackle::Quillory::Main
