#pragma once
// A star flying from a cleared obstacle to the star box.
#include <cstdint>
#include <memory>
#include <vector>

#include "common/PoolElem.h"
#include "platform/engine/MathTypes.h"
#include "platform/engine/tween/AnimationCurve.h"
#include "platform/engine/tween/Ease.h"
#include "platform/engine/tween/Tween.h"

namespace Brackle::Engine {
class GameObject;
class ParticleEmitter;
class RectTransform;
}

namespace Brackle::Quillory::Main {

class StarEffect : public PoolElem {
public:
    StarEffect() = default;
    StarEffect(const StarEffect& o);

    float power = 0.3562072f;
    float unitValue = 9.7f;
    float startingDelay = 0.8f;
    float delay = 1;
    float delayPerUnit = 0.3f;
    float delayTrail = 0.5f;
    std::shared_ptr<const Brackle::Engine::AnimationCurve> rotateEase;  // null: linear
    Brackle::Engine::Ease moveYEase = Brackle::Engine::Ease::OutQuad;
    Brackle::Engine::Vector3 offsetPerUnit{0, 50, 0};
    Brackle::Engine::ParticleEmitter* effect = nullptr;
    Brackle::Engine::GameObject* effectStar = nullptr;
    std::int32_t starNumber = 1;
    Brackle::Engine::Vector3 localPos;
    float duration = 0;

    // `destination` is the star box icon; `inLocalPos` its position in the star's parent space.
    void SetupAndPlay(Brackle::Engine::Vector3 inLocalPos, Brackle::Engine::RectTransform* destination, float offsetUnit,
                      int inDelayUnit);
    void OnCloned(const Brackle::Engine::CloneMap& map) override;
    void OnDisable() override;

    // (squared distance / unitValue) ^ power / 2.
    static float FlightDuration(float squaredDistance, float unitValue, float power);

private:
    void KillTweens();
    // While the star flies its trail streams out behind it (the emitter works in the star's own
    // space, so a tail has to be emitted backwards); before and after, the authored sparkle.
    void AimTrailBehind(Brackle::Engine::Vector3 towards);
    void RestoreTrail();
    struct TrailShape {
        float angle = 0, spread = 360, speedMin = 0, speedMax = 0;
    };
    TrailShape authoredTrail;
    bool trailCaptured = false;
    std::vector<Brackle::Engine::Tween> tweens;
};

}  // namespace Brackle::Quillory::Main
