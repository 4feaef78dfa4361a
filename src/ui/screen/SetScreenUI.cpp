#include "ui/screen/SetScreenUI.h"

#include "platform/engine/Device.h"
#include "ui/screen/ScreenFit.h"

namespace Brackle::Quillory::Main {

using namespace Brackle::Engine;

void SetScreenUI::Awake() {
    SetCanvasScaler();
    SetDragThrHold();
}

void SetScreenUI::SetCanvasScaler() {
    width = Screen::width;
    height = Screen::height;
    scaler = static_cast<float>(width) / static_cast<float>(height);
    if (canvasUi) canvasUi->matchWidthOrHeight = GameScreenMatch(scaler, LANDSCAPE_ASPECT);
    if (scaleModel) scaleModel->orthographicSize = scaler >= LANDSCAPE_ASPECT ? 5.0f : 6.0f;
}

void SetScreenUI::SetDragThrHold() {
    if (!dragHold) return;
    dragHold->dragThreshold = ScaledDragThreshold(dragHold->dragThreshold, Screen::dpi);
}

float SetScreenUI::GetScale(int w, int h, Vector2 scalerReferenceResolution, float scalerMatchWidthOrHeight) {
    return CanvasScale(static_cast<float>(w), static_cast<float>(h), scalerReferenceResolution,
                       scalerMatchWidthOrHeight);
}

}  // namespace Brackle::Quillory::Main
