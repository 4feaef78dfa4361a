#pragma once
// Unity's UI Button: onClick on a click while interactable (its own flag and every CanvasGroup
// above). The colour transition tints the target graphic (the Image on the same object unless
// set) by state.
#include "platform/engine/Event.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Graphic.h"

namespace Brackle::Engine {

class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler {
public:
    Button() = default;
    // Listeners are not copied: a copy gets its own wiring.
    Button(const Button& o)
        : Component(o), interactable(o.interactable), transition(o.transition), normalColor(o.normalColor),
          pressedColor(o.pressedColor), disabledColor(o.disabledColor), targetGraphic(o.targetGraphic) {}

    bool interactable = true;
    bool transition = true;  // colour tint on or off
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    ObjectRef<Graphic> targetGraphic;
    Event<> onClick;

    bool IsInteractable() const;
    bool IsPressed() const { return pressed; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnCloned(const CloneMap& map) override { targetGraphic = map.Remap(targetGraphic); }
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

private:
    void ApplyTint();
    bool pressed = false, inside = false;
};

}  // namespace Brackle::Engine
