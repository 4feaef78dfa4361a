#pragma once
// The portrait safe-area fitting (see ScaleCanvasNotch.h).
#include "ui/screen/ScaleCanvasNotch.h"

namespace Brackle::Quillory::Main {

class ScaleCanvasNotchPortrait : public SafeAreaFit<Brackle::Engine::Component> {
public:
    ScaleCanvasNotchPortrait() : SafeAreaFit(PORTRAIT_ASPECT) {}
};

}  // namespace Brackle::Quillory::Main
