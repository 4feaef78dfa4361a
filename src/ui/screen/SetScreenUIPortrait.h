#pragma once
// Fits the game screen's canvas to the screen's aspect ratio and scales the drag threshold
// with the screen density; acts once, when created.
#include <cstdint>

#include "platform/engine/MathTypes.h"
#include "ui/splash/SplashTypes.h"

namespace Brackle::Quillory::Main {

class SetScreenUIPortrait : public Brackle::Engine::Component {
public:
    SetScreenUIPortrait() = default;
    // Wiring given at creation, so that it is in place when creation runs the fitting.
    SetScreenUIPortrait(Brackle::Engine::Canvas* canvas, Brackle::Engine::EventSystem* eventSystem)
        : canvasUi(canvas), dragHold(eventSystem) {}

    Brackle::Engine::Canvas* canvasUi = nullptr;
    Brackle::Engine::EventSystem* dragHold = nullptr;
    float scaler = 0;
    std::int32_t width = 0, height = 0;

    void Awake() override;
    void SetCanvasScaler();
    void SetDragThrHold();
    static float GetScale(int width, int height, Brackle::Engine::Vector2 scalerReferenceResolution,
                          float scalerMatchWidthOrHeight);
};

}  // namespace Brackle::Quillory::Main
