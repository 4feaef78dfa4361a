/*
 * Measures the screen once on Awake and sets the canvas to match width from the reference aspect
 * up, or height below it. The measured size and ratio stay in the fields.
 */
#include "ui/screen/SetScreenLoading.h"

#include "platform/engine/Device.h"

namespace Brackle::Quillory::Main {

using namespace Brackle::Engine;

void LoadingScreenFit::Awake() {
    SetCanvasScalerLoading();
}

void LoadingScreenFit::SetCanvasScalerLoading() {
    width = Screen::width;
    height = Screen::height;
    // Both sides are cast because whole-number division would turn 1920 / 1080 into 1.
    scalerLoading = static_cast<float>(width) / static_cast<float>(height);
    if (canvasUi) canvasUi->matchWidthOrHeight = LoadingScreenMatch(scalerLoading, referenceAspect);
}

float LoadingScreenFit::GetScale(int w, int h, Vector2 scalerReferenceResolution, float scalerMatchWidthOrHeight) {
    return CanvasScale(static_cast<float>(w), static_cast<float>(h), scalerReferenceResolution,
                       scalerMatchWidthOrHeight);
}

}  // namespace Brackle::Quillory::Main
