#pragma once
// The analytics, attribution and social services this machine runs, and the settings that
// configure them: the files in the data directory, the collector address when one is named,
// and the attribution tokens. Tokens and the address are read from the settings (the address
// also from the command line) and never logged.
#include <chrono>
#include <memory>
#include <string>

#include "platform/engine/Threads.h"
#include "platform/services/EventCollector.h"
#include "platform/services/FileEventServices.h"
#include "services/AnalyticManager.h"

namespace Brackle::Quillory::Main {

// Setting names: the one home of each.
inline constexpr const char* COLLECTOR_URL_SETTING = "AnalyticsCollectorUrl";
inline constexpr const char* ATTRIBUTION_APP_TOKEN_SETTING = "AttributionAppToken";
inline constexpr const char* ATTRIBUTION_AD_REWARD_SETTING = "AttributionTokenAdReward";
inline constexpr const char* ATTRIBUTION_AD_FORCE_SETTING = "AttributionTokenAdForce";
inline constexpr const char* ATTRIBUTION_MATCH_END_2_SETTING = "AttributionTokenMatchEnd2";
inline constexpr const char* ATTRIBUTION_MATCH_END_3_SETTING = "AttributionTokenMatchEnd3";
inline constexpr const char* ATTRIBUTION_READ_OAID_SETTING = "AttributionReadOaid";
inline constexpr const char* ATTRIBUTION_READ_SAMSUNG_REFERRER_SETTING = "AttributionReadSamsungReferrer";

// The attribution set-up from the settings (the service is left for the caller to set).
AdjustAnalytics::Setup AttributionSetupFromSettings();

class EventServices {
public:
    // `collectorUrl` empty: the settings' address, if any; an address that is not http(s)
    // is refused with a log line; without `network` nothing is posted. Lines are written on
    // `worker`.
    EventServices(const std::string& dataDir, std::string collectorUrl, bool network,
                  Brackle::Engine::SerialWorker& worker);
    ~EventServices();

    Brackle::Engine::IAnalyticsService& Analytics() { return analytics; }
    Brackle::Engine::IAttributionService& Attribution() { return attribution; }
    Brackle::Engine::ISocialService& Social() { return social; }
    Brackle::Engine::EventChannel& AnalyticsChannel() { return analyticsChannel; }
    Brackle::Engine::EventChannel& AttributionChannel() { return attributionChannel; }
    Brackle::Engine::EventCollector* Collector() { return collector.get(); }
    // Until both files hold every line recorded so far.
    bool Flush(std::chrono::milliseconds timeout);

private:
    std::unique_ptr<Brackle::Engine::EventCollector> collector;
    Brackle::Engine::EventLogFile analyticsFile, attributionFile;
    Brackle::Engine::EventChannel analyticsChannel, attributionChannel;
    Brackle::Engine::FileAnalyticsService analytics;
    Brackle::Engine::FileAttributionService attribution;
    Brackle::Engine::FileSocialService social;
};

}  // namespace Brackle::Quillory::Main
