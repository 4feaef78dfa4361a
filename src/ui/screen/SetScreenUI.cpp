/*
 * On Awake, picks the canvas match value from the screen's aspect ratio and then raises the drag
 * threshold for dense screens. The landscape class extends the first step to size its model
 * camera.
 */
#include "ui/screen/SetScreenUI.h"

#include "platform/engine/Device.h"

namespace Brackle::Quillory::Main {

using namespace Brackle::Engine;

void GameScreenFit::Awake() {
    SetCanvasScaler();
    SetDragThrHold();
}

void GameScreenFit::SetCanvasScaler() {
    width = Screen::width;
    height = Screen::height;
    scaler = static_cast<float>(width) / static_cast<float>(height);
    if (canvasUi) canvasUi->matchWidthOrHeight = GameScreenMatch(scaler, referenceAspect);
}

void GameScreenFit::SetDragThrHold() {
    if (!dragHold) return;
    // The result replaces its own input, so a second call scales again: at 320 dpi, 10 becomes 20
    // and then 40.
    dragHold->dragThreshold = ScaledDragThreshold(dragHold->dragThreshold, Screen::dpi);
}

float GameScreenFit::GetScale(int w, int h, Vector2 scalerReferenceResolution,
                              float scalerMatchWidthOrHeight) {
    return CanvasScale(static_cast<float>(w), static_cast<float>(h), scalerReferenceResolution,
                       scalerMatchWidthOrHeight);
}

void SetScreenUI::SetCanvasScaler() {
    // Must come first, since it computes the scaler tested next. A 1920 x 1080 screen then gets
    // size 5, a 4:3 one gets 6.
    GameScreenFit::SetCanvasScaler();
    if (scaleModel) scaleModel->orthographicSize = scaler >= LANDSCAPE_ASPECT ? 5.0f : 6.0f;
}

}  // namespace Brackle::Quillory::Main
