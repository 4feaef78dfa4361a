/*
 * Passes each link through the main loop queue and raises the event there, unless the service is
 * gone by then.
 */
#include "platform/services/LocalDynamicLinkService.h"

#include "platform/engine/Threads.h"

namespace Brackle::Engine {

void LocalDynamicLinkService::Deliver(std::string url) {
    std::weak_ptr<int> weak = alive;
    MainLoopQueue::Shared().Post([this, weak, url = std::move(url)] {
        if (!weak.lock()) return;
        received.Invoke(ReceivedDynamicLink{url});
    });
}

}  // namespace Brackle::Engine
