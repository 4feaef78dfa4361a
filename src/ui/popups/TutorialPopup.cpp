// Tutorial complete: the clip plays once the popup is open; only then may the background close it.
#include "ui/popups/TutorialPopup.h"

#include "platform/engine/tween/TweenManager.h"

namespace Brackle::Quillory::Main {

using namespace Brackle::Engine;

void TutorialPopup::ShowPopup() {
    AnimPopupBase::ShowPopup();
    if (btnCloseBG) btnCloseBG->interactable = false;
    onShowPopup.Add([this] {
        float length = 0;
        if (animPopup) {
            for (const auto& clip : animPopup->clips)
                if (clip.name == animClip) length = clip.length;
            animPopup->Play(animClip);
        }
        TweenManager::Shared()
            .DelayedCall(length, [this] {
                if (objText) objText->SetActive(true);
                if (btnCloseBG) btnCloseBG->interactable = true;
            }, true)
            .SetId(TweenId());
    });
}

void TutorialPopup::ClosePopup() {
    // Closed while its clip plays: the clip's end must not show the text of a closed popup.
    TweenManager::Shared().Kill(TweenId());
    if (animPopup) animPopup->Stop();
    AnimPopupBase::ClosePopup();
    onCloseEvent.Add([this] {
        if (objText) objText->SetActive(false);
        if (canvasGroupContent) canvasGroupContent->alpha = 0;
    });
}

}  // namespace Brackle::Quillory::Main
