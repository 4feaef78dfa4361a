#pragma once
// Tween handles. A handle shares ownership of its tween's state, so it is always safe to use:
// once the tween is killed (or completed with auto-kill), every call on it does nothing and
// the queries report an inactive tween. Setters chain: t.SetDelay(1).SetEase(Ease::OutBack).
#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/tween/AnimationCurve.h"
#include "platform/engine/tween/Ease.h"
#include "platform/engine/tween/TweenCore.h"

namespace Brackle::Engine {

// What every handle can do; the chaining setters live in TweenFluent.
class TweenRef {
public:
    TweenRef() = default;

    bool IsActive() const;    // alive: not killed, and not finished with auto-kill
    bool IsPlaying() const;   // active, not paused and not complete
    bool IsComplete() const;  // active and at its end
    // Seconds past the delay; with loops, for all of them (infinite when looping forever).
    float Duration(bool includeLoops = true) const;
    float Delay() const;
    int Loops() const;
    int CompletedLoops() const;
    float Elapsed(bool includeLoops = true) const;
    // 0..1 over all loops (or over the current loop).
    float ElapsedPercentage(bool includeLoops = true) const;

    void Pause();
    void Play();  // no effect on a completed tween: use Restart
    // Back to the start (start values applied if it had begun) and paused.
    void Rewind(bool includeDelay = true);
    // Back to the start and playing; OnStart runs again after the delay.
    void Restart(bool includeDelay = true);
    // `complete`: first jump to the end, running OnComplete. Without it the value stays where
    // it is and no completion callback runs.
    void Kill(bool complete = false);
    // Jumps to the end and runs the completion callbacks (then auto-kills). No effect on a
    // tween that loops forever.
    void Complete();
    // To `seconds` past the delay (all loops), without callbacks; paused unless `andPlay`.
    void Goto(float seconds, bool andPlay = false);

    bool operator==(const TweenRef& o) const { return core == o.core && generation == o.generation; }
    explicit operator bool() const { return IsActive(); }

    // For the tween module itself.
    TweenCore* LiveCore() const;

protected:
    TweenRef(std::shared_ptr<TweenCore> core, std::uint32_t generation)
        : core(std::move(core)), generation(generation) {}

    void DoSetDelay(float seconds);
    void DoSetLoops(int count, LoopType type);
    void DoSetEase(Ease ease);
    void DoSetEase(std::shared_ptr<const AnimationCurve> curve);
    void DoSetUpdate(bool unscaled);
    void DoSetTimeScale(float scale);
    void DoSetId(int id);
    void DoSetId(std::string id);
    void DoSetTarget(const void* target);
    void DoSetAutoKill(bool autoKill);
    void DoOnStart(TweenCallback cb);
    void DoOnUpdate(TweenCallback cb);
    void DoOnStepComplete(TweenCallback cb);
    void DoOnComplete(TweenCallback cb);
    void DoAddOnComplete(TweenCallback cb);
    void DoOnKill(TweenCallback cb);

    std::shared_ptr<TweenCore> core;
    std::uint32_t generation = 0;

    friend class TweenManager;
};

template <class Self>
class TweenFluent : public TweenRef {
public:
    TweenFluent() = default;

    Self& SetDelay(float seconds) { DoSetDelay(seconds); return Me(); }
    // count -1 loops forever; 0 counts as 1.
    Self& SetLoops(int count, LoopType type = LoopType::Restart) { DoSetLoops(count, type); return Me(); }
    Self& SetEase(Ease ease) { DoSetEase(ease); return Me(); }
    Self& SetEase(const AnimationCurve& curve) {
        DoSetEase(std::make_shared<const AnimationCurve>(curve));
        return Me();
    }
    Self& SetEase(std::shared_ptr<const AnimationCurve> curve) { DoSetEase(std::move(curve)); return Me(); }
    // true: runs on real time, ignoring the game's time scale.
    Self& SetUpdate(bool unscaled) { DoSetUpdate(unscaled); return Me(); }
    Self& SetTimeScale(float scale) { DoSetTimeScale(scale); return Me(); }
    Self& SetId(int id) { DoSetId(id); return Me(); }
    Self& SetId(std::string id) { DoSetId(std::move(id)); return Me(); }
    Self& SetId(const char* id) { DoSetId(std::string(id)); return Me(); }
    Self& SetTarget(const void* target) { DoSetTarget(target); return Me(); }
    // Default true: the tween is killed once complete. Keep it to Restart or Rewind later.
    Self& SetAutoKill(bool autoKill) { DoSetAutoKill(autoKill); return Me(); }

    Self& OnStart(TweenCallback cb) { DoOnStart(std::move(cb)); return Me(); }
    Self& OnUpdate(TweenCallback cb) { DoOnUpdate(std::move(cb)); return Me(); }
    Self& OnStepComplete(TweenCallback cb) { DoOnStepComplete(std::move(cb)); return Me(); }
    // Replaces every completion callback; AddOnComplete adds one more, run in the order added.
    Self& OnComplete(TweenCallback cb) { DoOnComplete(std::move(cb)); return Me(); }
    Self& AddOnComplete(TweenCallback cb) { DoAddOnComplete(std::move(cb)); return Me(); }
    Self& OnKill(TweenCallback cb) { DoOnKill(std::move(cb)); return Me(); }

protected:
    TweenFluent(std::shared_ptr<TweenCore> c, std::uint32_t gen) : TweenRef(std::move(c), gen) {}
    explicit TweenFluent(const TweenRef& other) : TweenRef(other) {}

private:
    Self& Me() { return static_cast<Self&>(*this); }
};

class Tween final : public TweenFluent<Tween> {
public:
    Tween() = default;
    // Any handle (a Sequence too) viewed as a plain tween.
    Tween(const TweenRef& other) : TweenFluent<Tween>(other) {}  // NOLINT: deliberate conversion

private:
    Tween(std::shared_ptr<TweenCore> c, std::uint32_t gen) : TweenFluent<Tween>(std::move(c), gen) {}
    friend class TweenManager;
};

// A tween made of tweens on a timeline. Build it before it first plays (the frame it was made
// in): tweens handed in are taken over by the sequence and must not have started.
class Sequence final : public TweenFluent<Sequence> {
public:
    Sequence() = default;

    // At the current end of the timeline.
    Sequence& Append(const TweenRef& tween);
    // At the start time of the latest tween, interval or callback added.
    Sequence& Join(const TweenRef& tween);
    Sequence& Insert(float atSeconds, const TweenRef& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(TweenCallback callback);
    Sequence& InsertCallback(float atSeconds, TweenCallback callback);

private:
    Sequence(std::shared_ptr<TweenCore> c, std::uint32_t gen) : TweenFluent<Sequence>(std::move(c), gen) {}
    friend class TweenManager;
};

}  // namespace Brackle::Engine
