/*
 * Fits the game canvas to a portrait screen on Awake, then adapts the drag threshold to the screen
 * density. The two steps share no values.
 */
#include "ui/screen/SetScreenUIPortrait.h"

#include "platform/engine/Device.h"
#include "ui/screen/ScreenFit.h"

namespace Brackle::Quillory::Main {

using namespace Brackle::Engine;

void SetScreenUIPortrait::Awake() {
    SetCanvasScaler();
    SetDragThrHold();
}

void SetScreenUIPortrait::SetCanvasScaler() {
    width = Screen::width;
    height = Screen::height;
    scaler = static_cast<float>(width) / static_cast<float>(height);
    // A 1080 x 1920 screen is exactly at the reference aspect and matches height; a 1080 x 2400
    // one, at 0.45, matches width.
    if (canvasUi) canvasUi->matchWidthOrHeight = GameScreenMatch(scaler, PORTRAIT_ASPECT);
}

void SetScreenUIPortrait::SetDragThrHold() {
    if (!dragHold) return;
    // Reads and overwrites the same field, so it is meant to run once per event system.
    dragHold->dragThreshold = ScaledDragThreshold(dragHold->dragThreshold, Screen::dpi);
}

float SetScreenUIPortrait::GetScale(int w, int h, Vector2 scalerReferenceResolution, float scalerMatchWidthOrHeight) {
    return CanvasScale(static_cast<float>(w), static_cast<float>(h), scalerReferenceResolution,
                       scalerMatchWidthOrHeight);
}

}  // namespace Brackle::Quillory::Main
