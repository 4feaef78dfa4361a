#pragma once
// Owns the running tweens and advances them once per frame. Tweens made or killed from inside
// any tween callback are safe: new tweens first run on the next frame, killed ones stop at once
// and their state goes back to a pool once the frame's callbacks are done.
#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/tween/Tween.h"
#include "platform/engine/tween/TweenCore.h"
#include "platform/engine/tween/TweenValues.h"

namespace Brackle::Engine {

class TweenManager {
public:
    TweenManager();
    ~TweenManager();  // kills everything; handles still held become inactive
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The manager the main loop drives.
    static TweenManager& Shared();

    // One frame: scaled tweens advance by scaledDt, unscaled ones by unscaledDt, each times its
    // own time scale. A callback that throws is logged; the other tweens still run.
    void Update(float scaledDt, float unscaledDt);

    // `complete`: each jumps to its end first, running OnComplete. Return the number killed.
    int KillAll(bool complete = false);
    int Kill(int id, bool complete = false);
    int Kill(std::string_view id, bool complete = false);
    int KillTarget(const void* target, bool complete = false);
    void PauseAll();
    void PlayAll();
    // Top-level tweens and sequences alive (tweens inside sequences are not counted).
    std::size_t ActiveCount() const;
    bool IsTweening(const void* target) const;
    // How long every tween leaves what it drives as it is, in seconds of each clock (scaled:
    // game time before the time scale; unscaled: real time): 0 while one plays, the rest of
    // its delay for one waiting to start, and `never` when every one is paused or finished
    // (only a call from elsewhere moves them). The idle loop sleeps that long.
    struct Stillness {
        double scaled, unscaled;
    };
    Stillness StillFor(double never) const;

    // Starts a live tween over as if it were killed and made again with all its settings and
    // callbacks: playing from its start, its start values read afresh when it next steps, last
    // in the order of this frame's tweens; copies of the old handle see it killed, and `tween`
    // becomes the new one. Without the trip through the pool it costs no set-up. False, doing
    // nothing, for a tween that is not alive, belongs to or is a sequence, has a kill callback
    // or does not read its start when it starts (a From tween), and while the tweens update
    // (a tween made then waits for the next frame).
    bool Replay(TweenRef& tween);

    // Ease given to new tweens (sequences and punches start Linear).
    void SetDefaultEase(Ease ease) { defaultEase = ease; }
    Ease DefaultEase() const { return defaultEase; }
    // Makes room for `count` tweens so that starting them later does not grow the pool.
    void Reserve(std::size_t count);

    // ---- Making tweens. Each starts playing on the next Update unless paused first.

    // Getter → endValue over `duration` seconds; the start is read when the tween starts.
    template <class Getter, class Setter, TweenValue T>
        requires std::invocable<Getter&> && std::invocable<Setter&, T>
    Tween To(Getter&& getter, Setter&& setter, T endValue, float duration) {
        using V = std::remove_cvref_t<T>;
        auto core = Acquire();
        UseDriver<ValueDriver<V>>(*core, std::function<V()>(std::forward<Getter>(getter)),
                                  std::function<void(V)>(std::forward<Setter>(setter)), endValue);
        return Setup(std::move(core), duration, defaultEase);
    }

    // fromValue → the value the getter gives now; the setter gets fromValue at once.
    template <class Getter, class Setter, TweenValue T>
        requires std::invocable<Getter&> && std::invocable<Setter&, T>
    Tween From(Getter&& getter, Setter&& setter, T fromValue, float duration) {
        using V = std::remove_cvref_t<T>;
        auto core = Acquire();
        UseDriver<ValueDriver<V>>(*core, std::function<V()>(std::forward<Getter>(getter)),
                                  std::function<void(V)>(std::forward<Setter>(setter)), fromValue)
            .MakeFrom(fromValue);
        return Setup(std::move(core), duration, defaultEase);
    }

    // Overshoots by `punch` and swings back, ending exactly at the start value.
    template <class Getter, class Setter, TweenValue T>
        requires std::invocable<Getter&> && std::invocable<Setter&, T>
    Tween Punch(Getter&& getter, Setter&& setter, T punch, float duration, int vibrato = 10, float elasticity = 1.0f) {
        using V = std::remove_cvref_t<T>;
        auto core = Acquire();
        UseDriver<PunchDriver<V>>(*core, std::function<V()>(std::forward<Getter>(getter)),
                                  std::function<void(V)>(std::forward<Setter>(setter)), punch, duration, vibrato,
                                  elasticity);
        return Setup(std::move(core), duration, Ease::Linear);
    }

    // A value ramp without an object: from → to, each step reported to onValue.
    Tween To(float from, float to, float duration, std::function<void(float)> onValue);
    Tween VirtualFloat(float from, float to, float duration, std::function<void(float)> onValue) {
        return To(from, to, duration, std::move(onValue));
    }

    // Runs `callback` once after `seconds` (game time, or real time when unscaled).
    Tween DelayedCall(float seconds, TweenCallback callback, bool unscaled = false);

    Sequence CreateSequence();

    // ---- For the tween module.
    void KillCore(TweenCore& core, bool complete);
    // A tween moved into a sequence: drop it from the top-level list after this frame.
    void MarkDirty();
    // Held while callbacks may run: kills inside only mark; the pool takes them back after.
    class BusyScope {
    public:
        explicit BusyScope(TweenManager& m) : manager(m) { ++manager.busy; }
        ~BusyScope();
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        TweenManager& manager;
    };
    static void Warn(const std::string& message);

private:
    // A driver of an ended tween is used again by the next tween of its kind (see
    // ITweenDriver::Forget): starting the tweens of every move or effect allocates nothing once
    // the pools have warmed up.
    template <class D, class... A>
    D& UseDriver(TweenCore& core, A&&... args) {
        core.driverKind = KindSlot<D>();
        auto& spares = SparesOf(core.driverKind);
        if (!spares.empty()) {
            core.driver = std::move(spares.back());
            spares.pop_back();
            D& d = static_cast<D&>(*core.driver);
            d.Reuse(std::forward<A>(args)...);
            return d;
        }
        auto made = std::make_unique<D>(std::forward<A>(args)...);
        D& d = *made;
        core.driver = std::move(made);
        return d;
    }
    using Drivers = std::vector<std::unique_ptr<ITweenDriver>>;
    // Each driver kind has a small number of its own, handed out on first use, so finding the
    // spares of a kind is an index rather than a search comparing type names.
    template <class D>
    static std::size_t KindSlot() {
        static const std::size_t slot = NewKindSlot();
        return slot;
    }
    static std::size_t NewKindSlot();
    Drivers& SparesOf(std::size_t kind);
    // Takes the driver of a core going back to the pool when it can serve again.
    void KeepDriver(TweenCore& core);
    // Takes the caller's reference over: the handle is the core's second owner after `active`.
    Tween Setup(std::shared_ptr<TweenCore> core, float duration, Ease ease);
    std::shared_ptr<TweenCore> Acquire();
    void ReleasePending();
    template <class Match>
    int KillWhere(Match match, bool complete);

    std::vector<std::shared_ptr<TweenCore>> active;   // in creation order
    std::vector<std::shared_ptr<TweenCore>> pool;     // blank cores ready for reuse
    std::vector<std::shared_ptr<TweenCore>> pendingRelease;
    std::vector<Drivers> spareDrivers;  // by kind slot
    int busy = 0;
    bool dirty = false;
    Ease defaultEase = Ease::OutQuad;
};

}  // namespace Brackle::Engine
