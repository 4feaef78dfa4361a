// Rotations for a rewarded video: granted when the video succeeds, then the claim popup.
#include "ui/popups/RotatedRewardVideo.h"

#include "platform/engine/Button.h"
#include "ui/popups/PClaimRotate.h"
#include "ui/popups/PopupManager.h"

namespace Brackle::Quillory::Main {

using namespace Brackle::Engine;

void RotatedRewardVideo::Awake() {
    if (auto* b = GetComponent<Button>()) b->onClick.Subscribe([this] { OnClickBuy(); });
}

void RotatedRewardVideo::OnClickBuy() {
    ObjectRef<RotatedRewardVideo> self(this);
    const int amount = rotateRewarded;
    Host().ShowRewardedVideo(
        [self, amount, host = SharedHost()](const Brackle::Ads::AdInfo& info) {
            if (RotatedRewardVideo* r = self.Get()) {
                r->OnSuccessRewardedVideo(info);
                return;
            }
            // The button went away while the video played: the reward is still owed.
            host->RotateChangeAmount(amount, true);
        },
        adSourceCalled);
}

void RotatedRewardVideo::OnSuccessRewardedVideo(const Brackle::Ads::AdInfo&) {
    if (PopupManager::IsAlive())
        if (auto* claim = PopupManager::Instance().ShowPopup<PClaimRotate>(PUType::CLAIM_ROTATE)) {
            claim->InitView(rotateRewarded);
            claim->PlayEffect();
        }
    Host().RotateChangeAmount(rotateRewarded, true);
}

}  // namespace Brackle::Quillory::Main
