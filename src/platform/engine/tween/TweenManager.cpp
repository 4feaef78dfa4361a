/*
 * Takes a tween's core from creation to recycling: out of the pool into `active`, on to
 * `pendingRelease` once killed, then back to the pool. Making a tween acquires a core, gives it a
 * driver and returns a handle stamped with the core's generation. A frame walks `active` by index
 * and ticks the tweens that are alive, playing and not inside a sequence. A kill marks the core
 * dead and queues it, and the clean-up waits until the outermost BusyScope closes. So during a
 * walk `active` may grow, but its entries are neither removed nor reordered.
 */
#include "platform/engine/tween/TweenManager.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <iterator>

#include "platform/engine/Log.h"
#include "platform/engine/tween/SequenceDriver.h"

namespace Brackle::Engine {

namespace {
constexpr std::size_t INITIAL_CAPACITY = 128;
// Spare drivers kept per kind: a burst of tweens does not keep its memory for good.
constexpr std::size_t MAX_SPARE_DRIVERS = 256;
}

TweenManager::TweenManager() {
    active.reserve(INITIAL_CAPACITY);
    pendingRelease.reserve(INITIAL_CAPACITY);
    pool.reserve(INITIAL_CAPACITY);
}

TweenManager::~TweenManager() {
    // Handles may outlive the manager; they hold the cores, which must no longer point here.
    for (auto& c : active) c->Abandon();
    for (auto& c : pendingRelease) c->Abandon();
}

TweenManager& TweenManager::Shared() {
    static TweenManager manager;
    return manager;
}

void TweenManager::Warn(const std::string& message) { Logger::Get().Log(LogType::Warning, message); }

TweenManager::BusyScope::~BusyScope() {
    // Only the outermost scope releases. A kill from a callback inside Update takes the count 1,
    // 2, 1 and leaves the core queued; a kill outside any scope takes it 0, 1, 0, so the core is
    // already recycled when KillCore returns.
    if (--manager.busy == 0) manager.ReleasePending();
}

void TweenManager::MarkDirty() { dirty = true; }

// Running tweens count towards `count`: with 30 in `active` and 10 in the pool, Reserve(128) makes
// 88 cores.
void TweenManager::Reserve(std::size_t count) {
    if (active.capacity() < count) active.reserve(count);
    if (pendingRelease.capacity() < count) pendingRelease.reserve(count);
    if (pool.capacity() < count) pool.reserve(count);
    while (pool.size() + active.size() < count) pool.push_back(std::make_shared<TweenCore>(this));
}

std::shared_ptr<TweenCore> TweenManager::Acquire() {
    std::shared_ptr<TweenCore> core;
    if (!pool.empty()) {
        core = std::move(pool.back());
        pool.pop_back();
    } else {
        core = std::make_shared<TweenCore>(this);
    }
    core->alive = true;
    core->playing = true;
    active.push_back(core);
    return core;
}

Tween TweenManager::Setup(std::shared_ptr<TweenCore> core, float duration, Ease ease) {
    // Written so that NaN, which fails the comparison, becomes 0 just as a negative duration does.
    core->duration = duration > 0.0f ? duration : 0.0f;
    core->ease = ease;
    // Read before the move below: arguments have no fixed order, so `core` could already be empty
    // when its generation was read.
    const std::uint32_t generation = core->generation;
    return Tween(std::move(core), generation);
}

Tween TweenManager::To(float from, float to, float duration, std::function<void(float)> onValue) {
    auto core = Acquire();
    UseDriver<FloatRampDriver>(*core, from, to, std::move(onValue));
    return Setup(std::move(core), duration, defaultEase);
}

Tween TweenManager::DelayedCall(float seconds, TweenCallback callback, bool unscaled) {
    auto core = Acquire();
    UseDriver<NoValueDriver>(*core);
    // The tween has no length of its own; the whole wait is its delay, and the callback runs as
    // its completion.
    Tween t = Setup(std::move(core), 0.0f, Ease::Linear);
    t.SetDelay(seconds).SetUpdate(unscaled).OnComplete(std::move(callback));
    return t;
}

Sequence TweenManager::CreateSequence() {
    auto core = Acquire();
    // The first argument is the core that receives the driver, the second is passed on to the
    // driver itself.
    UseDriver<SequenceDriver>(*core, *core);
    core->isSequence = true;
    core->ease = Ease::Linear;
    return Sequence(core, core->generation);
}

bool TweenManager::Replay(TweenRef& tween) {
    TweenCore* c = tween.LiveCore();
    // Refused while busy because moving an entry would make an index walk over `active` skip one
    // tween.
    if (!c || c->manager != this || busy > 0 || c->parent || c->isSequence || c->onKill) return false;
    if (!c->driver || !c->driver->ReadsStartWhenStarted()) return false;
    // A reverse iterator's base() is one past its element, so the rotation starts one before it.
    // With A, B, C, D and `c` at B, base() is C and the list becomes A, C, D, B.
    const auto at = std::find_if(active.rbegin(), active.rend(), [c](const auto& a) { return a.get() == c; });
    if (at == active.rend()) return false;
    // Last in this frame's order, as a tween made now: the shift moves handles, not counts.
    std::rotate(std::prev(at.base()), at.base(), active.end());
    // Handles made earlier stop matching here; the one passed in is given the new number below.
    ++c->generation;
    ++c->epoch;
    c->playing = true;
    c->startedUp = c->startFired = c->complete = false;
    c->position = c->elapsedDelay = 0.0f;
    c->completedLoops = 0;
    tween.generation = c->generation;
    return true;
}

void TweenManager::Update(float scaledDt, float unscaledDt) {
    BusyScope scope(*this);
    // Tweens made during this frame wait for the next one.
    const std::size_t n = active.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A callback may add tweens and reallocate `active`, so the entry is fetched by index each
        // time. The raw pointer stays good, since the list keeps owning the core until the scope
        // closes.
        TweenCore* c = active[i].get();
        if (!c->alive || c->parent || !c->playing) continue;
        try {
            c->Tick(c->unscaled ? unscaledDt : scaledDt);
        } catch (const std::exception& e) {
            Debug::LogException(e);
        } catch (...) {
            Debug::LogError("Tween callback threw a non-standard exception");
        }
    }
}

