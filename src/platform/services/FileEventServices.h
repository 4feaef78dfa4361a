#pragma once
// The analytics, attribution and social services of this machine: each event becomes one JSON
// line {"service","name","params":[[name,value],...],"timestamp","id","time"} in a file of the
// data directory (analytics.jsonl, attribution.jsonl). "id" names the event alone (128 random
// bits), so a collector can drop a copy posted twice; "time" is the client's time in Unix
// milliseconds. The files are the outbox a collector client sends from. Nothing here reads a
// device identifier; the attribution app token is used by no line.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/services/EventLogFile.h"
#include "platform/services/IAnalyticsService.h"
#include "platform/services/IAttributionService.h"
#include "platform/services/ISocialService.h"

namespace Brackle::Engine {

inline constexpr const char* ANALYTICS_FILE_NAME = "analytics.jsonl";
inline constexpr const char* ATTRIBUTION_FILE_NAME = "attribution.jsonl";

// One line's text. Outside text that is not valid UTF-8 is written with replacement characters.
// `user`, when not empty, is added as member "user"; `id` and `timeMillis` follow.
std::string EventLine(std::string_view service, std::string_view name, const EventParams& params,
                      std::int64_t timestamp, std::string_view user, std::string_view id, std::int64_t timeMillis);

// 32 lowercase hexadecimal digits from 128 random bits; never the game's seeded draws, so two
// simulator runs with one seed still name their events apart.
std::string NewEventId();

// The file where one service's events go. Not owned.
class EventChannel {
public:
    explicit EventChannel(EventLogFile& file) : file(file) {}
    void Record(std::string_view service, std::string_view name, const EventParams& params,
                std::string_view user = {});
    // Sees every line recorded, on the main loop (the simulator's event report).
    std::function<void(const std::string& line)> onRecord;

private:
    EventLogFile& file;
};

class FileAnalyticsService final : public IAnalyticsService {
public:
    explicit FileAnalyticsService(EventChannel& channel) : channel(channel) {}
    void SetAnalyticsCollectionEnabled(bool enabled) override { collecting = enabled; }
    void SetUserId(const std::string& id) override { userId = id; }
    void LogEvent(const std::string& name, const EventParams& params) override;

private:
    EventChannel& channel;
    bool collecting = true;
    std::string userId;
};

class FileAttributionService final : public IAttributionService {
public:
    explicit FileAttributionService(EventChannel& channel) : channel(channel) {}
    void SetReadOaid(bool read) override { readOaid = read; }
    void SetReadSamsungReferrer(bool read) override { readSamsungReferrer = read; }
    void Start(const AttributionConfig& config) override;
    void TrackEvent(std::string_view name, const std::string& token) override;
    void TrackAdRevenue(const AdRevenueRecord& record) override;
    bool Started() const { return started; }

private:
    EventChannel& channel;
    bool readOaid = false, readSamsungReferrer = false, started = false;
};

// Starts at once; its activation report goes to the attribution file.
class FileSocialService final : public ISocialService {
public:
    explicit FileSocialService(EventChannel& channel) : channel(channel) {}
    bool IsInitialized() const override { return initialized; }
    void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity) override;
    void ActivateApp() override;

private:
    EventChannel& channel;
    bool initialized = false;
};

}  // namespace Brackle::Engine
