/*
 * Polls the safe area each frame and, when it differs from the last one applied, re-anchors the
 * panels and then tells the listener. The template bodies live here, so the instantiations at the
 * end supply them to other sources.
 */
#include "ui/screen/ScaleCanvasNotch.h"

#include "platform/engine/Device.h"

namespace Brackle::Quillory::Main {

using namespace Brackle::Engine;

template <class Base>
Rect SafeAreaFit<Base>::CurrSafeArea() const {
    return referenceAspect > 1 ? LandscapeSafeArea(Screen::SafeArea(), static_cast<float>(Screen::height))
                               : PortraitSafeArea(Screen::SafeArea(), static_cast<float>(Screen::width));
}

template <class Base>
void SafeAreaFit<Base>::ScalePanel(Rect rect) {
    AnchorPanels(parentPanel, rect, static_cast<float>(Screen::width), static_cast<float>(Screen::height));
}

template <class Base>
void SafeAreaFit<Base>::Update() {
    const Rect area = CurrSafeArea();
    if (area == lastSafeArea) return;
    ScalePanel(area);
    if (OnChangedNotchRect) OnChangedNotchRect(area);
    // Stored last, so during the callback the field still holds the previous area.
    lastSafeArea = area;
}

// These match the extern declarations in the header; another Base needs its own pair, or its users
// will not link.
template class SafeAreaFit<Brackle::Singleton::MonoSingleton<ScaleCanvasNotch>>;
template class SafeAreaFit<Component>;

}  // namespace Brackle::Quillory::Main
