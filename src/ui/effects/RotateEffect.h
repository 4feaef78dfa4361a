/*
 * Declares the pooled effect whose settings are authored on a template, while its amount, target
 * and tweens belong to a single flight and are set anew by each SetupAndPlay.
 */
#pragma once
// A rotation icon flying to the rotation counter when rotation items are gained.
#include <cstdint>
#include <vector>

#include "common/PoolElem.h"
#include "platform/engine/MathTypes.h"
#include "platform/engine/tween/Ease.h"
#include "platform/engine/tween/Tween.h"

namespace Brackle::Engine {
class GameObject;
}

namespace Brackle::Quillory::Main {

class RotateEffect : public PoolElem {
public:
    RotateEffect() = default;
    // Needed so that a copy starts with an empty tween list.
    RotateEffect(const RotateEffect& o);

    Brackle::Engine::Vector3 startingLocalPos{0, 200, 0};
    float scaleAnimDuration = 0.2f;
    float delayToPlayMoveAnim = 0.15f;
    float moveAnimDuration = 0.3f;
    // Seconds per delay unit: 3 units wait 0.6 seconds with this default.
    float delayPerUnit = 0.2f;
    float offsetMagnitude = 100;
    float delayDisableObj = 0.5f;
    Brackle::Engine::Ease firstMoveEase = Brackle::Engine::Ease::OutSine;
    Brackle::Engine::Ease xEase = Brackle::Engine::Ease::OutQuad;
    Brackle::Engine::Ease yEase = Brackle::Engine::Ease::InQuad;
    // Child with the picture, hidden on arrival before the root is; may be null.
    Brackle::Engine::GameObject* objChildrenEffect = nullptr;
    std::int32_t amountRotate = 0;
    // Target in the local space of the parent, as used by the local move tweens.
    Brackle::Engine::Vector3 localDesPos;
    Brackle::Engine::Vector3 firstMoveToPos;

    // `rotate` in degrees, clockwise from straight up.
    void SetupAndPlay(int inAmount, Brackle::Engine::Vector3 inLocalDesPos, int delayUnits, float rotate);
    void OnCloned(const Brackle::Engine::CloneMap& map) override;
    void OnDisable() override;

private:
    void KillTweens();
    std::vector<Brackle::Engine::Tween> tweens;
};

}  // namespace Brackle::Quillory::Main
