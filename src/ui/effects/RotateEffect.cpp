/*
 * Flies a rotation icon to the counter in timed steps: wait for its turn, pop up while moving a
 * little way out, pause, then travel to the target. SetupAndPlay resets the object and schedules
 * the chain, whose callbacks add further tweens to the same list. Arrival is reported to
 * EffectManager before the object deactivates itself, and OnDisable cancels anything still
 * pending.
 */
#include "ui/effects/RotateEffect.h"

#include "common/Helper.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/tween/TweenShortcuts.h"
#include "ui/effects/EffectManager.h"

namespace Brackle::Quillory::Main {

using namespace Brackle::Engine;
namespace TS = Brackle::Engine::TweenShortcuts;

// The tween list is not copied, because those tweens drive the original.
RotateEffect::RotateEffect(const RotateEffect& o)
    : PoolElem(o),
      startingLocalPos(o.startingLocalPos),
      scaleAnimDuration(o.scaleAnimDuration),
      delayToPlayMoveAnim(o.delayToPlayMoveAnim),
      moveAnimDuration(o.moveAnimDuration),
      delayPerUnit(o.delayPerUnit),
      offsetMagnitude(o.offsetMagnitude),
      delayDisableObj(o.delayDisableObj),
      firstMoveEase(o.firstMoveEase),
      xEase(o.xEase),
      yEase(o.yEase),
      objChildrenEffect(o.objChildrenEffect),
      amountRotate(o.amountRotate),
      localDesPos(o.localDesPos),
      firstMoveToPos(o.firstMoveToPos) {}

void RotateEffect::OnCloned(const CloneMap& map) { objChildrenEffect = map.Remap(objChildrenEffect); }

void RotateEffect::KillTweens() {
    for (auto& t : tweens) t.Kill();
    tweens.clear();
}

void RotateEffect::SetupAndPlay(int inAmount, Vector3 inLocalDesPos, int delayUnits, float rotate) {
    // A reused object may still have tweens from an earlier flight that would fight over its
    // position.
    KillTweens();
    if (objChildrenEffect) objChildrenEffect->SetActive(true);
    amountRotate = inAmount;
    localDesPos = inLocalDesPos;
    RectTransform& self = *transform();
    self.SetLocalPosition(startingLocalPos);
    self.localEulerAngles = Vector3{0, 0, 0};
    // Invisible until its turn comes.
    self.localScale = Vector3{0, 0, 0};
    const Vector2 v = Helper::RotateVector2DUI(Vector2{0, 1}, rotate);
    // With the default start (0, 200) and magnitude 100, a `rotate` of 0 gives (0, 300).
    firstMoveToPos = Vector3{startingLocalPos.x + offsetMagnitude * v.x, startingLocalPos.y + offsetMagnitude * v.y,
                             startingLocalPos.z};

    TweenManager& m = TweenManager::Shared();
    tweens.push_back(m.DelayedCall(
        delayPerUnit * static_cast<float>(delayUnits),
        [this] {
            TweenManager& tm = TweenManager::Shared();
            RectTransform& t = *transform();
            tweens.push_back(TS::DOScale(tm, t, 1.0f, scaleAnimDuration).SetEase(Ease::OutBack));
            tweens.push_back(TS::DOLocalMove(tm, t, firstMoveToPos, scaleAnimDuration).SetEase(firstMoveEase));
            // By default 0.2 + 0.15 = 0.35 seconds, so the long move begins only after the first
            // one has ended.
            const float moveStart = scaleAnimDuration + delayToPlayMoveAnim;
            // x and y are separate tweens so that their different eases bend the path.
            tweens.push_back(TS::DOLocalMoveX(tm, t, localDesPos.x, moveAnimDuration).SetDelay(moveStart).SetEase(xEase));
            tweens.push_back(TS::DOLocalMoveY(tm, t, localDesPos.y, moveAnimDuration)
                                 .SetDelay(moveStart)
                                 .SetEase(yEase)
                                 .OnComplete([this] {
                                     // Both axes share delay and duration, so the y tween alone
                                     // can report the arrival, once.
                                     EffectManager::NotifyRotateArrived(amountRotate);
                                     if (objChildrenEffect) objChildrenEffect->SetActive(false);
                                     // Only the icon is hidden now; deactivating the root runs
                                     // OnDisable, which kills the remaining tweens.
                                     tweens.push_back(TweenManager::Shared().DelayedCall(
                                         delayDisableObj, [this] { gameObject()->SetActive(false); }, true));
                                 }));
        },
        true));
}

void RotateEffect::OnDisable() {
    KillTweens();
    PoolElem::OnDisable();
}

}  // namespace Brackle::Quillory::Main
