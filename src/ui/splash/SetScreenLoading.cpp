/*
 * Measures the screen on Awake, keeps its size and aspect ratio in the fields, and derives the
 * canvas match value from that ratio.
 */
#include "ui/splash/SetScreenLoading.h"

#include "platform/engine/Device.h"
#include "ui/splash/ScreenFit.h"

namespace Brackle::Quillory::Main {

using namespace Brackle::Engine;

void SetScreenLoading::Awake() {
    SetCanvasScalerLoading();
}

void SetScreenLoading::SetCanvasScalerLoading() {
    width = Screen::width;
    height = Screen::height;
    // The ratio is stored even when there is no canvas to apply it to. The casts keep its
    // fraction, which integer division would drop.
    scalerLoading = static_cast<float>(width) / static_cast<float>(height);
    if (canvasUi) canvasUi->matchWidthOrHeight = LoadingScreenMatch(scalerLoading, LANDSCAPE_ASPECT);
}

float SetScreenLoading::GetScale(int w, int h, Vector2 scalerReferenceResolution, float scalerMatchWidthOrHeight) {
    return CanvasScale(static_cast<float>(w), static_cast<float>(h), scalerReferenceResolution,
                       scalerMatchWidthOrHeight);
}

}  // namespace Brackle::Quillory::Main