void TweenManager::KillCore(TweenCore& core, bool complete) {
    if (!core.alive || core.manager != this) return;
    BusyScope scope(*this);
    if (complete && !core.complete && !core.IsInfinite()) {
        core.DoComplete();
        if (!core.alive) return;  // auto-kill after completing already did the rest
    }
    // Marked dead before any callback runs, so a kill callback that kills the same tween again
    // returns at the top and the core is queued once.
    core.alive = false;
    core.playing = false;
    ++core.generation;
    ++core.epoch;
    if (core.driver) core.driver->OnKill(*this);
    if (core.onKill) {
        // The copy keeps the function alive if the callback replaces or clears `onKill` while it
        // runs.
        SharedTweenCallback cb = core.onKill;
        cb();
    }
    pendingRelease.push_back(core.shared_from_this());
    dirty = true;
}

std::size_t TweenManager::NewKindSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

// Slot numbers are shared by all managers, so this one may meet a number beyond its list and grows
// to fit. Growing can move the lists, which ends earlier references to them.
TweenManager::Drivers& TweenManager::SparesOf(std::size_t kind) {
    if (kind >= spareDrivers.size()) spareDrivers.resize(kind + 1);
    return spareDrivers[kind];
}

void TweenManager::KeepDriver(TweenCore& core) {
    if (!core.driver || !core.driver->Forget()) return;
    Drivers& spares = SparesOf(core.driverKind);
    if (spares.size() < MAX_SPARE_DRIVERS) spares.push_back(std::move(core.driver));
}

