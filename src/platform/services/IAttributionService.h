#pragma once
// The outside attribution service: started once with the app's token, then told of a few
// conversion events (by their tokens) and of every ad revenue.
#include <string>
#include <string_view>

namespace Brackle::Engine {

enum class AttributionEnvironment { Sandbox, Production };
enum class AttributionLogLevel { Verbose, Debug, Info, Warn, Error, Suppress };

const char* AttributionEnvironmentName(AttributionEnvironment environment);
const char* AttributionLogLevelName(AttributionLogLevel level);

struct AttributionConfig {
    std::string appToken;  // a credential: never logged, never written to a file
    AttributionEnvironment environment = AttributionEnvironment::Production;
    AttributionLogLevel logLevel = AttributionLogLevel::Info;
    bool sendInBackground = false;
    bool eventBuffering = false;
    bool launchDeferredDeeplink = true;
};

struct AdRevenueRecord {
    std::string source;  // the service's name for the mediation SDK
    double amount = 0;
    std::string currency;
    std::string network;
    std::string adUnit;
    std::string placement;
};

class IAttributionService {
public:
    virtual ~IAttributionService() = default;
    // Whether the optional device-identifier readers may run; set before Start.
    virtual void SetReadOaid(bool read) = 0;
    virtual void SetReadSamsungReferrer(bool read) = 0;
    virtual void Start(const AttributionConfig& config) = 0;
    // `name` says which of the game's events this is; `token` is the service's id for it.
    virtual void TrackEvent(std::string_view name, const std::string& token) = 0;
    virtual void TrackAdRevenue(const AdRevenueRecord& record) = 0;
};

}  // namespace Brackle::Engine
