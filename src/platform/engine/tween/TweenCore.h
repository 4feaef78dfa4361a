#pragma once
// The state behind a tween handle. Cores are pooled by their TweenManager and reused after a
// kill; a handle remembers the generation it was made for, so a stale handle sees a dead tween.
// Internal to the tween module: game code works with Tween, Sequence and TweenManager.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/InlineFunction.h"
#include "platform/engine/tween/AnimationCurve.h"
#include "platform/engine/tween/Ease.h"

namespace Brackle::Engine {

class TweenManager;
class TweenCore;

enum class LoopType { Restart, Yoyo, Incremental };

// Captures of a few pointers or handles stay inside the callback: no allocation per tween.
using TweenCallback = InlineFunction<void()>;
struct TweenCallbackNode;

// A callback as a tween keeps it. Shared by the slot that holds it and by a call in progress,
// so a callback may replace itself (or kill its tween) while it runs, without copying the
// function on every call. Main-thread counting, no atomics; the holders are recycled per thread,
// so setting the callbacks of every move's tweens allocates nothing once warm.
class SharedTweenCallback {
public:
    SharedTweenCallback() = default;
    SharedTweenCallback(std::nullptr_t) {}  // NOLINT: like a pointer
    // Empty for an empty callback.
    static SharedTweenCallback Make(TweenCallback fn);

    SharedTweenCallback(const SharedTweenCallback& o) noexcept;
    SharedTweenCallback(SharedTweenCallback&& o) noexcept : node(std::exchange(o.node, nullptr)) {}
    SharedTweenCallback& operator=(const SharedTweenCallback& o) noexcept;
    SharedTweenCallback& operator=(SharedTweenCallback&& o) noexcept;
    ~SharedTweenCallback() { reset(); }

    explicit operator bool() const { return node != nullptr; }
    void operator()() const;
    void reset() noexcept;

private:
    explicit SharedTweenCallback(TweenCallbackNode* n) : node(n) {}
    TweenCallbackNode* node = nullptr;
};

// What a tween animates.
class ITweenDriver {
public:
    virtual ~ITweenDriver() = default;
    // Once, when the tween first leaves its delay: read the values it starts from.
    virtual void Startup() {}
    // Progress `eased` within loop `loop` (0-based); Incremental loops build on earlier loops.
    virtual void Apply(float eased, int loop, bool incremental, bool fireCallbacks) = 0;
    // Sequences must see the end and the start of every loop they cross in one step.
    virtual bool NeedsLoopEdges() const { return false; }
    // The owning tween was killed (sequences kill their children).
    virtual void OnKill(TweenManager& manager) {}
    // The manager is going away: nested tweens must stop pointing at it.
    virtual void Abandon() {}
    // Reads its start values when the tween starts (not when it is made), so a replayed tween
    // starts from the values of its new start.
    virtual bool ReadsStartWhenStarted() const { return false; }
    // The tween is over and its core goes back to the pool: true when this driver let go of
    // everything the tween captured and may serve the manager's next tween of its kind.
    virtual bool Forget() { return false; }
};

class TweenCore : public std::enable_shared_from_this<TweenCore> {
public:
    explicit TweenCore(TweenManager* owner) : manager(owner) {}

    // One frame of this tween's own clock (already scaled by the caller's clock).
    void Tick(float dt);
    // Moves to `pos` seconds past the delay (all loops), applying the value; with
    // `fireCallbacks` the update, step, and completion callbacks of what was crossed run.
    void Seek(float pos, bool fireCallbacks);
    // The same, driven by a sequence: `pos` counts from the tween's insertion point and so
    // includes its delay; a negative `pos` means "not reached yet".
    void SeekInParent(float pos, bool fireCallbacks);
    // Reads start values on first use; fires OnStart once when `fireCallbacks`.
    // False when a callback killed, rewound or moved this tween.
    bool EnsureStarted(bool fireCallbacks);

    void DoRewind(bool includeDelay);
    void DoComplete();
    void DoGoto(float pos, bool andPlay);

    // Seconds past the delay for all loops; infinite with infinite loops.
    float FullDuration() const;
    // Time taken inside a sequence: delay plus all loops.
    float SpanInSequence() const;
    float EasedAt(float t) const;
    bool IsInfinite() const { return loops < 0; }
    bool Live(std::uint32_t gen) const { return alive && generation == gen && manager != nullptr; }

    // Dead for good, detached from a manager that is going away (nested tweens too).
    void Abandon();

    // Back to a blank tween for the pool; drops callbacks and the driver (the manager takes a
    // driver it can reuse first).
    void ResetForReuse();

    TweenManager* manager;
    std::uint32_t generation = 1;
    // Moves on every kill, rewind, restart, goto and complete, so code that ran a callback
    // can tell whether the tween it was driving is still where it left it.
    std::uint32_t epoch = 0;

    bool alive = false;
    bool playing = false;
    bool startedUp = false;
    bool startFired = false;
    bool complete = false;
    bool autoKill = true;
    bool unscaled = false;
    bool isSequence = false;
    TweenCore* parent = nullptr;

    float delay = 0.0f;
    float elapsedDelay = 0.0f;
    float duration = 0.0f;
    float position = 0.0f;
    float timeScale = 1.0f;
    int loops = 1;
    int completedLoops = 0;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    std::shared_ptr<const AnimationCurve> curve;

    bool hasIntId = false;
    int intId = 0;
    std::string stringId;
    const void* target = nullptr;

    std::unique_ptr<ITweenDriver> driver;
    std::size_t driverKind = 0;  // the manager's slot for the driver's kind, where it is kept after
    SharedTweenCallback onStart, onUpdate, onStepComplete, onKill;
    std::vector<SharedTweenCallback> onComplete;

private:
    // Applies progress t of loop `loop`, mirrored on the backward legs of Yoyo loops.
    bool ApplyAt(int loop, float t, bool fireCallbacks, std::uint32_t startEpoch);
    bool Fire(const SharedTweenCallback& cb, std::uint32_t startEpoch);
    void Finish(bool fireCallbacks, std::uint32_t startEpoch);
};

}  // namespace Brackle::Engine
