// New best score: the reward is granted on opening; the popup fades in after its explosion,
// shrinks its banner, trophy and score on closing and leaves the open list only when faded.
#include "ui/popups/NewbestPU.h"

#include <string>

#include "platform/engine/ParticleEmitter.h"
#include "platform/engine/tween/TweenManager.h"
#include "platform/engine/tween/TweenShortcuts.h"
#include "ui/popups/PopupManager.h"

namespace Brackle::Quillory::Main {

using namespace Brackle::Engine;
using namespace Brackle::Engine::TweenShortcuts;

namespace {
void Show(const ObjectRef<GameObject>& obj, bool on) {
    if (obj) obj->SetActive(on);
}
std::string RewardText(int n) {
    std::string s = "x";  // appended: "x" + to_string trips GCC 12's -Wrestrict at -O3
    s += std::to_string(n);
    return s;
}
}  // namespace

// Grants the reward and fills in the texts, but leaves the root at opacity 0. The caller must
// follow with RealShowPopup to make the popup visible and usable, as GameOverPopup does.
void NewbestPU::ShowPopup() {
    isNowActive = true;
    if (txtScore) txtScore->SetText(std::to_string(Host().HighScore()));
    SetRoot(0, true, false);
    // Read before CompleteStep below reports this very step as done; the amount and the choice of
    // buttons both depend on it.
    const bool tutorial = Host().CurPassCondition() == NextStepCondition::OPEN_NEWBEST;
    const int n = tutorial ? Host().FreeRotateOpenGame() : reward;
    Host().RotateChangeAmount(n, true);
    if (txtReward) txtReward->SetText(RewardText(n));
    Show(objBtn1, !tutorial);
    Show(objBtn2, !tutorial);
    Show(objBtnTut, tutorial);
    Host().CompleteStep(NextStepCondition::OPEN_NEWBEST);
}

// Returns 0 without an animation or a clip of that name, so the opening then waits for delayStart
// alone.
float NewbestPU::StartingAnimLength() const {
    if (startingAnim)
        for (const auto& clip : startingAnim->clips)
            if (clip.name == startingAnimClip) return clip.length;
    return 0;
}

// The clip starts at once, while the explosion, the sound and the root fade wait for delayStart.
// Input opens after the clip length plus delayStart: with a clip of 2 and the default delay of 1,
// that is at 3.
void NewbestPU::RealShowPopup() {
    auto& tm = TweenManager::Shared();
    tm.DelayedCall(delayStart, [this] {
          if (explosionEffect) {
              explosionEffect->SetActive(true);
              if (auto* fx = explosionEffect->GetComponent<ParticleEmitter>()) fx->Play();
          }
          Host().PlaySound(IPopupHost::Sound::NEW_BEST);
          if (parentCanvasGroup) DOFade(TweenManager::Shared(), *parentCanvasGroup, 1.0f, durationAnim).SetId(TweenId());
      }).SetId(TweenId());
    tm.DelayedCall(StartingAnimLength() + delayStart, [this] {
          SetCanInteract(true);
          FireOnShow();
      }, true).SetId(TweenId());
    if (startingAnim) startingAnim->Play(startingAnimClip);
}

void NewbestPU::ClaimNormal() { ClosePopup(); }

void NewbestPU::ClaimDouble() {
    // The video may finish after the popup is gone, so the callback holds an object reference and
    // checks it instead of capturing this.
    ObjectRef<NewbestPU> self(this);
    Host().ShowRewardedVideo(
        [self](const Brackle::Ads::AdInfo&) {
            NewbestPU* p = self.Get();
            if (!p) return;
            // Comes on top of the amount granted on opening: with the default reward, 100 + 100 =
            // 200 in all.
            p->Host().RotateChangeAmount(p->reward, true);
            p->ClosePopup();
        },
        Brackle::Ads::AdSourceCalled::NewBestPU);
}

void NewbestPU::ClosePopup() {
    // A repeated close while the closing tweens run is ignored; it would otherwise start them over
    // and put off the end of the fade.
    if (!isNowActive && IsClosing()) return;
    isNowActive = false;
    DropPendingOpening();
    auto& tm = TweenManager::Shared();
    // Opening tweens still pending must not fade the popup back in.
    tm.Kill(TweenId());
    if (startingAnim) startingAnim->Stop();
    auto shrink = [&](RectTransform& tr, float delay) {
        tm.KillTarget(&tr);
        TrackClosing(DOScale(tm, tr, 0.0f, scaleDownTime).SetEase(Ease::InBack).SetDelay(delay).SetId(TweenId()));
    };
    // With the default times the banner shrinks from 0 to 0.45, the trophy and score from 0.07 to
    // 0.52. The root fade is delayed by 0.07 + 0.45 = 0.52, so it begins just as the last shrink
    // ends.
    if (objBanner) shrink(*objBanner->transform(), 0);
    if (objTrophy) shrink(*objTrophy->transform(), delayObjs);
    if (txtScore) shrink(*txtScore->transform(), delayObjs);
    Show(explosionEffect, false);
    if (!parentCanvasGroup) {
        OnFadedOut();
        return;
    }
    CanvasGroup& g = *parentCanvasGroup;
    tm.KillTarget(&g);
    g.interactable = false;
    TrackClosing(DOFade(tm, g, 0.0f, durationAnim)
                     .SetDelay(delayObjs + scaleDownTime)
                     .SetId(TweenId())
                     .OnComplete([this] { OnFadedOut(); }));
}

// The star box is opened while this popup is still on the manager's open list; the tutorial step
// and the close callbacks follow, and the manager is told last. AnimPopupBase::ClosePopup does the
// reverse and tells the manager first.
void NewbestPU::OnFadedOut() {
    if (parentCanvasGroup) parentCanvasGroup->blocksRaycasts = false;
    if (Host().CanOpenBox()) Host().OpenStarBox();
    Host().CompleteStep(NextStepCondition::CLOSE_NEWBEST);
    onCloseEvent.Run();
    if (PopupManager::IsAlive()) PopupManager::Instance().ClosePopup(this);
}

}  // namespace Brackle::Quillory::Main
