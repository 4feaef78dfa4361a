#pragma once
// Fits a loading screen's canvas to the screen's aspect ratio; acts once, when created. The
// landscape and portrait components differ only in the aspect they are laid out for.
#include <cstdint>

#include "platform/engine/MathTypes.h"
#include "ui/screen/ScreenFit.h"
#include "ui/splash/SplashTypes.h"

namespace Brackle::Quillory::Main {

class LoadingScreenFit : public Brackle::Engine::Component {
public:
    Brackle::Engine::Canvas* canvasUi = nullptr;
    float scalerLoading = 0;
    std::int32_t width = 0, height = 0;

    void Awake() override;
    void SetCanvasScalerLoading();
    static float GetScale(int width, int height, Brackle::Engine::Vector2 scalerReferenceResolution,
                          float scalerMatchWidthOrHeight);

protected:
    LoadingScreenFit(Brackle::Engine::Canvas* canvas, float referenceAspect)
        : canvasUi(canvas), referenceAspect(referenceAspect) {}

private:
    float referenceAspect;
};

class SetScreenLoading final : public LoadingScreenFit {
public:
    // Wiring given at creation, so that it is in place when creation runs the fitting.
    explicit SetScreenLoading(Brackle::Engine::Canvas* canvas = nullptr) : LoadingScreenFit(canvas, LANDSCAPE_ASPECT) {}
};

}  // namespace Brackle::Quillory::Main
