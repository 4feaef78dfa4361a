#include "platform/engine/tween/SequenceDriver.h"

#include <algorithm>

#include "platform/engine/tween/TweenManager.h"

namespace Brackle::Engine {

void SequenceDriver::Reuse(TweenCore& core) {
    owner = &core;
    entries.clear();
    duration = 0.0f;
    lastInsertTime = 0.0f;
    lastTime = -1.0f;
}

bool SequenceDriver::Forget() {
    entries.clear();  // the children were killed with the sequence
    return true;
}

void SequenceDriver::Grow(float end) {
    duration = std::max(duration, end);
    owner->duration = duration;
}

bool SequenceDriver::InsertTween(float at, TweenCore& child) {
    if (Locked() || !child.alive || child.parent != nullptr || child.startedUp) return false;
    for (const TweenCore* p = owner; p != nullptr; p = p->parent)
        if (p == &child) return false;
    at = std::max(at, 0.0f);
    // A nested tween cannot loop forever: the timeline needs an end.
    if (child.loops < 0) child.loops = 1;
    child.parent = owner;
    if (owner->manager) owner->manager->MarkDirty();
    child.playing = true;
    child.elapsedDelay = 0.0f;
    entries.push_back(Entry{at, child.shared_from_this(), nullptr, -1.0f});
    lastInsertTime = at;
    Grow(at + child.SpanInSequence());
    return true;
}

bool SequenceDriver::InsertCallback(float at, TweenCallback callback) {
    if (Locked()) return false;
    at = std::max(at, 0.0f);
    entries.push_back(Entry{at, nullptr, SharedTweenCallback::Make(std::move(callback)), -1.0f});
    lastInsertTime = at;
    Grow(at);
    return true;
}

bool SequenceDriver::AddInterval(float seconds) {
    if (Locked()) return false;
    lastInsertTime = duration;
    Grow(duration + std::max(seconds, 0.0f));
    return true;
}

void SequenceDriver::Apply(float eased, int, bool, bool fireCallbacks) {
    const std::uint32_t e = owner->epoch;
    const float time = eased * duration;
    const bool backward = time < lastTime;
    const std::size_t n = entries.size();
    for (std::size_t k = 0; k < n; ++k) {
        // Backward moves undo the latest children first.
        Entry& entry = entries[backward ? n - 1 - k : k];
        if (!entry.tween) {
            if (!backward && fireCallbacks && entry.callback && lastTime < entry.at && time >= entry.at) {
                SharedTweenCallback cb = entry.callback;
                cb();
                if (!(owner->alive && owner->epoch == e)) return;
            }
            continue;
        }
        const float raw = time - entry.at;
        const float pos = raw < 0.0f ? -1.0f : std::min(raw, entry.tween->SpanInSequence());
        if (pos == entry.lastPos) continue;
        entry.lastPos = pos;
        entry.tween->SeekInParent(pos, fireCallbacks);
        if (!(owner->alive && owner->epoch == e)) return;
    }
    // Back at the very start, callbacks placed at 0 are due again.
    lastTime = (backward && time <= 0.0f) ? -1.0f : time;
}

void SequenceDriver::OnKill(TweenManager& manager) {
    for (Entry& entry : entries)
        if (entry.tween) {
            entry.tween->parent = nullptr;  // lets the manager kill it like a top-level tween
            manager.KillCore(*entry.tween, false);
        }
}

void SequenceDriver::Abandon() {
    for (Entry& entry : entries)
        if (entry.tween) entry.tween->Abandon();
}

}  // namespace Brackle::Engine
