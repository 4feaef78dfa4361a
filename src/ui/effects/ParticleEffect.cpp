/*
 * Runs a group of emitters as one effect. Play starts them at once or through delayed tweens and,
 * unless looping, schedules the deactivation that ends in OnDisable, which cancels whatever is
 * pending.
 */
#include "ui/effects/ParticleEffect.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/ParticleEmitter.h"
#include "platform/engine/tween/TweenManager.h"

namespace Brackle::Quillory::Main {

using namespace Brackle::Engine;

// Running tweens are left out, since they act on the original object.
ParticleEffect::ParticleEffect(const ParticleEffect& o)
    : PoolElem(o), emitters(o.emitters), lifetime(o.lifetime), loop(o.loop), playOnEnable(o.playOnEnable) {}

void ParticleEffect::OnCloned(const CloneMap& map) {
    // The copied pointers still refer to the original's emitters until remapped.
    for (auto& e : emitters) e.emitter = map.Remap(e.emitter);
}

void ParticleEffect::Play() {
    // A restart must cancel the old deactivation, or it would cut the new run short.
    for (auto& t : tweens) t.Kill();
    tweens.clear();
    TweenManager& m = TweenManager::Shared();
    for (auto& e : emitters) {
        if (!e.emitter) continue;
        e.emitter->Clear();
        if (e.startDelay <= 0) {
            e.emitter->Play();
        } else {
            ParticleEmitter* emitter = e.emitter;
            tweens.push_back(m.DelayedCall(e.startDelay, [emitter] { emitter->Play(); }));
        }
    }
    if (!loop) tweens.push_back(m.DelayedCall(lifetime, [this] { gameObject()->SetActive(false); }));
}

void ParticleEffect::Stop() {
    for (auto& e : emitters)
        if (e.emitter) e.emitter->Stop();
}

void ParticleEffect::OnEnable() {
    if (playOnEnable) Play();
}

void ParticleEffect::OnDisable() {
    for (auto& t : tweens) t.Kill();
    tweens.clear();
    for (auto& e : emitters)
        if (e.emitter) e.emitter->Clear();
    PoolElem::OnDisable();
}

}  // namespace Brackle::Quillory::Main
