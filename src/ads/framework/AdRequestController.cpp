/*
 * Keeps loads in arrival order and lets at most one through per Update, once memory, initiator,
 * network and spacing all allow it. Controllers enter through RequestAd and are called back
 * through Request in a later step.
 */
#include "ads/framework/AdRequestController.h"

#include "ads/framework/AdControllers.h"
#include "ads/framework/AdDevice.h"
#include "ads/framework/AdInitiator.h"
#include "platform/engine/Time.h"

namespace Brackle::Ads {

using Brackle::Engine::Time;

void AdRequestController::SetAdInitiator(AdInitiator* initiator) { _adInitiator = initiator; }

AdInitiator* AdRequestController::Initiator() const { return _adInitiator.Get(); }

void AdRequestController::RequestAd(AdControllerBase* adControllerBase) {
    if (!adControllerBase || AdMemoryChecker::IsDeviceWeak()) return;
    _queueToLoadAds.emplace_back(adControllerBase);
}

bool AdRequestController::CheckNetwork() {
    // Only a failed look starts the wait: unreachable at 10.0 s means no new look before 12.5 s,
    // while a reachable network is asked again on each call.
    if (Time::time < _lastTimeCheckNetwork + _timeToWaitForNextCheckNetwork) return false;
    if (AdDevice::Get().IsNetworkReachable()) return true;
    _lastTimeCheckNetwork = Time::time;
    return false;
}

void AdRequestController::Update() {
    if (AdMemoryChecker::IsDeviceWeak()) return;
    const AdInitiator* initiator = _adInitiator.Get();
    if (!initiator || !initiator->IsInitCompleted()) return;
    if (_queueToLoadAds.empty() || !CheckNetwork()) return;
    if (Time::time < _lastTimeRequestAd + _timeToWaitForNextRequest) return;
    // Taken off first, so a controller whose request throws is not retried every frame.
    const Brackle::Engine::ObjectRef<AdControllerBase> next = _queueToLoadAds.front();
    _queueToLoadAds.pop_front();
    // Stamped before the reference is resolved, so an entry whose controller is gone still uses up
    // its 2.5 s slot.
    _lastTimeRequestAd = Time::time;
    if (AdControllerBase* controller = next.Get()) controller->Request();
}

}  // namespace Brackle::Ads
