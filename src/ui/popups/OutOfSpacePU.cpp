// The out-of-space banner's timeline: fade in and rise from 0.5 s, fade out from 2.0 s,
// close at 2.5 s, which opens the game-over popup.
#include "ui/popups/OutOfSpacePU.h"

#include "platform/engine/tween/TweenManager.h"
#include "platform/engine/tween/TweenShortcuts.h"
#include "ui/popups/GameOverPopup.h"
#include "ui/popups/PopupManager.h"

namespace Brackle::Quillory::Main {

using namespace Brackle::Engine;
using namespace Brackle::Engine::TweenShortcuts;

void OutOfSpacePU::OnEnable() {
    if (isGetStartPos || !objText) return;
    isGetStartPos = true;
    yStartPos = objText->transform()->LocalPosition().y;
}

void OutOfSpacePU::ShowPopup() {
    if (parentCanvasGroup) parentCanvasGroup->blocksRaycasts = true;
    Host().SetupNewMatch(false);
    isNowActive = true;
    auto& tm = TweenManager::Shared();
    tm.Kill(TweenId());
    if (parentCanvasGroup)
        DOFade(tm, *parentCanvasGroup, 1.0f, startFadeDuration).SetDelay(startDelay).SetId(TweenId());
    auto afterRise = [this] {
        auto& m = TweenManager::Shared();
        if (parentCanvasGroup) DOFade(m, *parentCanvasGroup, 0.0f, fadeDuration).SetDelay(delayFade).SetId(TweenId());
        m.DelayedCall(delayTime, [this] { ClosePopup(); }).SetId(TweenId());
    };
    if (!objText) {
        tm.DelayedCall(startDelay + animDuration, afterRise).SetId(TweenId());
        return;
    }
    RectTransform& tr = *objText->transform();
    Vector3 p = tr.LocalPosition();
    p.y = yStartPos;
    tr.SetLocalPosition(p);
    DOLocalMoveY(tm, tr, yStartPos + yDeltaPos, animDuration)
        .SetEase(Ease::OutBack)
        .SetDelay(startDelay)
        .SetId(TweenId())
        .OnComplete(afterRise);
}

void OutOfSpacePU::ClosePopup() {
    // Closed once per game over: a second close (its own timer after a close from outside)
    // must not open the game-over popup of a game that has already moved on.
    if (!isNowActive) return;
    TweenManager::Shared().Kill(TweenId());
    PopupBase::ClosePopup();
    if (!PopupManager::IsAlive()) return;
    const int highScore = Host().HighScore();
    const int score = Host().Score();
    if (auto* go = PopupManager::Instance().ShowPopup<GameOverPopup>(PUType::GAME_OVER)) go->SetupUI(highScore == score, score);
}

}  // namespace Brackle::Quillory::Main
