#pragma once
// The bubble next to a rotate button when no rotation is left: offers rotations for a
// rewarded video (its RotatedRewardVideo button).
#include "platform/engine/MathTypes.h"
#include "ui/popups/AnimPopupBase.h"
#include "session/Side.h"

namespace Brackle::Quillory::Main {

class OutOfRotatePU : public AnimPopupBase {
public:
    static constexpr const char* ANALYTICS_EVENT = "OutOfRotateClick";

    Brackle::Engine::ObjectRef<Brackle::Engine::GameObject> imgArrow;
    float xSideLeftPivot = 0.3f;
    float xSideRightPivot = 0.8f;

    // Places the bubble (its content panel) at a world position next to the button.
    void Setup(Brackle::Engine::Vector3 position, Side side);
    void ShowPopup() override;
};

}  // namespace Brackle::Quillory::Main
