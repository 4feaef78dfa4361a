#pragma once
// The outside analytics service as the game reports to it: named events whose parameters are
// texts in a fixed order.
#include <string>
#include <utility>
#include <vector>

namespace Brackle::Engine {

// Parameter name and text value, in the order they are sent.
using EventParams = std::vector<std::pair<std::string, std::string>>;

class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    // An identifier of this install, never one of the hardware or of an account.
    virtual void SetUserId(const std::string& userId) = 0;
    // May throw; what a failed send means is the caller's business.
    virtual void LogEvent(const std::string& name, const EventParams& params) = 0;
};

}  // namespace Brackle::Engine
