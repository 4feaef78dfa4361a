#pragma once
// One matched group of a move, as the board reports it: how many tiles, which kind, and the
// group's centre in world space (where its score shows).
#include "platform/engine/MathTypes.h"

namespace Brackle::Quillory::Main {

struct ScoreEffectParam {
    int count = 0;
    int value = 0;
    Brackle::Engine::Vector3 pos;
};

}  // namespace Brackle::Quillory::Main
