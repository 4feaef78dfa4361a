#pragma once
// The timeline of a sequence: child tweens and callbacks placed at times, driven by the
// sequence's own (eased) position. Children are owned here once inserted.
#include <memory>
#include <vector>

#include "platform/engine/tween/TweenCore.h"

namespace Brackle::Engine {

class SequenceDriver final : public ITweenDriver {
public:
    explicit SequenceDriver(TweenCore& owner) : owner(&owner) {}
    // A new, empty timeline for the next sequence, on any core.
    void Reuse(TweenCore& core);

    // False (and nothing changes) when `child` cannot join: dead, already nested, the
    // sequence itself or one of its ancestors, or the sequence has already started.
    bool InsertTween(float at, TweenCore& child);
    bool InsertCallback(float at, TweenCallback callback);
    bool AddInterval(float seconds);

    float Duration() const { return duration; }
    float LastInsertTime() const { return lastInsertTime; }
    bool Locked() const { return owner->startedUp; }

    void Apply(float eased, int loop, bool incremental, bool fireCallbacks) override;
    bool NeedsLoopEdges() const override { return true; }
    void OnKill(TweenManager& manager) override;
    void Abandon() override;
    bool Forget() override;

private:
    struct Entry {
        float at = 0.0f;
        std::shared_ptr<TweenCore> tween;  // null for a callback
        SharedTweenCallback callback;
        float lastPos = -1.0f;             // where the child was last put; -1 before it starts
    };
    void Grow(float end);

    TweenCore* owner;
    std::vector<Entry> entries;
    float duration = 0.0f;
    float lastInsertTime = 0.0f;
    float lastTime = -1.0f;  // -1: before the first frame, so callbacks at 0 run
};

}  // namespace Brackle::Engine
