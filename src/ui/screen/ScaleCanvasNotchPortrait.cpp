/*
 * Keeps the panels between the top and bottom insets at full screen width. Update compares the
 * current area with the last one applied, and only a change leads to new anchors and a callback.
 */
#include "ui/screen/ScaleCanvasNotchPortrait.h"

#include "platform/engine/Device.h"
#include "ui/screen/ScreenFit.h"

namespace Brackle::Quillory::Main {

using namespace Brackle::Engine;

Rect ScaleCanvasNotchPortrait::CurrSafeArea() const { return PortraitSafeArea(Screen::SafeArea(), static_cast<float>(Screen::width)); }

void ScaleCanvasNotchPortrait::ScalePanel(Rect rect) {
    AnchorPanels(parentPanel, rect, static_cast<float>(Screen::width), static_cast<float>(Screen::height));
}

void ScaleCanvasNotchPortrait::Update() {
    const Rect area = CurrSafeArea();
    if (area == lastSafeArea) return;
    // The panels are anchored before the callback runs, so a listener finds them in their new
    // place.
    ScalePanel(area);
    if (OnChangedNotchRect) OnChangedNotchRect(area);
    lastSafeArea = area;
}

}  // namespace Brackle::Quillory::Main
