#pragma once
// The portrait loading screen's fitting (see SetScreenLoading.h).
#include "ui/screen/SetScreenLoading.h"

namespace Brackle::Quillory::Main {

class SetScreenLoadingPortrait final : public LoadingScreenFit {
public:
    // Wiring given at creation, so that it is in place when creation runs the fitting.
    explicit SetScreenLoadingPortrait(Brackle::Engine::Canvas* canvas = nullptr)
        : LoadingScreenFit(canvas, PORTRAIT_ASPECT) {}
};

}  // namespace Brackle::Quillory::Main
