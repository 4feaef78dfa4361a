// The standard popup animation: panel scales in with out-back while the root fades in;
// closing fades the root out and shrinks the panel with in-back.
#include "ui/popups/AnimPopupBase.h"

#include "platform/engine/tween/TweenManager.h"
#include "platform/engine/tween/TweenShortcuts.h"
#include "ui/popups/PopupManager.h"

namespace Brackle::Quillory::Main {

using namespace Brackle::Engine;
using namespace Brackle::Engine::TweenShortcuts;

void AnimPopupBase::ShowPopup() {
    isNowActive = true;
    auto& tm = TweenManager::Shared();
    if (contentParent) {
        RectTransform& tr = *contentParent->transform();
        // A shrink left over from a quick close would otherwise go on pulling the scale down
        // against the new scale-in.
        tm.KillTarget(&tr);
        tr.localScale = Vector3{0, 0, 0};
        DOScale(tm, tr, 1.0f, durationAnim).SetEase(Ease::OutBack).SetId(TweenId());
    }
    FadeInRoot();
}

void AnimPopupBase::FadeInRoot() {
    // The end of this fade is what enables input and runs onShowPopup, so neither happens here for
    // a popup without a root group.
    if (!parentCanvasGroup) return;
    auto& tm = TweenManager::Shared();
    CanvasGroup& g = *parentCanvasGroup;
    tm.KillTarget(&g);
    SetRoot(0, true, false);
    DOFade(tm, g, 1.0f, durationAnim).SetId(TweenId()).OnComplete([this] {
        if (parentCanvasGroup) parentCanvasGroup->interactable = true;
        FireOnShow();
    });
}

void AnimPopupBase::FireOnShow() { onShowPopup.Run(); }

void AnimPopupBase::ClosePopup() {
    if (PopupManager::IsAlive()) PopupManager::Instance().ClosePopup(this);
    isNowActive = false;
    DropPendingOpening();
    FadeOutRoot();
    auto& tm = TweenManager::Shared();
    if (contentParent) {
        RectTransform& tr = *contentParent->transform();
        tm.KillTarget(&tr);
        // The close callbacks hang on the shrink, not on the root fade; both last durationAnim,
        // 0.3 by default.
        TrackClosing(DOScale(tm, tr, CLOSED_SCALE, durationAnim)
                         .SetEase(Ease::InBack)
                         .SetId(TweenId())
                         .OnComplete([this] { onCloseEvent.Run(); }));
    } else {
        // Without a panel nothing would ever run the close callbacks: run them now.
        onCloseEvent.Run();
    }
}

void AnimPopupBase::FadeOutRoot() {
    if (!parentCanvasGroup) return;
    auto& tm = TweenManager::Shared();
    CanvasGroup& g = *parentCanvasGroup;
    tm.KillTarget(&g);
    // Input is cut in two stages: the buttons stop responding at once, while the root goes on
    // blocking raycasts until it is fully faded, so that taps do not fall through to what lies
    // beneath a popup still on screen.
    g.interactable = false;
    TrackClosing(DOFade(tm, g, 0.0f, durationAnim).SetId(TweenId()).OnComplete([this] {
        if (parentCanvasGroup) parentCanvasGroup->blocksRaycasts = false;
    }));
}

}  // namespace Brackle::Quillory::Main
