#pragma once
// Timing and curve settings of the glimmet flight, shared by the board's release timing and the
// flying glimmet. Authored in assets/data/timings.json ("glimmetsEffectConfig").
#include <nlohmann/json_fwd.hpp>

#include "platform/engine/tween/Ease.h"

namespace Brackle::Quillory::Main {

struct GlimmetsEffectConfig {
    float duration = 0.45f;
    Brackle::Engine::Ease easeType = Brackle::Engine::Ease::OutQuad;
    float lengthEffectFactor = 0.1f;
    float deltaMinPosStartX = 500, deltaMaxPosStartX = 700;
    float deltaMinPosStartY = 500, deltaMaxPosStartY = 700;
    float deltaMinPosFinalX = 200, deltaMaxPosFinalX = 400;
    float deltaMinPosFinalY = 200, deltaMaxPosFinalY = 400;
    float addInTime = 0.15f;
    float lengthEffectFactorDuration = 0.001f;
    float countEffect = 0.3f;
    float delaySpreadEffect = 0.5f;

    // Members missing from `j` keep their defaults; a member of the wrong kind throws.
    static GlimmetsEffectConfig FromJson(const nlohmann::json& j);
    // The game's asset, read once from AssetPath("data/timings.json"); the defaults when the
    // file cannot be read (logged).
    static const GlimmetsEffectConfig& Shared();
};

}  // namespace Brackle::Quillory::Main
