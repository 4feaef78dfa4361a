#pragma once
// The portrait game screen's fitting (see SetScreenUI.h).
#include "ui/screen/SetScreenUI.h"

namespace Brackle::Quillory::Main {

class SetScreenUIPortrait : public GameScreenFit {
public:
    // Wiring given at creation, so that it is in place when creation runs the fitting.
    explicit SetScreenUIPortrait(Brackle::Engine::Canvas* canvas = nullptr,
                                 Brackle::Engine::EventSystem* eventSystem = nullptr)
        : GameScreenFit(canvas, eventSystem, PORTRAIT_ASPECT) {}
};

}  // namespace Brackle::Quillory::Main
