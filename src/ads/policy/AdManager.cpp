#include "ads/policy/AdManager.h"

namespace Brackle::Quillory::Main {

void AdManager::ShowForceAd(int adToShow, const std::string& reason, std::function<void()> callback) {
    if (callback) callback();
}

void AdManager::ShowRewardedVideo(AdCallback onSuccessRewardedVideo, Brackle::Ads::AdSourceCalled adSourceCalled,
                                  AdCallback onCloseRewardVideo) {
    if (onRewardedUnavailable) onRewardedUnavailable();
}

}  // namespace Brackle::Quillory::Main
