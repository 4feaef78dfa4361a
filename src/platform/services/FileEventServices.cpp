/*
 * Turns analytics, attribution and social calls into single JSON lines and appends them to an
 * event file. The three services differ only in what they gate: analytics records while collection
 * is on, attribution events and ad revenue need Start first. What passes goes through
 * EventChannel::Record, which stamps the event with one clock reading and a fresh id, shows the
 * finished line to the observer and hands it to the log file.
 */
#include "platform/services/FileEventServices.h"

#include <charconv>
#include <mutex>
#include <random>

#include <nlohmann/json.hpp>

#include "platform/engine/Clock.h"
#include "platform/engine/Log.h"
#include "platform/engine/NumberText.h"

namespace Brackle::Engine {

namespace {

const char* BoolText(bool b) { return b ? "True" : "False"; }

}  // namespace

const char* AttributionEnvironmentName(AttributionEnvironment environment) {
    return environment == AttributionEnvironment::Sandbox ? "sandbox" : "production";
}

// Info leaves the switch by break and shares the last return, so a value outside the enumerators
// also reads "Info".
const char* AttributionLogLevelName(AttributionLogLevel level) {
    switch (level) {
        case AttributionLogLevel::Verbose: return "Verbose";
        case AttributionLogLevel::Debug: return "Debug";
        case AttributionLogLevel::Warn: return "Warn";
        case AttributionLogLevel::Error: return "Error";
        case AttributionLogLevel::Suppress: return "Suppress";
        case AttributionLogLevel::Info: break;
    }
    return "Info";
}

std::string EventLine(std::string_view service, std::string_view name, const EventParams& params,
                      std::int64_t timestamp, std::string_view user, std::string_view id, std::int64_t timeMillis) {
    nlohmann::ordered_json line;
    line["service"] = service;
    line["name"] = name;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    // Pairs in a list, not members of an object, so order and repeated names survive: a=1, a=2
    // becomes [["a","1"],["a","2"]].
    for (const auto& [n, v] : params) list.push_back({n, v});
    line["params"] = std::move(list);
    line["timestamp"] = timestamp;
    if (!user.empty()) line["user"] = user;
    line["id"] = id;
    line["time"] = timeMillis;
    // Indent -1 keeps the event on one line, since line breaks inside strings are escaped. Without
    // the replace handler, dump would throw on invalid UTF-8.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string NewEventId() {
    static std::mutex mutex;
    // Seeded once, on the first call; the lock below then guards each draw, because the
    // generator's state is shared between threads.
    static std::mt19937_64 generator = [] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device(), device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }();
    static constexpr char HEX[] = "0123456789abcdef";
    std::lock_guard lock(mutex);
    std::string id;
    id.reserve(32);
    for (int half = 0; half < 2; ++half) {
        const std::uint64_t bits = generator();
        // Highest four bits first, with leading zeros kept: bits of 0x1f give "000000000000001f".
        // Two such halves make the 32 digits.
        for (int shift = 60; shift >= 0; shift -= 4) id += HEX[(bits >> shift) & 0xF];
    }
    return id;
}

void EventChannel::Record(std::string_view service, std::string_view name, const EventParams& params,
                          std::string_view user) {
    // One reading, so the line's seconds and milliseconds never straddle a second's edge.
    const std::int64_t ms = WallClock::Get().NowUnixMillis();
    // Whole seconds by integer division: 1700000000999 ms gives timestamp 1700000000 beside the
    // full time.
    std::string line = EventLine(service, name, params, ms / 1000, user, NewEventId(), ms);
    // The observer comes first, because the append moves the line away.
    if (onRecord) onRecord(line);
    file.Append(std::move(line));
}

void FileAnalyticsService::LogEvent(const std::string& name, const EventParams& params) {
    if (collecting) channel.Record("analytics", name, params, userId);
}

void FileAttributionService::Start(const AttributionConfig& config) {
    started = true;
    // The two read flags are taken as they stand now; a setter called after Start does not change
    // this line.
    channel.Record("attribution", "Start",
                   {{"environment", AttributionEnvironmentName(config.environment)},
                    {"logLevel", AttributionLogLevelName(config.logLevel)},
                    {"sendInBackground", BoolText(config.sendInBackground)},
                    {"eventBuffering", BoolText(config.eventBuffering)},
                    {"launchDeferredDeeplink", BoolText(config.launchDeferredDeeplink)},
                    {"readOaid", BoolText(readOaid)},
                    {"readSamsungReferrer", BoolText(readSamsungReferrer)}});
}

void FileAttributionService::TrackEvent(std::string_view name, const std::string& token) {
    // An early event is dropped, not queued for Start.
    if (!started) {
        Debug::LogWarning("attribution event before the service started: dropped");
        return;
    }
    channel.Record("attribution", name, {{"token", token}});
}

void FileAttributionService::TrackAdRevenue(const AdRevenueRecord& r) {
    if (!started) {
        Debug::LogWarning("attribution ad revenue before the service started: dropped");
        return;
    }
    channel.Record("attribution", "AdRevenue",
                   {{"source", r.source},
                    {"amount", GeneralNumberText(r.amount)},
                    {"currency", r.currency},
                    {"network", r.network},
                    {"adUnit", r.adUnit},
                    {"placement", r.placement}});
}

void FileSocialService::Init(std::function<void()> onInitComplete, std::function<void(bool)>) {
    // Set before the callback, which runs inside Init and so already sees IsInitialized() return
    // true.
    initialized = true;
    if (onInitComplete) onInitComplete();
}

void FileSocialService::ActivateApp() { channel.Record("social", "ActivateApp", {}); }

}  // namespace Brackle::Engine
