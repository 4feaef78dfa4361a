/*
 * Fits panels to the screen's safe area by writing anchors as fractions of the screen size. Update
 * does this only when the area differs from the last one applied, and then notifies the listener.
 */
#include "ui/splash/ScaleCanvasNotchPortrait.h"

#include "platform/engine/Device.h"
#include "ui/splash/ScreenFit.h"

namespace Brackle::Quillory::Main {

using namespace Brackle::Engine;

Rect ScaleCanvasNotchPortrait::CurrSafeArea() const { return PortraitSafeArea(Screen::SafeArea(), static_cast<float>(Screen::width)); }

void ScaleCanvasNotchPortrait::ScalePanel(Rect rect) {
    const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    // Guards the divisions below; the panels keep their old anchors.
    if (w <= 0 || h <= 0) return;
    for (RectTransform* panel : parentPanel) {
        if (!panel) continue;
        panel->anchorMin = Vector2{rect.x / w, rect.y / h};
        panel->anchorMax = Vector2{(rect.x + rect.width) / w, (rect.y + rect.height) / h};
    }
}

void ScaleCanvasNotchPortrait::Update() {
    const Rect area = CurrSafeArea();
    if (area == lastSafeArea) return;
    ScalePanel(area);
    if (OnChangedNotchRect) OnChangedNotchRect(area);
    // Without this the anchors would be rewritten and the callback run on every frame.
    lastSafeArea = area;
}

}  // namespace Brackle::Quillory::Main
