#pragma once
// What the splash and screen-fitting components hold on to.
#include "platform/engine/Canvas.h"
#include "platform/engine/Component.h"
#include "platform/engine/EventSystem.h"

namespace Brackle::Quillory::Main {

// The camera of the 3D model view: only its orthographic size matters to the game.
struct OrthographicCamera {
    float orthographicSize = 5;
};

}  // namespace Brackle::Quillory::Main
