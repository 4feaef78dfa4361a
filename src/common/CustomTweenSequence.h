#pragma once
// A one-shot tween sequencer for animated popups and banners. Unlike an engine Sequence, the
// tweens stay independent (each keeps its own delay, ease, loops and callbacks): Join starts a
// tween at the current append point, Append does the same and then moves the append point to
// that tween's end. Build it, set onComplete, Play it, then drop it: the chain lives in the
// tweens' own completion callbacks, not in this object.
#include <functional>
#include <vector>

#include "platform/engine/tween/Tween.h"

namespace Brackle::Quillory::Main {

class CustomTweenSequence {
public:
    using Tween = Brackle::Engine::Tween;

    // Pauses `tween`; it starts at Play (no append point yet) or when the append-point tween
    // completes.
    void Join(Tween tween);
    // Join, then `tween` becomes the append point.
    void Append(Tween tween);
    // Hooks onComplete to the tween that ends last, then starts the tweens of the first step.
    void Play();

    std::vector<Tween> firstPlayTween;
    std::vector<Tween> tweens;
    Tween lastAppendTween;
    bool hasAppendPoint = false;
    std::function<void()> onComplete;
    float longestTweenDuration = 0.0f;
    Tween longestTween;
    bool hasLongestTween = false;
    float prevDuraion = 0.0f;  // the time of the current append point, from Play
};

}  // namespace Brackle::Quillory::Main
