#pragma once
// The analytics calls remote configuration makes. The game's analytics manager implements them;
// until one is attached the calls go nowhere.
#include <string>

namespace Brackle::Engine {

class IAnalyticsSink {
public:
    virtual ~IAnalyticsSink() = default;
    // The remote configuration service has started.
    virtual void Initialization() {}
    // One received dynamic link. `link` is outside input: data only.
    virtual void LogDynamicLink(const std::string& link, const std::string& type, const std::string& value,
                                const std::string& campaign, const std::string& adGroup) {}
};

// Does nothing; the sink in force when none is set.
class NullAnalyticsSink final : public IAnalyticsSink {
public:
    static NullAnalyticsSink& Shared() {
        static NullAnalyticsSink sink;
        return sink;
    }
};

}  // namespace Brackle::Engine
