#pragma once
// Fits a loading screen's canvas to the screen's aspect ratio; acts once, when created.
#include <cstdint>

#include "platform/engine/MathTypes.h"
#include "ui/splash/SplashTypes.h"

namespace Brackle::Quillory::Main {

class SetScreenLoading : public Brackle::Engine::Component {
public:
    SetScreenLoading() = default;
    // Wiring given at creation, so that it is in place when creation runs the fitting.
    explicit SetScreenLoading(Brackle::Engine::Canvas* canvas) : canvasUi(canvas) {}

    Brackle::Engine::Canvas* canvasUi = nullptr;
    float scalerLoading = 0;
    std::int32_t width = 0, height = 0;

    void Awake() override;
    void SetCanvasScalerLoading();
    static float GetScale(int width, int height, Brackle::Engine::Vector2 scalerReferenceResolution,
                          float scalerMatchWidthOrHeight);
};

}  // namespace Brackle::Quillory::Main
