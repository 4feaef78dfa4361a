#pragma once
// Dynamic links handed in by the desktop shell (a command-line argument, the simulator).
// Deliver may be called from any thread; the event is raised on the main loop.
#include <memory>

#include "platform/services/IDynamicLinkService.h"

namespace Brackle::Engine {

class LocalDynamicLinkService final : public IDynamicLinkService {
public:
    LocalDynamicLinkService() : alive(std::make_shared<int>(0)) {}
    Event<const ReceivedDynamicLink&>& DynamicLinkReceived() override { return received; }
    void Deliver(std::string url);

private:
    Event<const ReceivedDynamicLink&> received;
    std::shared_ptr<int> alive;
};

}  // namespace Brackle::Engine
