#include "platform/engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/tween/SequenceDriver.h"
#include "platform/engine/tween/TweenManager.h"

namespace Brackle::Engine {

namespace {
SharedTweenCallback Share(TweenCallback cb) { return SharedTweenCallback::Make(std::move(cb)); }
}  // namespace

TweenCore* TweenRef::LiveCore() const { return core && core->Live(generation) ? core.get() : nullptr; }

bool TweenRef::IsActive() const { return LiveCore() != nullptr; }

bool TweenRef::IsPlaying() const {
    const TweenCore* c = LiveCore();
    if (!c || c->complete) return false;
    // A nested tween plays while its sequence does.
    const TweenCore* top = c;
    while (top->parent) top = top->parent;
    return top->playing;
}

bool TweenRef::IsComplete() const {
    const TweenCore* c = LiveCore();
    return c && c->complete;
}

float TweenRef::Duration(bool includeLoops) const {
    const TweenCore* c = LiveCore();
    if (!c) return 0.0f;
    return includeLoops ? c->FullDuration() : c->duration;
}

float TweenRef::Delay() const {
    const TweenCore* c = LiveCore();
    return c ? c->delay : 0.0f;
}

int TweenRef::Loops() const {
    const TweenCore* c = LiveCore();
    return c ? c->loops : 0;
}

int TweenRef::CompletedLoops() const {
    const TweenCore* c = LiveCore();
    return c ? c->completedLoops : 0;
}

float TweenRef::Elapsed(bool includeLoops) const {
    const TweenCore* c = LiveCore();
    if (!c) return 0.0f;
    if (includeLoops) return c->position;
    if (c->complete) return c->duration;
    if (!(c->duration > 0.0f)) return 0.0f;
    return c->position - static_cast<float>(c->completedLoops) * c->duration;
}

float TweenRef::ElapsedPercentage(bool includeLoops) const {
    const TweenCore* c = LiveCore();
    if (!c) return 0.0f;
    if (c->complete) return 1.0f;
    if (!(c->duration > 0.0f)) return 0.0f;
    if (includeLoops && !c->IsInfinite()) return std::clamp(c->position / c->FullDuration(), 0.0f, 1.0f);
    return std::clamp(Elapsed(false) / c->duration, 0.0f, 1.0f);
}

void TweenRef::Pause() {
    if (TweenCore* c = LiveCore(); c && !c->parent) c->playing = false;
}

void TweenRef::Play() {
    if (TweenCore* c = LiveCore(); c && !c->parent && !c->complete) c->playing = true;
}

void TweenRef::Rewind(bool includeDelay) {
    TweenCore* c = LiveCore();
    if (!c || c->parent) return;
    TweenManager::BusyScope busy(*c->manager);
    c->DoRewind(includeDelay);
}

void TweenRef::Restart(bool includeDelay) {
    TweenCore* c = LiveCore();
    if (!c || c->parent) return;
    TweenManager::BusyScope busy(*c->manager);
    c->DoRewind(includeDelay);
    if (c->Live(generation)) c->playing = true;
}

void TweenRef::Kill(bool complete) {
    TweenCore* c = LiveCore();
    if (!c || c->parent) return;  // a nested tween lives and dies with its sequence
    c->manager->KillCore(*c, complete);
}

void TweenRef::Complete() {
    TweenCore* c = LiveCore();
    if (!c || c->parent) return;
    TweenManager::BusyScope busy(*c->manager);
    c->DoComplete();
}

void TweenRef::Goto(float seconds, bool andPlay) {
    TweenCore* c = LiveCore();
    if (!c || c->parent) return;
    TweenManager::BusyScope busy(*c->manager);
    c->DoGoto(seconds, andPlay);
}

void TweenRef::DoSetDelay(float seconds) {
    // Inside a sequence the delay is part of the timeline already laid out.
    if (TweenCore* c = LiveCore(); c && !c->parent) c->delay = std::max(seconds, 0.0f);
}

void TweenRef::DoSetLoops(int count, LoopType type) {
    TweenCore* c = LiveCore();
    if (!c || c->parent) return;
    c->loops = count < 0 ? -1 : std::max(count, 1);
    c->loopType = type;
}

void TweenRef::DoSetEase(Ease ease) {
    if (TweenCore* c = LiveCore()) {
        c->ease = ease;
        c->curve.reset();
    }
}

void TweenRef::DoSetEase(std::shared_ptr<const AnimationCurve> curve) {
    if (TweenCore* c = LiveCore()) c->curve = std::move(curve);
}

void TweenRef::DoSetUpdate(bool unscaled) {
    if (TweenCore* c = LiveCore()) c->unscaled = unscaled;
}

void TweenRef::DoSetTimeScale(float scale) {
    if (TweenCore* c = LiveCore(); c && std::isfinite(scale)) c->timeScale = std::max(scale, 0.0f);
}

void TweenRef::DoSetId(int id) {
    if (TweenCore* c = LiveCore()) {
        c->hasIntId = true;
        c->intId = id;
    }
}

void TweenRef::DoSetId(std::string id) {
    if (TweenCore* c = LiveCore()) c->stringId = std::move(id);
}

void TweenRef::DoSetTarget(const void* target) {
    if (TweenCore* c = LiveCore()) c->target = target;
}

void TweenRef::DoSetAutoKill(bool autoKill) {
    if (TweenCore* c = LiveCore()) c->autoKill = autoKill;
}

void TweenRef::DoOnStart(TweenCallback cb) {
    if (TweenCore* c = LiveCore()) c->onStart = Share(std::move(cb));
}

void TweenRef::DoOnUpdate(TweenCallback cb) {
    if (TweenCore* c = LiveCore()) c->onUpdate = Share(std::move(cb));
}

void TweenRef::DoOnStepComplete(TweenCallback cb) {
    if (TweenCore* c = LiveCore()) c->onStepComplete = Share(std::move(cb));
}

void TweenRef::DoOnComplete(TweenCallback cb) {
    if (TweenCore* c = LiveCore()) {
        c->onComplete.clear();
        if (cb) c->onComplete.push_back(Share(std::move(cb)));
    }
}

void TweenRef::DoAddOnComplete(TweenCallback cb) {
    if (TweenCore* c = LiveCore(); c && cb) c->onComplete.push_back(Share(std::move(cb)));
}

void TweenRef::DoOnKill(TweenCallback cb) {
    if (TweenCore* c = LiveCore()) c->onKill = Share(std::move(cb));
}

namespace {
SequenceDriver* DriverOf(const TweenRef& seq) {
    TweenCore* c = seq.LiveCore();
    if (!c || !c->isSequence) return nullptr;
    return static_cast<SequenceDriver*>(c->driver.get());
}

void Refused(const char* what) {
    TweenManager::Warn(std::string("Sequence ") + what +
                       " ignored: the sequence has started, or the tween is inactive, nested or started");
}
}  // namespace

Sequence& Sequence::Append(const TweenRef& tween) {
    SequenceDriver* d = DriverOf(*this);
    TweenCore* child = tween.LiveCore();
    if (!d || !child || !d->InsertTween(d->Duration(), *child)) Refused("Append");
    return *this;
}

Sequence& Sequence::Join(const TweenRef& tween) {
    SequenceDriver* d = DriverOf(*this);
    TweenCore* child = tween.LiveCore();
    if (!d || !child || !d->InsertTween(d->LastInsertTime(), *child)) Refused("Join");
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, const TweenRef& tween) {
    SequenceDriver* d = DriverOf(*this);
    TweenCore* child = tween.LiveCore();
    if (!d || !child || !d->InsertTween(atSeconds, *child)) Refused("Insert");
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    SequenceDriver* d = DriverOf(*this);
    if (!d || !d->AddInterval(seconds)) Refused("AppendInterval");
    return *this;
}

Sequence& Sequence::AppendCallback(TweenCallback callback) {
    SequenceDriver* d = DriverOf(*this);
    if (!d || !d->InsertCallback(d->Duration(), std::move(callback))) Refused("AppendCallback");
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, TweenCallback callback) {
    SequenceDriver* d = DriverOf(*this);
    if (!d || !d->InsertCallback(atSeconds, std::move(callback))) Refused("InsertCallback");
    return *this;
}

}  // namespace Brackle::Engine
