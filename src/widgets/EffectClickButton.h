#pragma once
// Press feedback for the Button on the same object: the button shrinks to 0.95 while pressed
// and plays a click sound on release, unless the finger left the button before letting go.
#include "platform/engine/Button.h"
#include "platform/engine/Component.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Object.h"
#include "platform/engine/tween/Tween.h"
#include "sound/SoundInfoType.h"

namespace Brackle::Quillory::Main {

class EffectClickButton : public Brackle::Engine::Component,
                          public Brackle::Engine::IPointerDownHandler,
                          public Brackle::Engine::IPointerUpHandler,
                          public Brackle::Engine::IPointerExitHandler,
                          public Brackle::Engine::IPointerClickHandler {
public:
    static constexpr float PRESSED_SCALE = 0.95f;
    static constexpr float SCALE_DURATION = 0.1f;

    EffectClickButton() = default;
    EffectClickButton(const EffectClickButton& o)
        : Component(o), audioType(o.audioType), isPlayAnim(o.isPlayAnim) {}

    SoundInfoType audioType = SoundInfoType::NORMAL_CLICK;
    bool isPlayAnim = true;

    void OnPointerDown(Brackle::Engine::PointerEventData& e) override;
    void OnPointerUp(Brackle::Engine::PointerEventData& e) override;
    void OnPointerExit(Brackle::Engine::PointerEventData& e) override;
    void OnPointerClick(Brackle::Engine::PointerEventData& e) override;
    void OnDestroy() override;

    bool IsPlaySoundFX() const { return isPlaySoundFX; }

private:
    Brackle::Engine::Button* ActiveButton() const;
    void ScaleTo(float scale);

    bool isPlaySoundFX = false;
    Brackle::Engine::Tween scaleTween;
};

}  // namespace Brackle::Quillory::Main
