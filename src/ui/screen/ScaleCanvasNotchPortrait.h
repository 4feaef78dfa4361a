#pragma once
// Keeps chosen panels inside the screen's safe area (portrait: only the top and bottom insets
// count); checks every frame and touches the panels only when the area changed.
#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/MathTypes.h"
#include "platform/engine/RectTransform.h"

namespace Brackle::Quillory::Main {

class ScaleCanvasNotchPortrait : public Brackle::Engine::Component {
public:
    std::vector<Brackle::Engine::RectTransform*> parentPanel;
    Brackle::Engine::Rect lastSafeArea{0, 0, 0, 0};
    std::function<void(Brackle::Engine::Rect)> OnChangedNotchRect;

    // The rectangle in use now.
    Brackle::Engine::Rect CurrSafeArea() const;
    void ScalePanel(Brackle::Engine::Rect rect);
    void Update() override;
};

}  // namespace Brackle::Quillory::Main
