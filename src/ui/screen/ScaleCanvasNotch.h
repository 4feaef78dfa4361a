#pragma once
// Keeps chosen panels inside the screen's safe area; checks every frame and touches the panels
// only when the area changed. A screen laid out wider than tall keeps only the left and right
// insets, a taller one only the top and bottom ones: the landscape and portrait components
// differ only in that aspect.
#include <functional>
#include <vector>

#include "common/MonoSingleton.h"
#include "platform/engine/Component.h"
#include "platform/engine/MathTypes.h"
#include "platform/engine/RectTransform.h"
#include "ui/screen/ScreenFit.h"

namespace Brackle::Quillory::Main {

// `Base` is the component kind: the landscape one is also the scene's single instance.
template <class Base>
class SafeAreaFit : public Base {
public:
    std::vector<Brackle::Engine::RectTransform*> parentPanel;
    Brackle::Engine::Rect lastSafeArea{0, 0, 0, 0};
    std::function<void(Brackle::Engine::Rect)> OnChangedNotchRect;

    // The rectangle in use now.
    Brackle::Engine::Rect CurrSafeArea() const;
    void ScalePanel(Brackle::Engine::Rect rect);
    void Update() override;

protected:
    explicit SafeAreaFit(float referenceAspect) : referenceAspect(referenceAspect) {}

private:
    float referenceAspect;
};

class ScaleCanvasNotch : public SafeAreaFit<Brackle::Singleton::MonoSingleton<ScaleCanvasNotch>> {
public:
    ScaleCanvasNotch() : SafeAreaFit(LANDSCAPE_ASPECT) {}
};

extern template class SafeAreaFit<Brackle::Singleton::MonoSingleton<ScaleCanvasNotch>>;
extern template class SafeAreaFit<Brackle::Engine::Component>;

}  // namespace Brackle::Quillory::Main
