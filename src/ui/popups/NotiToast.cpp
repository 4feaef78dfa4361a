// Messages queue up and play one after another; duplicates of queued messages are dropped.
#include "ui/popups/NotiToast.h"

#include <algorithm>

#include "platform/engine/tween/TweenManager.h"
#include "platform/engine/tween/TweenShortcuts.h"
#include "ui/popups/PopupManager.h"

namespace Brackle::Quillory::Main {

using namespace Brackle::Engine;
using namespace Brackle::Engine::TweenShortcuts;

// Without a popup manager, or when it yields no toast, the message is dropped silently.
void ShowNotiToast(const std::string& text) {
    if (!PopupManager::IsAlive()) return;
    if (auto* toast = PopupManager::Instance().ShowPopup<NotiToast>(PUType::NOTI_TOAST)) toast->SetText(text);
}

void NotiToast::OnEnable() {
    // The authored height and colour are taken once only, because a later enabling may find the
    // text raised and faded by an earlier message.
    if (isGetStartPos || !txtNotiInfo) return;
    isGetStartPos = true;
    yStartPos = txtNotiInfo->transform()->LocalPosition().y;
    startingColor = txtNotiInfo->color;
}

void NotiToast::ShowPopup() {
    // A notice only: it never takes input.
    if (parentCanvasGroup) parentCanvasGroup->alpha = 1;
    isNowActive = true;
}

// The front of listNoti is the message on screen; it stays there until NextMessage removes it. The
// duplicate check therefore covers it too: while A plays, adding A, B and B leaves just A and B.
void NotiToast::SetText(const std::string& txtInfo) {
    if (!isPlayingAnim) {
        listNoti.push_back(txtInfo);
        isPlayingAnim = true;
        Play(txtInfo);
        return;
    }
    if (std::find(listNoti.begin(), listNoti.end(), txtInfo) != listNoti.end()) return;
    listNoti.push_back(txtInfo);
}

void NotiToast::Play(const std::string& message) {
    auto& tm = TweenManager::Shared();
    if (txtNotiInfo) {
        Text& txt = *txtNotiInfo;
        RectTransform& tr = *txt.transform();
        // The next message is timed apart from the fade, so a fade still running must be stopped
        // before colour and height are reset.
        tm.KillTarget(&txt);
        tm.KillTarget(&tr);
        txt.color = startingColor;
        Vector3 p = tr.LocalPosition();
        p.y = yStartPos;
        tr.SetLocalPosition(p);
        txt.SetText(message);
        DOLocalMoveY(tm, tr, yStartPos + yDeltaPos, animDuration).SetEase(Ease::OutBack).SetId(TweenId());
        DOFade(tm, txt, 0.0f, fadeDuration).SetDelay(animDuration + delayFade).SetId(TweenId());
    }
    // Scheduled outside the text check, so the queue moves on even when there is no text to
    // animate.
    tm.DelayedCall(animDuration + delayTime, [this] { NextMessage(); }, true).SetId(TweenId());
}

void NotiToast::NextMessage() {
    if (!listNoti.empty()) listNoti.erase(listNoti.begin());
    if (!listNoti.empty()) {
        Play(listNoti.front());
        return;
    }
    // Cleared once the queue is empty, so that the next SetText plays at once instead of waiting
    // behind nothing.
    isPlayingAnim = false;
    PopupBase::ClosePopup();
}

}  // namespace Brackle::Quillory::Main
