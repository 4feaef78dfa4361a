#pragma once
// A popup that scales its panel in (out-back) and fades its root in; closing fades out and
// shrinks the panel (in-back), the close callbacks firing when the shrink ends.
#include "ui/popups/PopupBase.h"

namespace Brackle::Quillory::Main {

class AnimPopupBase : public PopupBase {
public:
    static constexpr float DEFAULT_DURATION_ANIM = 0.3f;
    static constexpr float CLOSED_SCALE = 0.1f;

    float durationAnim = DEFAULT_DURATION_ANIM;
    // One-shot: run when the opening animation has finished, then forgotten.
    Brackle::Engine::ActionList onShowPopup;

    AnimPopupBase() = default;
    AnimPopupBase(const AnimPopupBase& o) : PopupBase(o), durationAnim(o.durationAnim) {}

    void ShowPopup() override;
    void ClosePopup() override;

protected:
    // The root fade of the standard opening: opacity 0 → 1, catching input; interactable and
    // onShowPopup at its end.
    void FadeInRoot();
    // The root fade of the standard closing: not interactable, opacity → 0, then no input.
    void FadeOutRoot();
    void FireOnShow();
    // A close before the opening has finished: the opening's steps are for that opening only
    // and must not pile up onto the next one.
    void DropPendingOpening() { onShowPopup.Clear(); }
};

}  // namespace Brackle::Quillory::Main
