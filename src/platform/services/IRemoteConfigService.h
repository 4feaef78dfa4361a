#pragma once
// The remote configuration service as the game sees it: defaults, one asynchronous
// fetch-and-activate, and readings by key. Every completion is delivered on the main loop
// (MainLoopQueue::Shared()), never on the thread that did the fetch, so a completion may touch
// game state directly.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/services/RemoteConfigValue.h"

namespace Brackle::Engine {

// Default values in the order they were registered.
using RemoteDefaultValue = std::variant<bool, std::int64_t, double, std::string>;
using RemoteDefaults = std::vector<std::pair<std::string, RemoteDefaultValue>>;

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };
enum class DependencyStatus { Available, UnavailableDisabled, UnavailableMissing, UnavailableOther };

const char* LastFetchStatusName(LastFetchStatus status);
const char* FetchFailureReasonName(FetchFailureReason reason);
const char* DependencyStatusName(DependencyStatus status);

struct ConfigInfo {
    std::int64_t fetchTimeUnixMs = 0;  // when the last successful fetch ended; 0 = never
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    std::int64_t throttledEndTimeUnixMs = 0;  // meaningful when the reason is Throttled
    std::string lastFetchError;                // what the last failed fetch said went wrong; may be empty
};

// What one fetch-and-activate came to; the same facts are in Info() afterwards.
struct FetchResult {
    LastFetchStatus status = LastFetchStatus::Pending;
    FetchFailureReason reason = FetchFailureReason::Invalid;
    bool activated = false;  // fetched values replaced the active ones
};

// The fetch time-out of the local services: long enough for a slow phone network, short
// enough that the splash screen always goes on.
inline constexpr std::chrono::milliseconds REMOTE_FETCH_TIMEOUT{10000};

class IRemoteConfigService {
public:
    using FetchCallback = std::function<void(const FetchResult&)>;
    using DependencyCallback = std::function<void(DependencyStatus)>;

    virtual ~IRemoteConfigService() = default;

    // Answers, on the main loop, whether the service can run on this device.
    virtual void CheckAndFixDependencies(DependencyCallback onDone) = 0;
    // Replaces the defaults; takes effect at once.
    virtual void SetDefaults(const RemoteDefaults& defaults) = 0;
    virtual void SetFetchTimeout(std::chrono::milliseconds timeout) = 0;
    // Starts one fetch; `onComplete` runs on the main loop when it has ended, whatever the
    // outcome. Throws std::runtime_error when the fetch cannot be started (one already runs).
    virtual void FetchAndActivate(FetchCallback onComplete) = 0;
    // Blocks up to `timeout` until a running fetch has handed its outcome to the main loop (true
    // when none is pending). For drivers that run frames on a virtual clock, so that a fetch
    // takes the same number of frames however busy the machine is.
    virtual bool WaitUntilFetchDelivered(std::chrono::milliseconds timeout) { return true; }

    // The active value of `key`: the fetched one, else the default, else no value.
    virtual ConfigValue GetValue(const std::string& key) const = 0;
    virtual std::vector<std::string> Keys() const = 0;
    virtual ConfigInfo Info() const = 0;
};

}  // namespace Brackle::Engine
