#pragma once
// The rotation claim popup: a card grows in, the quantity appears, then a pulsing hint waits
// for a tap. Shown and hidden at once (no animation of its own root).
#include "platform/engine/MathTypes.h"
#include "platform/engine/Text.h"
#include "ui/popups/PopupBase.h"

namespace Brackle::Quillory::Main {

class PClaimRotate : public PopupBase {
public:
    static constexpr const char* QUANTITY_FORMAT = "x {0}";

    float imgCardStartScale = 0.4f;
    float maxUICardScale = 1.4f;
    float timeToMaxUIScale = 0.45f;
    float timeToNormalScale = 0.45f;
    float timeToNormalTxtQuantity = 0.1f;
    float txtQuantityStartScale = 1.5f;
    Brackle::Engine::Vector3 punchScale{0.15f, 0.15f, 0};
    float durationPunch = 0.5f;
    float vibrato = 6;
    float elasticiity = 0.5f;
    float timeWaitNextPunch = 0.5f;
    Brackle::Engine::ObjectRef<Brackle::Engine::Text> txtQuantity;
    Brackle::Engine::ObjectRef<Brackle::Engine::GameObject> goTapToContinue;
    Brackle::Engine::ObjectRef<Brackle::Engine::GameObject> transformImgUI;
    Brackle::Engine::ObjectRef<Brackle::Engine::GameObject> goFxBuyRotate;
    bool canSkip = false;

    void SetData(int amountRotate);
    void InitView(int amountRotate);
    void PlayEffect();
    void OnClickSkip();
    void ClosePopup() override;

private:
    void StartHintPulse();
    void StopHintPulse();
    int pulseCoroutine = 0;
};

}  // namespace Brackle::Quillory::Main
