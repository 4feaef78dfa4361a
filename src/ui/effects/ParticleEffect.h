#pragma once
// A named one-shot effect (explosion, sparkle, burst): plays its emitters when spawned and
// deactivates itself, back into its pool, once the last particle has gone. Looping effects
// (the streak glow, the rotation-purchase shimmer) play until their owner hides them.
#include <vector>

#include "common/PoolElem.h"
#include "platform/engine/tween/Tween.h"

namespace Brackle::Engine {
class ParticleEmitter;
}

namespace Brackle::Quillory::Main {

class ParticleEffect : public PoolElem {
public:
    ParticleEffect() = default;
    ParticleEffect(const ParticleEffect& o);

    struct Burst {
        Brackle::Engine::ParticleEmitter* emitter = nullptr;
        float startDelay = 0;
    };
    std::vector<Burst> emitters;
    float lifetime = 1;  // seconds until it deactivates itself; ignored when looping
    bool loop = false;
    bool playOnEnable = true;

    void Play();
    void Stop();
    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const Brackle::Engine::CloneMap& map) override;

private:
    std::vector<Brackle::Engine::Tween> tweens;
};

}  // namespace Brackle::Quillory::Main
