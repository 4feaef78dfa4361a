#include "ads/framework/AdInitiator.h"

#include <stdexcept>

#include "ads/framework/AdControllers.h"
#include "ads/framework/AdLog.h"
#include "ads/framework/AdRequestController.h"

namespace Brackle::Ads {

void AdInitiator::SetAdRequestController(AdRequestController* requests) { _adRequestController = requests; }

void AdInitiator::SetAdControllers(std::vector<AdControllerBase*> controllers) {
    _adControllers.clear();
    for (AdControllerBase* c : controllers) _adControllers.emplace_back(c);
}

void AdInitiator::Start() {
    if (_isAutoInit) BeginInitSDK();
}

Brackle::Engine::Task AdInitiator::InitSDK() {
    // One start per run, whether it comes at launch or later from the tutorial.
    if (_isInitStarted) co_return;
    _isInitStarted = true;
    if (!_adFactory) throw std::logic_error("the ad initiator has no factory");
    bool started = false;
    co_await _adFactory->InitSDK(started);
    // An SDK that never came up gets no requests: the run goes on without ads.
    if (!started) {
        AdLog::WriteFailure("the SDK did not start; no ads in this run");
        co_return;
    }
    if (_adChecker) _adChecker->InitChecker();
    AdRequestController* requests = _adRequestController.Get();
    if (!requests) throw std::logic_error("the ad initiator has no request queue");
    for (const auto& controller : _adControllers)
        if (AdControllerBase* c = controller.Get()) requests->RequestAd(c);
    _isInitCompleted = true;
}

}  // namespace Brackle::Ads
