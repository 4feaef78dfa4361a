/*
 * Flies a star to its box with a particle trail behind it. SetupAndPlay places the star, derives
 * the flight time from the distance and schedules its appearance; the callbacks then move it, aim
 * the trail, report the arrival to EffectManager and finally deactivate the object. The trail
 * emitter is reshaped during flight, so its authored settings are captured first and put back on
 * arrival and before each reuse.
 */
#include "ui/effects/StarEffect.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/ParticleEmitter.h"
#include "platform/engine/tween/TweenShortcuts.h"
#include "ui/effects/EffectManager.h"

namespace Brackle::Quillory::Main {

using namespace Brackle::Engine;
namespace TS = Brackle::Engine::TweenShortcuts;

namespace {
// The flight-time formula is tuned for a world ten units high (an orthographic camera of size 5);
// ours is the 1920-unit reference canvas, so distances are measured in those world units.
constexpr float REFERENCE_UNITS_PER_WORLD_UNIT = 1920.0f / 10.0f;
// The tail while flying: a narrow cone pointing back along the flight, fast enough to stream.
constexpr float TRAIL_SPREAD = 40.0f;
constexpr float TRAIL_SPEED_MIN = 150.0f, TRAIL_SPEED_MAX = 320.0f;
}  // namespace

// Tweens and the captured trail settings are not copied: a copy begins with no pending steps and
// captures the settings of its own emitter.
StarEffect::StarEffect(const StarEffect& o)
    : PoolElem(o),
      power(o.power),
      unitValue(o.unitValue),
      startingDelay(o.startingDelay),
      delay(o.delay),
      delayPerUnit(o.delayPerUnit),
      delayTrail(o.delayTrail),
      rotateEase(o.rotateEase),
      moveYEase(o.moveYEase),
      offsetPerUnit(o.offsetPerUnit),
      effect(o.effect),
      effectStar(o.effectStar),
      starNumber(o.starNumber),
      localPos(o.localPos),
      duration(o.duration) {}

void StarEffect::OnCloned(const CloneMap& map) {
    effect = map.Remap(effect);
    effectStar = map.Remap(effectStar);
}

// Takes the squared distance, so a power of 0.5 makes the time proportional to the distance:
// squared 25, unit 1 and power 0.5 give 5 / 2 = 2.5 seconds.
float StarEffect::FlightDuration(float squaredDistance, float unit, float pow) {
    return std::pow(squaredDistance / unit, pow) / 2.0f;
}

void StarEffect::AimTrailBehind(Vector3 towards) {
    if (!effect) return;
    const Vector3 from = transform()->LocalPosition();
    const float dx = towards.x - from.x, dy = towards.y - from.y;
    // Too short a way has no usable direction, so the trail keeps its present shape.
    if (dx * dx + dy * dy <= 1e-6f) return;
    // Both differences are negated to point away from the target: a flight straight up gives -90
    // degrees, straight down.
    effect->angle = std::atan2(-dy, -dx) * 180.0f / 3.14159265f;
    effect->spread = TRAIL_SPREAD;
    effect->speedMin = TRAIL_SPEED_MIN;
    effect->speedMax = TRAIL_SPEED_MAX;
}

void StarEffect::RestoreTrail() {
    if (!effect) return;
    // The first call must come before AimTrailBehind changes the emitter, or the flight shape
    // would be stored as the authored one. SetupAndPlay ensures this by calling here before it
    // schedules the flight.
    if (!trailCaptured) {
        authoredTrail = {effect->angle, effect->spread, effect->speedMin, effect->speedMax};
        trailCaptured = true;
    }
    effect->angle = authoredTrail.angle;
    effect->spread = authoredTrail.spread;
    effect->speedMin = authoredTrail.speedMin;
    effect->speedMax = authoredTrail.speedMax;
}

void StarEffect::KillTweens() {
    for (auto& t : tweens) t.Kill();
    tweens.clear();
}

void StarEffect::SetupAndPlay(Vector3 inLocalPos, RectTransform* destination, float offsetUnit, int inDelayUnit) {
    KillTweens();
    localPos = inLocalPos;
    starNumber = 1;
    RectTransform& self = *transform();
    // The offset is added to the position the star has at this moment, so the caller must place a
    // reused star first or the offsets add up. The distance below is measured from the shifted
    // position.
    self.SetLocalPosition(self.LocalPosition() + offsetPerUnit * offsetUnit);
    if (effectStar) effectStar->SetActive(false);
    if (effect) {
        effect->Stop();
        effect->Clear();
        RestoreTrail();
    }
    // Stays 0 without a destination, which gives a flight time of 0 for any positive power.
    float squared = 0;
    if (destination) {
        const Vector3 d = (destination->Position() - self.Position());
        // World pixels to reference units: the canvas may be scaled onto the screen.
        const Vector3 scale = self.LossyScale();
        // At a canvas scale of 0.5, a world distance of 480 is 960 reference units, or 5 after the
        // division by 192. A zero scale falls back to 1 to avoid dividing by zero.
        const float toReference = scale.x != 0 ? 1.0f / scale.x : 1.0f;
        const float dx = d.x * toReference / REFERENCE_UNITS_PER_WORLD_UNIT;
        const float dy = d.y * toReference / REFERENCE_UNITS_PER_WORLD_UNIT;
        squared = dx * dx + dy * dy;
    }
    duration = FlightDuration(squared, unitValue, power);

    TweenManager& m = TweenManager::Shared();
    // Stars sent together with rising delay units appear one after another.
    const float appear = delayPerUnit * static_cast<float>(inDelayUnit) + startingDelay;
    tweens.push_back(m.DelayedCall(
        appear,
        [this] {
            if (effectStar) effectStar->SetActive(true);
            if (effect) effect->Play();
            RectTransform& t = *transform();
            auto moveX = TS::DOLocalMoveX(TweenManager::Shared(), t, localPos.x, duration).SetDelay(delay);
            // Only x follows the authored curve; y has its own ease, and the difference between
            // them bends the path.
            if (rotateEase) moveX.SetEase(rotateEase);
            else moveX.SetEase(Ease::Linear);
            tweens.push_back(moveX);
            // Aiming waits for OnStart, so the trail keeps its authored shape while the star
            // stands still during `delay`. x and y run equally long, so completion is handled on
            // this tween alone.
            tweens.push_back(TS::DOLocalMoveY(TweenManager::Shared(), t, localPos.y, duration)
                                 .SetDelay(delay)
                                 .SetEase(moveYEase)
                                 .OnStart([this] { AimTrailBehind(localPos); })
                                 .OnComplete([this] {
                                     if (effectStar) effectStar->SetActive(false);
                                     RestoreTrail();  // a last sparkle on the box
                                     EffectManager::NotifyStarArrived(starNumber);
                                     tweens.push_back(TweenManager::Shared().DelayedCall(
                                         delayTrail,
                                         [this] {
                                             // The object stays active for `delayTrail` seconds
                                             // after the star is hidden, giving the trail time to
                                             // be seen on the box.
                                             if (effect) effect->Stop();
                                             gameObject()->SetActive(false);
                                         },
                                         true));
                                 }));
        },
        true));
}

void StarEffect::OnDisable() {
    // An object switched off in mid-flight must not report an arrival later.
    KillTweens();
    PoolElem::OnDisable();
}

}  // namespace Brackle::Quillory::Main
