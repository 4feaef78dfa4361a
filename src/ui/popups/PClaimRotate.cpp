// The claim card: grows past full size, the quantity appears, the card settles, then the hint
// pulses until the player taps.
#include "ui/popups/PClaimRotate.h"

#include <string>

#include "common/StringUtils.h"
#include "platform/engine/Task.h"
#include "platform/engine/tween/TweenManager.h"
#include "platform/engine/tween/TweenShortcuts.h"

namespace Brackle::Quillory::Main {

using namespace Brackle::Engine;
using namespace Brackle::Engine::TweenShortcuts;

namespace {
// The loop starts a punch, then sleeps for the punch plus the pause: 0.5 + 0.5 gives one punch per
// second with the defaults. Parameters are taken by value because the coroutine goes on after the
// call that made it has returned.
Task HintPulse(ObjectRef<GameObject> hint, Vector3 punch, float duration, int vibrato, float elasticity, float wait,
               int tweenId) {
    if (!hint) co_return;
    for (;;) {
        // Looked up again on every round, since the object may be destroyed during the wait; the
        // loop then ends by itself.
        GameObject* h = hint.Get();
        if (!h) co_return;
        DOPunchScale(TweenManager::Shared(), *h->transform(), punch, duration, vibrato, elasticity).SetId(tweenId);
        co_await WaitForSeconds{duration + wait};
    }
}
}  // namespace

// InitView must come first: it kills every tween with this popup's id, which would include those
// PlayEffect starts.
void PClaimRotate::SetData(int amountRotate) {
    InitView(amountRotate);
    PlayEffect();
}

// Brings the card back to its starting look, also when an earlier run is still going. Taps stay
// blocked until the new run has settled.
void PClaimRotate::InitView(int amountRotate) {
    canSkip = false;
    // Killing by id ends a punch in progress but not the loop that would start the next one, so
    // the coroutine is stopped separately.
    StopHintPulse();
    TweenManager::Shared().Kill(TweenId());
    if (txtQuantity) {
        Text& t = *txtQuantity;
        const float s = txtQuantityStartScale;
        t.transform()->localScale = Vector3{s, s, s};
        // Invisible but already enlarged and filled in; the settle step fades it in while
        // shrinking it to 1. An amount of 3 reads "x 3".
        t.color.a = 0;
        t.SetText(StringUtils::Format(QUANTITY_FORMAT, amountRotate));
    }
    if (goTapToContinue) goTapToContinue->SetActive(false);
    if (transformImgUI) {
        Vector3& sc = transformImgUI->transform()->localScale;
        sc.x = imgCardStartScale;
        sc.y = imgCardStartScale;
    }
    if (goFxBuyRotate) goFxBuyRotate->SetActive(true);
}

// Runs as a chain of completions: with the defaults the card grows from 0.4 to 1.4 in 0.45 s, then
// settles to 1 in another 0.45 s, so a tap is accepted after about 0.9 s.
void PClaimRotate::PlayEffect() {
    auto& tm = TweenManager::Shared();
    auto settle = [this] {
        auto& m = TweenManager::Shared();
        if (txtQuantity) {
            DOFade(m, *txtQuantity, 1.0f, timeToNormalTxtQuantity).SetId(TweenId());
            DOScale(m, *txtQuantity->transform(), 1.0f, timeToNormalTxtQuantity).SetId(TweenId());
        }
        // The only place that allows skipping, so it has to be reached on both paths below.
        auto done = [this] {
            canSkip = true;
            if (goTapToContinue) goTapToContinue->SetActive(true);
            StartHintPulse();
            if (goFxBuyRotate) goFxBuyRotate->SetActive(false);
        };
        // Without a card image a delayed call of the same length stands in for the tween, so the
        // popup can still be dismissed.
        if (transformImgUI)
            DOScale(m, *transformImgUI->transform(), 1.0f, timeToNormalScale).SetId(TweenId()).OnComplete(done);
        else
            m.DelayedCall(timeToNormalScale, done).SetId(TweenId());
    };
    if (transformImgUI)
        DOScale(tm, *transformImgUI->transform(), maxUICardScale, timeToMaxUIScale).SetId(TweenId()).OnComplete(settle);
    else
        tm.DelayedCall(timeToMaxUIScale, settle).SetId(TweenId());
}

// Stops any earlier loop first, so two loops never punch the same hint. The cast drops any
// fraction of vibrato.
void PClaimRotate::StartHintPulse() {
    StopHintPulse();
    if (!goTapToContinue) return;
    pulseCoroutine = StartCoroutine(HintPulse(goTapToContinue, punchScale, durationPunch, static_cast<int>(vibrato),
                                              elasticiity, timeWaitNextPunch, TweenId()));
}

// Zero means no loop is running, which makes a repeated stop harmless.
void PClaimRotate::StopHintPulse() {
    if (pulseCoroutine) StopCoroutine(pulseCoroutine);
    pulseCoroutine = 0;
}

void PClaimRotate::OnClickSkip() {
    if (!canSkip) return;
    ClosePopup();
}

// Does not look at canSkip, so a close that does not come from a tap works at any moment of the
// animation.
void PClaimRotate::ClosePopup() {
    StopHintPulse();
    // Closed mid-animation (the back key): nothing of the card may go on behind the scenes.
    TweenManager::Shared().Kill(TweenId());
    // Keeps a late tap from closing the popup a second time.
    canSkip = false;
    PopupBase::ClosePopup();
}

}  // namespace Brackle::Quillory::Main
