// The side menu slides in from the left and back out.
#include "ui/popups/MenuPU.h"

#include "platform/engine/tween/TweenManager.h"
#include "platform/engine/tween/TweenShortcuts.h"
#include "ui/popups/NotiToast.h"
#include "ui/popups/PopupManager.h"

namespace Brackle::Quillory::Main {

using namespace Brackle::Engine;
using namespace Brackle::Engine::TweenShortcuts;

void MenuPU::OnEnable() { CapturePositions(); }

void MenuPU::CapturePositions() {
    // Captured once, because a later call may find the panel off screen or mid-slide; without a
    // panel the flag stays false, so the next call tries again.
    if (isGetPos || !contentParent) return;
    isGetPos = true;
    const RectTransform& tr = *contentParent->transform();
    inPos = tr.LocalPosition();
    outPos = inPos;
    // With the panel at x = 0 and 600 wide, this gives 0 - (600 + 55) = -655.
    outPos.x -= tr.RectSize().x + SLIDE_EXTRA;
}

void MenuPU::ShowPopup() {
    isNowActive = true;
    if (Text* t = dailyLabel.Get()) t->SetText(Host().InDaily() ? "My game" : "Daily");
    CapturePositions();
    auto& tm = TweenManager::Shared();
    if (contentParent) {
        RectTransform& tr = *contentParent->transform();
        // A slide still running would otherwise fight the new one over the panel's x.
        tm.KillTarget(&tr);
        tr.SetLocalPosition(outPos);
        DOLocalMoveX(tm, tr, inPos.x, durationAnim).SetEase(Ease::OutBack).SetId(TweenId());
    }
    FadeInRoot();
}

void MenuPU::ClosePopup() {
    if (PopupManager::IsAlive()) PopupManager::Instance().ClosePopup(this);
    isNowActive = false;
    DropPendingOpening();
    FadeOutRoot();
    // With no panel there is no slide to end, so the close callbacks run here at once.
    if (!contentParent) {
        onCloseEvent.Run();
        return;
    }
    auto& tm = TweenManager::Shared();
    RectTransform& tr = *contentParent->transform();
    tm.KillTarget(&tr);
    tr.SetLocalPosition(inPos);
    // Tracked so that FinishClosing can run the slide to its end, firing onCloseEvent before the
    // menu is shown again.
    TrackClosing(DOLocalMoveX(tm, tr, outPos.x, durationAnim)
                     .SetEase(Ease::InBack)
                     .SetId(TweenId())
                     .OnComplete([this] { onCloseEvent.Run(); }));
}

void MenuPU::OnClickLeaderBoard() { ShowNotiToast(LEADERBOARD_TOAST); }

void MenuPU::OnClickDaily() {
    ClosePopup();
    // An empty answer means the switch happened; otherwise the text is the reason it could not,
    // shown as a toast.
    if (const std::string why = Host().ToggleDaily(); !why.empty()) ShowNotiToast(why);
}

void MenuPU::OnClickSettings() {
    PopupManager::Instance().ShowPopup(PUType::PAUSE_MENU);
    ClosePopup();
}

}  // namespace Brackle::Quillory::Main
