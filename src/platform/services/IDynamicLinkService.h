#pragma once
// The dynamic-link service: raises an event, on the main loop, for every link the app
// receives. A link is outside input; listeners treat its text as data only.
#include <string>

#include "platform/engine/Event.h"

namespace Brackle::Engine {

struct ReceivedDynamicLink {
    std::string url;  // the full text as received
};

class IDynamicLinkService {
public:
    virtual ~IDynamicLinkService() = default;
    virtual Event<const ReceivedDynamicLink&>& DynamicLinkReceived() = 0;
};

}  // namespace Brackle::Engine
