/*
 * Turns pointer events into a tint and a click. The handlers record pressed and inside, and
 * ApplyTint derives the colour from them and from IsInteractable.
 */
#include "platform/engine/Button.h"

#include "platform/engine/CanvasGroup.h"
#include "platform/engine/GameObject.h"

namespace Brackle::Engine {

bool Button::IsInteractable() const {
    return interactable && enabled() && EffectiveGroupState(gameObject()).interactable;
}

void Button::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

// Repeated each frame because a CanvasGroup above can change without notifying the button.
void Button::Update() { ApplyTint(); }

void Button::OnDisable() {
    // Forgets the press, so a button disabled while held does not come back looking pressed.
    pressed = inside = false;
    ApplyTint();
}

void Button::ApplyTint() {
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    if (!transition) {
        g->transitionTint = {1, 1, 1, 1};
        return;
    }
    // Disabled wins over pressed, and dragging off a held button shows the normal colour until the
    // pointer returns.
    if (!IsInteractable()) g->transitionTint = disabledColor;
    else if (pressed && inside) g->transitionTint = pressedColor;
    else g->transitionTint = normalColor;
}

void Button::OnPointerDown(PointerEventData&) {
    pressed = true;
    inside = true;
    ApplyTint();
}

void Button::OnPointerUp(PointerEventData&) {
    pressed = false;
    ApplyTint();
}

void Button::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerEnter(PointerEventData&) {
    inside = true;
    ApplyTint();
}

void Button::OnPointerExit(PointerEventData&) {
    inside = false;
    ApplyTint();
}

}  // namespace Brackle::Engine