void TweenManager::ReleasePending() {
    // Resetting may destroy callbacks, whose captures may own handles; none of that reaches
    // back here, but guard against re-entry all the same.
    ++busy;
    // The size is read again each round, so cores queued while others are being reset are handled
    // too.
    for (std::size_t i = 0; i < pendingRelease.size(); ++i) {
        std::shared_ptr<TweenCore> c = std::move(pendingRelease[i]);
        // Must come before the reset, which drops whatever driver the core still holds.
        KeepDriver(*c);
        c->ResetForReuse();
        pool.push_back(std::move(c));
    }
    pendingRelease.clear();
    if (dirty) {
        // Has to happen before a pooled core is acquired again: alive once more and still listed
        // here, it would appear twice and tick twice a frame.
        std::erase_if(active, [](const std::shared_ptr<TweenCore>& c) { return !c->alive || c->parent; });
        dirty = false;
    }
    --busy;
}

template <class Match>
int TweenManager::KillWhere(Match match, bool complete) {
    // Without this outer scope each KillCore would release on its own, shrinking `active` and
    // shifting the indices mid-walk.
    BusyScope scope(*this);
    int killed = 0;
    // Tweens started by the completion or kill callbacks land past `n` and survive.
    const std::size_t n = active.size();
    for (std::size_t i = 0; i < n; ++i) {
        TweenCore* c = active[i].get();
        if (!c->alive || c->parent || !match(*c)) continue;
        KillCore(*c, complete);
        ++killed;
    }
    return killed;
}

int TweenManager::KillAll(bool complete) {
    return KillWhere([](const TweenCore&) { return true; }, complete);
}

int TweenManager::Kill(int id, bool complete) {
    // `intId` is 0 by default, so the flag is what separates id 0 from no id.
    return KillWhere([id](const TweenCore& c) { return c.hasIntId && c.intId == id; }, complete);
}

int TweenManager::Kill(std::string_view id, bool complete) {
    return KillWhere([id](const TweenCore& c) { return !c.stringId.empty() && c.stringId == id; }, complete);
}

int TweenManager::KillTarget(const void* target, bool complete) {
    // Tweens without a target hold null, so a null argument would otherwise match all of them.
    if (!target) return 0;
    return KillWhere([target](const TweenCore& c) { return c.target == target; }, complete);
}

void TweenManager::PauseAll() {
    for (auto& c : active)
        if (c->alive && !c->parent) c->playing = false;
}

// Also resumes tweens that were paused one by one, as no record is kept of who paused them.
void TweenManager::PlayAll() {
    for (auto& c : active)
        if (c->alive && !c->parent && !c->complete) c->playing = true;
}

std::size_t TweenManager::ActiveCount() const {
    return static_cast<std::size_t>(
        std::count_if(active.begin(), active.end(), [](const auto& c) { return c->alive && !c->parent; }));
}

TweenManager::Stillness TweenManager::StillFor(double never) const {
    Stillness still{never, never};
    for (const auto& c : active) {
        if (!c->alive || c->parent || !c->playing || c->complete) continue;  // moved only from outside
        double wait = 0;
        if (c->elapsedDelay < c->delay)
            wait = c->timeScale > 0 ? static_cast<double>(c->delay - c->elapsedDelay) / c->timeScale : never;
        // Each clock keeps its shortest wait. A delay of 2 with 0.5 elapsed at time scale 0.5
        // gives 1.5 / 0.5 = 3 seconds.
        double& clock = c->unscaled ? still.unscaled : still.scaled;
        clock = std::min(clock, wait);
        if (still.scaled <= 0 && still.unscaled <= 0) break;
    }
    return still;
}

// Paused tweens count as well, and so do finished ones that have not been killed.
bool TweenManager::IsTweening(const void* target) const {
    if (!target) return false;
    return std::any_of(active.begin(), active.end(),
                       [target](const auto& c) { return c->alive && !c->parent && c->target == target; });
}

}  // namespace Brackle::Engine
