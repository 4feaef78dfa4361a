#pragma once
// A button that asks for a rewarded video and, when it has been watched, grants rotation items
// and opens the claim popup.
#include "ads/framework/AdTypes.h"
#include "platform/engine/Component.h"
#include "ui/popups/PopupHostHolder.h"

namespace Brackle::Quillory::Main {

class RotatedRewardVideo : public Brackle::Engine::Component, public PopupHostHolder {
public:
    int rotateRewarded = 1;
    Brackle::Ads::AdSourceCalled adSourceCalled = Brackle::Ads::AdSourceCalled::OutOfRotate;

    void Awake() override;
    void OnClickBuy();
    void OnSuccessRewardedVideo(const Brackle::Ads::AdInfo& adInfo);
};

}  // namespace Brackle::Quillory::Main
