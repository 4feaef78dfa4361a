/*
 * Moves one tween through its delay, its loops and its end, and stores the callbacks it runs on
 * the way. Tick spends the delay, has EnsureStarted read the start values, then passes the new
 * position to Seek, which picks the loop, applies the value through the driver and reports
 * updates, steps and completion. A sequence enters through SeekInParent instead. Driver calls and
 * callbacks may kill or move the tween, so Seek and its helpers compare epochs afterwards and stop
 * once the epoch has changed.
 */
#include "platform/engine/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/engine/tween/TweenManager.h"

namespace Brackle::Engine {

namespace {
constexpr float INF = std::numeric_limits<float>::infinity();
}

// refs counts the handles sharing the node, including the one held by a call in progress.
// nextSpare links the node only while it waits in the spare list.
struct TweenCallbackNode {
    std::uint32_t refs = 0;
    TweenCallback fn;
    TweenCallbackNode* nextSpare = nullptr;
};

namespace {
// Spare holders of this thread. Bounded: a burst of tweens does not keep its memory for good.
constexpr std::size_t MAX_SPARE_CALLBACKS = 512;
// A plain bool has no destructor, so it stays readable after the list below is destroyed. Statics
// such as the shared TweenManager can be destroyed later than the main thread's list and still
// release callbacks.
thread_local bool spareCallbacksGone = false;  // holders released after the thread's end are freed
struct SpareCallbacks {
    TweenCallbackNode* first = nullptr;
    std::size_t count = 0;
    ~SpareCallbacks() {
        spareCallbacksGone = true;
        while (first) delete std::exchange(first, first->nextSpare);
    }
};
thread_local SpareCallbacks spareCallbacks;
}  // namespace

SharedTweenCallback SharedTweenCallback::Make(TweenCallback fn) {
    if (!fn) return {};
    TweenCallbackNode* n = nullptr;
    if (!spareCallbacksGone && spareCallbacks.first) {
        // The successor is read before exchange overwrites the head, so this pops the first spare.
        n = std::exchange(spareCallbacks.first, spareCallbacks.first->nextSpare);
        --spareCallbacks.count;
    } else {
        n = new TweenCallbackNode;
    }
    n->fn = std::move(fn);
    n->refs = 1;
    n->nextSpare = nullptr;
    return SharedTweenCallback(n);
}

SharedTweenCallback::SharedTweenCallback(const SharedTweenCallback& o) noexcept : node(o.node) {
    if (node) ++node->refs;
}

SharedTweenCallback& SharedTweenCallback::operator=(const SharedTweenCallback& o) noexcept {
    if (o.node) ++o.node->refs;  // first, for a self-assignment
    reset();
    node = o.node;
    return *this;
}

SharedTweenCallback& SharedTweenCallback::operator=(SharedTweenCallback&& o) noexcept {
    if (this != &o) {
        reset();
        node = std::exchange(o.node, nullptr);
    }
    return *this;
}

// Needs a non-empty callback, as node is not tested here; Fire checks before calling.
void SharedTweenCallback::operator()() const { node->fn(); }

void SharedTweenCallback::reset() noexcept {
    // The handle is emptied before anything is destroyed, so code run by a capture's destructor
    // finds it already empty.
    TweenCallbackNode* n = std::exchange(node, nullptr);
    if (!n || --n->refs != 0) return;
    // The captures go now (their destructors may release other callbacks); the holder waits
    // for the next callback.
    n->fn.Reset();
    // The node joins the list only after its function is gone: a capture's destructor may itself
    // take or return spares, and must not be handed this one.
    if (!spareCallbacksGone && spareCallbacks.count < MAX_SPARE_CALLBACKS) {
        n->nextSpare = spareCallbacks.first;
        spareCallbacks.first = n;
        ++spareCallbacks.count;
    } else {
        delete n;
    }
}

// A loop count of 0 runs once, like 1. With duration 2, three loops give 6 seconds and zero loops
// give 2.
float TweenCore::FullDuration() const {
    if (loops < 0) return INF;
    return duration * static_cast<float>(std::max(loops, 1));
}

float TweenCore::SpanInSequence() const {
    // Nested tweens never loop forever (Insert turns that into one loop).
    return delay + duration * static_cast<float>(std::max(loops, 1));
}

float TweenCore::EasedAt(float t) const {
    if (curve) return curve->EvaluateNormalised(t);
    return Evaluate(ease, t);
}

// An empty callback still gets the epoch test. On false the caller must return without writing
// more fields, or it would overwrite the state that a kill, rewind or goto has just set.
bool TweenCore::Fire(const SharedTweenCallback& cb, std::uint32_t startEpoch) {
    if (cb) {
        SharedTweenCallback keep = cb;  // the callback may replace itself
        keep();
    }
    return alive && epoch == startEpoch;
}

bool TweenCore::EnsureStarted(bool fireCallbacks) {
    const std::uint32_t e = epoch;
    if (!startedUp) {
        // Set before Startup, so a nested call does not read the start values again. DoRewind
        // keeps this flag but clears startFired: a replay reuses its start values and fires
        // onStart again.
        startedUp = true;
        if (driver) driver->Startup();
        if (!(alive && epoch == e)) return false;
    }
    if (fireCallbacks && !startFired) {
        startFired = true;
        return Fire(onStart, e);
    }
    return true;
}

bool TweenCore::ApplyAt(int loop, float t, bool fireCallbacks, std::uint32_t startEpoch) {
    // Odd loops run backward by mirroring the time, not the eased result: t 0.25 in loop 1
    // evaluates the ease at 0.75.
    const bool backward = loopType == LoopType::Yoyo && (loop % 2) == 1;
    const float eased = EasedAt(backward ? 1.0f - t : t);
    if (driver) driver->Apply(eased, loop, loopType == LoopType::Incremental, fireCallbacks);
    return alive && epoch == startEpoch;
}

void TweenCore::Finish(bool fireCallbacks, std::uint32_t e) {
    complete = true;
    playing = false;
    if (fireCallbacks) {
        // Callbacks added while these run wait for the next completion.
        const std::size_t n = onComplete.size();
        // The size is read again each round because a callback may shrink the list. The copy below
        // survives a reallocation when a callback adds to it.
        for (std::size_t i = 0; i < n && i < onComplete.size(); ++i) {
            SharedTweenCallback cb = onComplete[i];
            if (!Fire(cb, e)) return;
        }
        // Reached only if the callbacks left the tween in place. A nested tween stays alive so
        // that its sequence can play it again.
        if (autoKill && parent == nullptr && manager != nullptr) manager->KillCore(*this, false);
    }
}

void TweenCore::Seek(float newPos, bool fireCallbacks) {
    const std::uint32_t e = epoch;
    // Infinite loops count as one here, so an instant tween that loops forever still ends after
    // one pass.
    const int loopCount = loops < 0 ? 1 : std::max(loops, 1);
    const int prevDone = completedLoops;

    if (!(duration > 0.0f)) {
        // An instant tween (a delayed call, an empty sequence) is at its end once started.
        position = 0.0f;
        if (!ApplyAt(loopCount - 1, 1.0f, fireCallbacks, e)) return;
        if (fireCallbacks && !Fire(onUpdate, e)) return;
        if (complete) return;
        completedLoops = loopCount;
        if (fireCallbacks)
            for (int k = prevDone; k < loopCount; ++k)
                if (!Fire(onStepComplete, e)) return;
        Finish(fireCallbacks, e);
        return;
    }

    const bool infinite = loops < 0;
    const float total = infinite ? INF : duration * static_cast<float>(loopCount);
    // Written as a negated test so that NaN also becomes 0.
    if (!(newPos > 0.0f)) newPos = 0.0f;
    if (newPos > total) newPos = total;
    const bool atEnd = !infinite && newPos >= total;

    int loop;
    float t;
    // The exact end belongs to the last loop at t 1. Dividing would give the start of a loop that
    // does not exist: 6 seconds over three loops of 2 is loop 3, t 0.
    if (atEnd) {
        loop = loopCount - 1;
        t = 1.0f;
    } else {
        const float whole = std::floor(newPos / duration);
        // Converting a float beyond the int range is undefined, so huge positions of an endless
        // tween are capped first.
        loop = whole >= static_cast<float>(std::numeric_limits<int>::max() - 1)
                   ? std::numeric_limits<int>::max() - 1
                   : static_cast<int>(whole);
        // Rounding in the division may reach loopCount just below the end.
        if (!infinite) loop = std::min(loop, loopCount - 1);
        // With duration 2, position 4.5 gives loop 2 and t (4.5 - 4) / 2 = 0.25.
        t = std::clamp((newPos - static_cast<float>(loop) * duration) / duration, 0.0f, 1.0f);
    }
    const int done = atEnd ? loopCount : loop;
    position = newPos;

    // With duration 2, a step from 1.5 to 2.5 applies loop 0 at 1, loop 1 at 0, then loop 1 at
    // 0.25.
    if (driver && driver->NeedsLoopEdges() && done > prevDone) {
        // Let a sequence finish the loop it was in, then begin the new one from its start.
        if (!ApplyAt(prevDone, 1.0f, fireCallbacks, e)) return;
        if (loop > prevDone && !ApplyAt(loop, 0.0f, fireCallbacks, e)) return;
    }
    if (!ApplyAt(loop, t, fireCallbacks, e)) return;
    // Stored only once the applies have passed the epoch test, so a rewind made by a setter keeps
    // its zero.
    completedLoops = done;
    if (fireCallbacks && !Fire(onUpdate, e)) return;
    if (fireCallbacks && done > prevDone) {
        // A huge step over tiny loops reports each loop, but never more than a frame's worth.
        const int steps = std::min(done - prevDone, 1000);
        for (int k = 0; k < steps; ++k)
            if (!Fire(onStepComplete, e)) return;
    }
    if (atEnd) {
        if (!complete) Finish(fireCallbacks, e);
    } else {
        complete = false;
    }
}

void TweenCore::SeekInParent(float pos, bool fireCallbacks) {
    // With delay 1, a pos of 2.5 seeks to 1.5, while 0.5 falls in this branch. After one return to
    // the start the test below fails, so staying before the delay does not apply the value
    // repeatedly.
    if (pos < delay) {
        // Before its insertion point (or inside its delay): back to the start if it ever ran.
        if (!startedUp || !(position > 0.0f || complete || completedLoops > 0)) return;
        if (duration > 0.0f) {
            Seek(0.0f, fireCallbacks);
        } else {
            // An instant child (a delayed call) is simply due again.
            complete = false;
            completedLoops = 0;
        }
        return;
    }
    if (!EnsureStarted(fireCallbacks)) return;
    Seek(pos - delay, fireCallbacks);
}

void TweenCore::Tick(float dt) {
    if (!playing || complete) return;
    dt *= timeScale;
    if (!(dt >= 0.0f)) return;  // a negative or NaN step never runs a tween backwards
    if (elapsedDelay < delay) {
        elapsedDelay += dt;
        if (elapsedDelay < delay) return;
        // Time beyond the delay is carried into the tween: delay 1, elapsed 0.9 and a step of 0.3
        // leave 0.2 to play.
        dt = elapsedDelay - delay;
        elapsedDelay = delay;
    }
    if (!EnsureStarted(true)) return;
    Seek(position + dt, true);
}

void TweenCore::DoRewind(bool includeDelay) {
    ++epoch;
    // An instant tween is skipped because Seek would apply its end value. The fields are cleared
    // below for tweens that did not pass through Seek.
    if (startedUp && duration > 0.0f) Seek(0.0f, false);
    position = 0.0f;
    completedLoops = 0;
    complete = false;
    playing = false;
    startFired = false;
    if (includeDelay) elapsedDelay = 0.0f;
}

void TweenCore::DoComplete() {
    // An endless tween has no end to jump to, so it is left untouched.
    if (complete || IsInfinite()) return;
    ++epoch;
    elapsedDelay = delay;
    if (!EnsureStarted(true)) return;
    Seek(FullDuration(), true);
}

void TweenCore::DoGoto(float pos, bool andPlay) {
    ++epoch;
    elapsedDelay = delay;
    const std::uint32_t e = epoch;
    if (!EnsureStarted(false)) return;
    if (!(pos > 0.0f)) pos = 0.0f;
    if (!IsInfinite() && pos > FullDuration()) pos = FullDuration();
    if (pos < position) completedLoops = 0;  // no step callbacks are owed when moving back
    Seek(pos, false);
    // The driver may have killed or moved the tween during Seek; its playing flag then belongs to
    // that later change.
    if (!(alive && epoch == e)) return;
    playing = andPlay && !complete;
}

// Raising the generation makes existing handles fail Live. Unlike KillCore, this does not call the
// core's onKill.
void TweenCore::Abandon() {
    alive = false;
    playing = false;
    ++generation;
    ++epoch;
    manager = nullptr;
    if (driver) driver->Abandon();
}

void TweenCore::ResetForReuse() {
    // Counted onward, not reset, so a handle from an earlier use cannot match the next tween in
    // this core.
    ++generation;
    ++epoch;
    alive = false;
    playing = startedUp = startFired = complete = unscaled = isSequence = false;
    autoKill = true;
    parent = nullptr;
    delay = elapsedDelay = duration = position = 0.0f;
    timeScale = 1.0f;
    loops = 1;
    completedLoops = 0;
    loopType = LoopType::Restart;
    ease = Ease::OutQuad;
    curve.reset();
    hasIntId = false;
    intId = 0;
    stringId.clear();
    target = nullptr;
    driver.reset();
    onStart.reset();
    onUpdate.reset();
    onStepComplete.reset();
    onKill.reset();
    onComplete.clear();
}

}  // namespace Brackle::Engine
