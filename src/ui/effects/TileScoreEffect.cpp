/*
 * Flies one glimmet along a Bezier curve to the score display. PlayEffect plans the path from the
 * current local position, so the object must be placed before the call; a 0 to 1 tween then drives
 * Step, and Arrive reports the landing and deactivates the object. Being disabled in mid-flight
 * ends the tween without that report.
 */
#include "ui/effects/TileScoreEffect.h"

#include "common/Helper.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/tween/TweenManager.h"
#include "ui/effects/EffectManager.h"

namespace Brackle::Quillory::Main {

using namespace Brackle::Engine;

void TileScoreEffect::PlayEffect(float additionalTimeMultiply) {
    tween.Kill();
    const GlimmetsEffectConfig& cfg = glimmetsEffect ? *glimmetsEffect : GlimmetsEffectConfig::Shared();
    RectTransform* self = transform();
    const Vector3 p0 = self->LocalPosition();
    Vector3 p3 = p0;
    // Without a manager or a target p3 stays equal to p0; the tween still runs and Arrive still
    // reports.
    if (EffectManager::IsAlive()) {
        if (RectTransform* target = EffectManager::Instance().ScorePosFinalPos()) {
            RectTransform* parent = self->parent();
            // Step writes local positions, so the target's world position is converted into the
            // parent's space.
            p3 = parent ? parent->InverseTransformPoint(target->Position()) : target->Position();
        }
    }
    flight = PlanGlimmetFlight(p0, p3, cfg, additionalTimeMultiply, RandomRangeInclusive, GLIMMET_BULGE_UNIT);
    previous = p0;
    flying = true;
    tween = TweenManager::Shared()
                .To(0.0f, 1.0f, flight.time, [this](float t) { Step(t); })
                .SetEase(cfg.easeType)
                .SetTarget(this)
                .OnComplete([this] { Arrive(); });
}

void TileScoreEffect::Step(float t) {
    const Vector3 b = BezierPoint(flight, t);
    RectTransform* self = transform();
    self->SetLocalPosition(b);
    self->localEulerAngles.z = Helper::AngleFromDirUI(FlightHeading(previous, b));
    previous = b;
}

void TileScoreEffect::Arrive() {
    flying = false;
    EffectManager::NotifyGlimmetArrived();
    gameObject()->SetActive(false);
}

void TileScoreEffect::OnDisable() {
    // Hidden before it arrived (its layer went away): no score step, just back to the pool.
    flying = false;
    tween.Kill();
    PoolElem::OnDisable();
}

}  // namespace Brackle::Quillory::Main
