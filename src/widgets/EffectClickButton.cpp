/*
 * Turns pointer events on a button into a scale tween and a click sound. A press on an enabled,
 * interactable button arms isPlaySoundFX, leaving the button disarms it, and the click handler
 * clears it when it plays, so one press gives at most one sound. Press, release and exit share
 * scaleTween, which is also killed on destroy.
 */
#include "widgets/EffectClickButton.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/tween/TweenManager.h"
#include "sound/SoundManager.h"

namespace Brackle::Quillory::Main {

using Brackle::Engine::Button;
using Brackle::Engine::PointerEventData;
using Brackle::Engine::Vector3;

Button* EffectClickButton::ActiveButton() const {
    Button* button = GetComponent<Button>();
    if (!button || !button->enabled() || !button->IsInteractable()) return nullptr;
    return button;
}

void EffectClickButton::ScaleTo(float scale) {
    // One scale tween at a time, so a quick release is not overridden by the press tween.
    scaleTween.Kill();
    Brackle::Engine::RectTransform* t = transform();
    // The callbacks run on later frames, so they test this reference before each use instead of
    // relying on a raw this pointer.
    Brackle::Engine::ObjectRef<EffectClickButton> self = this;
    scaleTween = Brackle::Engine::TweenManager::Shared().To(
        [self]() -> Vector3 { return self ? self->transform()->localScale : Vector3{1, 1, 1}; },
        [self](Vector3 v) {
            if (self) self->transform()->localScale = v;
        },
        Vector3{scale, scale, scale}, SCALE_DURATION);
    scaleTween.SetTarget(t);
}

void EffectClickButton::OnPointerDown(PointerEventData&) {
    if (!ActiveButton()) return;
    if (isPlayAnim) ScaleTo(PRESSED_SCALE);
    isPlaySoundFX = true;
}

void EffectClickButton::OnPointerUp(PointerEventData&) {
    if (!ActiveButton()) return;
    if (isPlayAnim) ScaleTo(1.0f);
}

void EffectClickButton::OnPointerExit(PointerEventData&) {
    if (!ActiveButton()) return;
    if (isPlayAnim) ScaleTo(1.0f);
    isPlaySoundFX = false;
}

// Asks only for the flag armed by an accepted press, not for ActiveButton again, so a click with
// no such press stays silent.
void EffectClickButton::OnPointerClick(PointerEventData&) {
    if (!isPlaySoundFX) return;
    // No sound manager (tools, teardown): nothing plays and the press stays armed.
    if (!SoundManager::IsAlive()) return;
    isPlaySoundFX = false;
    PlaySound(audioType);
}

void EffectClickButton::OnDestroy() { scaleTween.Kill(); }

}  // namespace Brackle::Quillory::Main
