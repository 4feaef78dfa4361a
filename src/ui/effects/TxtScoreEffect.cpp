/*
 * Plays the "+N" score text in two phases: it shrinks from startingScale to 1 while fading in,
 * then after a hold moves by yDeltaPos while fading out. SetupAndPlay starts all the tweens at
 * once, the later ones by delay, and a last delayed call deactivates the object.
 */
#include "ui/effects/TxtScoreEffect.h"

#include <string>

#include "platform/engine/CanvasGroup.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Text.h"
#include "platform/engine/tween/TweenShortcuts.h"

namespace Brackle::Quillory::Main {

using namespace Brackle::Engine;
namespace TS = Brackle::Engine::TweenShortcuts;

// The tween list is left out, so a copy starts with no handles to the source's running animations.
TxtScoreEffect::TxtScoreEffect(const TxtScoreEffect& o)
    : PoolElem(o),
      txtScoreInfo(o.txtScoreInfo),
      canvasGroup(o.canvasGroup),
      durationFirst(o.durationFirst),
      startingScale(o.startingScale),
      scaleEase(o.scaleEase),
      yDeltaPos(o.yDeltaPos),
      moveEase(o.moveEase),
      delay(o.delay),
      durationSecond(o.durationSecond),
      colorIsNotStreak(o.colorIsNotStreak),
      colorIsStreak(o.colorIsStreak),
      score(o.score) {}

void TxtScoreEffect::OnCloned(const CloneMap& map) {
    // The copy constructor took the source's pointers; remapping points them at the clone's own
    // children.
    txtScoreInfo = map.Remap(txtScoreInfo);
    canvasGroup = map.Remap(canvasGroup);
}

void TxtScoreEffect::KillTweens() {
    for (auto& t : tweens) t.Kill();
    tweens.clear();
}

void TxtScoreEffect::SetupAndPlay(int inScore, bool isStreak) {
    KillTweens();
    score = inScore;
    RectTransform& self = *transform();
    self.localScale = Vector3{startingScale, startingScale, startingScale};
    if (txtScoreInfo) {
        std::string label = "+";  // appended: "+" + to_string trips GCC 12's -Wrestrict at -O3
        label += std::to_string(score);
        txtScoreInfo->SetText(std::move(label));
        txtScoreInfo->color = isStreak ? colorIsStreak : colorIsNotStreak;
    }
    TweenManager& m = TweenManager::Shared();
    tweens.push_back(TS::DOScale(m, self, 1.0f, durationFirst).SetEase(scaleEase));
    // The move is relative to the position at this moment, so place the text before calling
    // SetupAndPlay.
    const float startY = self.LocalPosition().y;
    // With the defaults the second phase starts at 1 + 0.6 = 1.6 and the object is hidden at 1.6 +
    // 0.8 = 2.4.
    const float secondStart = delay + durationFirst;
    tweens.push_back(TS::DOLocalMoveY(m, self, startY + yDeltaPos, durationSecond).SetDelay(secondStart).SetEase(moveEase));
    if (canvasGroup) {
        canvasGroup->alpha = 0;
        tweens.push_back(TS::DOFade(m, *canvasGroup, 1.0f, durationFirst));
        tweens.push_back(TS::DOFade(m, *canvasGroup, 0.0f, durationSecond).SetDelay(secondStart));
    }
    tweens.push_back(m.DelayedCall(secondStart + durationSecond, [this] { gameObject()->SetActive(false); }));
}

void TxtScoreEffect::OnDisable() {
    KillTweens();
    PoolElem::OnDisable();
}

}  // namespace Brackle::Quillory::Main
