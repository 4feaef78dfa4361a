#pragma once
// Fits the game screen's canvas to the screen's aspect ratio and scales the drag threshold
// with the screen density; acts once, when created. The landscape and portrait components
// differ only in the aspect they are laid out for (and the landscape one's model camera).
#include <cstdint>

#include "platform/engine/MathTypes.h"
#include "ui/screen/ScreenFit.h"
#include "ui/splash/SplashTypes.h"

namespace Brackle::Quillory::Main {

class GameScreenFit : public Brackle::Engine::Component {
public:
    Brackle::Engine::Canvas* canvasUi = nullptr;
    Brackle::Engine::EventSystem* dragHold = nullptr;
    float scaler = 0;
    std::int32_t width = 0, height = 0;

    void Awake() override;
    // Virtual: the landscape screen also sizes its model camera.
    virtual void SetCanvasScaler();
    void SetDragThrHold();
    static float GetScale(int width, int height, Brackle::Engine::Vector2 scalerReferenceResolution,
                          float scalerMatchWidthOrHeight);

protected:
    GameScreenFit(Brackle::Engine::Canvas* canvas, Brackle::Engine::EventSystem* eventSystem,
                  float referenceAspect)
        : canvasUi(canvas), dragHold(eventSystem), referenceAspect(referenceAspect) {}

private:
    float referenceAspect;
};

class SetScreenUI : public GameScreenFit {
public:
    // Wiring given at creation, so that it is in place when creation runs the fitting.
    explicit SetScreenUI(Brackle::Engine::Canvas* canvas = nullptr,
                         Brackle::Engine::EventSystem* eventSystem = nullptr)
        : GameScreenFit(canvas, eventSystem, LANDSCAPE_ASPECT) {}

    // Orthographic camera of the 3D model view; optional.
    OrthographicCamera* scaleModel = nullptr;

    void SetCanvasScaler() override;
};

}  // namespace Brackle::Quillory::Main
