#include "ui/screen/ScaleCanvasNotch.h"

#include "platform/engine/Device.h"
#include "ui/screen/ScreenFit.h"

namespace Brackle::Quillory::Main {

using namespace Brackle::Engine;

Rect ScaleCanvasNotch::CurrSafeArea() const { return LandscapeSafeArea(Screen::SafeArea(), static_cast<float>(Screen::height)); }

void ScaleCanvasNotch::ScalePanel(Rect rect) {
    AnchorPanels(parentPanel, rect, static_cast<float>(Screen::width), static_cast<float>(Screen::height));
}

void ScaleCanvasNotch::Update() {
    const Rect area = CurrSafeArea();
    if (area == lastSafeArea) return;
    ScalePanel(area);
    if (OnChangedNotchRect) OnChangedNotchRect(area);
    lastSafeArea = area;
}

}  // namespace Brackle::Quillory::Main
