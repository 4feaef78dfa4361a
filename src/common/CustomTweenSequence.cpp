#include "common/CustomTweenSequence.h"

namespace Brackle::Quillory::Main {

void CustomTweenSequence::Join(Tween tween) {
    tweens.push_back(tween);
    tween.Pause();
    if (hasAppendPoint) {
        // Captures the handle, not this sequencer, which may be gone by then.
        lastAppendTween.AddOnComplete([tween]() mutable { tween.Play(); });
    } else {
        firstPlayTween.push_back(tween);
    }
    const float end = prevDuraion + tween.Delay() + tween.Duration(true);
    // The first tween counts even at length 0, so a sequence of instant tweens still completes.
    if (!hasLongestTween || end > longestTweenDuration) {
        longestTweenDuration = end;
        longestTween = tween;
        hasLongestTween = true;
    }
}

void CustomTweenSequence::Append(Tween tween) {
    Join(tween);
    lastAppendTween = tween;
    hasAppendPoint = true;
    prevDuraion += tween.Delay() + tween.Duration(true);
}

void CustomTweenSequence::Play() {
    if (onComplete && hasLongestTween) longestTween.AddOnComplete(onComplete);
    for (auto& tween : firstPlayTween) tween.Play();
}

}  // namespace Brackle::Quillory::Main
