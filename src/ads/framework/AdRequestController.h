#pragma once
// The request queue: the controllers' loads go out one at a time, at least 2.5 s of game time
// apart, only once the initiator has finished, and not while the network is unreachable or
// the device is short of memory.
#include <deque>
#include <limits>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace Brackle::Ads {

class AdControllerBase;
class AdInitiator;

class AdRequestController : public Brackle::Engine::Component {
public:
    void SetAdInitiator(AdInitiator* initiator);
    AdInitiator* Initiator() const;

    // Queues a load; dropped while the device is weak. The same controller may be queued twice.
    void RequestAd(AdControllerBase* adControllerBase);
    std::size_t QueuedCount() const { return _queueToLoadAds.size(); }

    void Update() override;

private:
    // False while the network is unreachable; an unreachable network is looked at again only
    // every _timeToWaitForNextCheckNetwork seconds.
    bool CheckNetwork();

    Brackle::Engine::ObjectRef<AdInitiator> _adInitiator;
    float _timeToWaitForNextRequest = 2.5f;
    float _timeToWaitForNextCheckNetwork = 2.5f;
    float _lastTimeRequestAd = std::numeric_limits<float>::lowest();
    float _lastTimeCheckNetwork = std::numeric_limits<float>::lowest();
    std::deque<Brackle::Engine::ObjectRef<AdControllerBase>> _queueToLoadAds;
};

}  // namespace Brackle::Ads
