/*
 * Builds the chain that records events and, where allowed, posts them. Each service is built on a
 * channel, each channel on a log file in the data directory, and a file's write callback wakes the
 * collector that reads those same files. The collector is optional: without it the files are still
 * written. Attribution and social events share one channel and so one file.
 */
#include "game/EventServices.h"

#include "platform/engine/FileOps.h"
#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"

namespace Brackle::Quillory::Main {

using namespace Brackle::Engine;

namespace {

// A null result means that nothing is posted, and callers must allow for it. The network switch is
// tested first, so with it off neither the address nor the setting is looked at.
std::unique_ptr<EventCollector> MakeCollector(const std::string& dataDir, std::string url, bool network) {
    if (!network) return nullptr;
    if (url.empty()) url = PlayerPrefs::GetString(COLLECTOR_URL_SETTING);
    if (url.empty()) return nullptr;
    // `rfind(prefix, 0)` can match only at position 0, so an address with the scheme further in is
    // refused. The match is case-sensitive: an upper-case scheme is refused too.
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
        Debug::LogError("the event collector address is not an http(s) address: events stay in the data directory");
        return nullptr;
    }
#ifdef __EMSCRIPTEN__
    Debug::LogError("the browser build posts no events: they stay in the data directory");
    return nullptr;
#else
    EventCollectorOptions o;
    o.url = std::move(url);
    // These paths must match the ones the constructor gives the two log files, or the collector
    // would look at files nobody writes.
    o.files = {JoinPath(dataDir, ANALYTICS_FILE_NAME), JoinPath(dataDir, ATTRIBUTION_FILE_NAME)};
    return std::make_unique<EventCollector>(std::move(o));
#endif
}

EventLogFileOptions FileOptions(const std::unique_ptr<EventCollector>& collector) {
    EventLogFileOptions o;
    if (collector) o.onWritten = collector->Waker();
    return o;
}

}  // namespace

AdjustAnalytics::Setup AttributionSetupFromSettings() {
    AdjustAnalytics::Setup s;
    s.appToken = PlayerPrefs::GetString(ATTRIBUTION_APP_TOKEN_SETTING);
    s.adjustConfigInfo.adReward = PlayerPrefs::GetString(ATTRIBUTION_AD_REWARD_SETTING);
    s.adjustConfigInfo.adForce = PlayerPrefs::GetString(ATTRIBUTION_AD_FORCE_SETTING);
    s.adjustConfigInfo.matchEnd2 = PlayerPrefs::GetString(ATTRIBUTION_MATCH_END_2_SETTING);
    s.adjustConfigInfo.matchEnd3 = PlayerPrefs::GetString(ATTRIBUTION_MATCH_END_3_SETTING);
    // Any non-zero number switches the flag on, so 2 counts the same as 1.
    s.adjustOAID = PlayerPrefs::GetInt(ATTRIBUTION_READ_OAID_SETTING) != 0;
    s.adjustSamsungReferrer = PlayerPrefs::GetInt(ATTRIBUTION_READ_SAMSUNG_REFERRER_SETTING) != 0;
    return s;
}

// Members are built in the order the class declares them, not the order listed here. The collector
// has to stay declared first, because both FileOptions calls read it, and each channel must follow
// its file.
EventServices::EventServices(const std::string& dataDir, std::string collectorUrl, bool network, SerialWorker& worker)
    : collector(MakeCollector(dataDir, std::move(collectorUrl), network)),
      analyticsFile(JoinPath(dataDir, ANALYTICS_FILE_NAME), worker, FileOptions(collector)),
      attributionFile(JoinPath(dataDir, ATTRIBUTION_FILE_NAME), worker, FileOptions(collector)),
      analyticsChannel(analyticsFile),
      attributionChannel(attributionFile),
      analytics(analyticsChannel),
      attribution(attributionChannel),
      social(attributionChannel) {}

// The files are flushed by their own destructors; the collector, which sends from them, goes last.
EventServices::~EventServices() = default;

// The first result is kept in a variable so that a failure there cannot skip the second file. Each
// file gets the full timeout: with 500 ms the whole call may take about a second.
bool EventServices::Flush(std::chrono::milliseconds timeout) {
    const bool a = analyticsFile.Flush(timeout);
    return attributionFile.Flush(timeout) && a;
}

}  // namespace Brackle::Quillory::Main
