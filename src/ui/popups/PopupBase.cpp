// Show and hide at once; every tween of a popup carries its id so it dies with the popup.
#include "ui/popups/PopupBase.h"

#include "platform/engine/tween/TweenManager.h"
#include "ui/popups/PopupManager.h"

namespace Brackle::Quillory::Main {

using namespace Brackle::Engine;

namespace {
// Shared by all popups and raised before use, so the first id handed out is 0x50500001.
int s_nextTweenId = 0x50500000;
}

PopupBase::PopupBase() : tweenId(++s_nextTweenId) {}

// The copy takes an id of its own, so killing one popup's tweens leaves the other's alone. The
// active flag, close actions and tracked tweens are not copied; the copy starts without them.
PopupBase::PopupBase(const PopupBase& o)
    : Component(o), PopupHostHolder(o), parentCanvasGroup(o.parentCanvasGroup), btnCloseBG(o.btnCloseBG), contentParent(o.contentParent),
      id(o.id), isBackClose(o.isBackClose), order(o.order), tweenId(++s_nextTweenId) {}

// ClosePopup is virtual, so the background button runs the derived popup's own closing.
void PopupBase::Awake() {
    if (btnCloseBG) btnCloseBG->onClick.Subscribe([this] { ClosePopup(); });
    SetRoot(0, false, false);
}

// Tween callbacks may hold this popup's pointer, so none may outlive it.
void PopupBase::OnDestroy() {
    closingTweens.clear();
    TweenManager::Shared().Kill(tweenId);
}

void PopupBase::ShowPopup() {
    SetRoot(1, true, true);
    isNowActive = true;
}

// The manager is told first, then the close actions run while isNowActive is still true; hiding
// comes last.
void PopupBase::ClosePopup() {
    if (PopupManager::IsAlive()) PopupManager::Instance().ClosePopup(this);
    onCloseEvent.Run();
    SetRoot(0, false, false);
    isNowActive = false;
}

void PopupBase::SetCanInteract(bool isOn) {
    if (parentCanvasGroup) parentCanvasGroup->interactable = isOn;
}

// Without a root group nothing changes on screen, though callers still update isNowActive.
void PopupBase::SetRoot(float alpha, bool blocks, bool interactable) {
    if (!parentCanvasGroup) return;
    parentCanvasGroup->alpha = alpha;
    parentCanvasGroup->blocksRaycasts = blocks;
    parentCanvasGroup->interactable = interactable;
}

bool PopupBase::IsClosing() const {
    for (const auto& t : closingTweens)
        if (t.IsActive()) return true;
    return false;
}

void PopupBase::FinishClosing() {
    // Completing one tween may start or track others: drain until nothing is left.
    for (int guard = 0; guard < 8 && !closingTweens.empty(); ++guard) {
        // The list is swapped out before completing, because a callback may call TrackClosing and
        // would otherwise change the vector being walked.
        std::vector<Tween> running;
        running.swap(closingTweens);
        for (auto& t : running)
            if (t.IsActive()) t.Complete();
    }
    // After eight rounds whatever is left is forgotten without being completed, which keeps a
    // chain that restarts itself from looping forever.
    closingTweens.clear();
}

void PopupBase::TrackClosing(const Tween& t) {
    // Finished tweens are dropped here, so the list holds just the running ones and the new one.
    std::erase_if(closingTweens, [](const Tween& x) { return !x.IsActive(); });
    closingTweens.push_back(t);
}

void PopupBase::ClearClosing() { closingTweens.clear(); }

}  // namespace Brackle::Quillory::Main
