#pragma once
// A released glimmet flying to the score display; its arrival adds a share of the move's score.
#include "common/PoolElem.h"
#include "platform/engine/MathTypes.h"
#include "platform/engine/tween/Tween.h"
#include "ui/effects/GlimmetFlight.h"
#include "core/GlimmetsEffectConfig.h"

namespace Brackle::Quillory::Main {

class TileScoreEffect : public PoolElem {
public:
    TileScoreEffect() = default;
    TileScoreEffect(const TileScoreEffect& o) : PoolElem(o), glimmetsEffect(o.glimmetsEffect) {}

    // Null: GlimmetsEffectConfig::Shared().
    const GlimmetsEffectConfig* glimmetsEffect = nullptr;

    // `additionalTimeMultiply` is the tile's time multiplier.
    void PlayEffect(float additionalTimeMultiply);
    void OnDisable() override;

    const GlimmetFlight& Flight() const { return flight; }
    bool IsFlying() const { return flying; }

private:
    void Step(float t);
    void Arrive();

    GlimmetFlight flight;
    Brackle::Engine::Vector3 previous;
    Brackle::Engine::Tween tween;
    bool flying = false;
};

}  // namespace Brackle::Quillory::Main
