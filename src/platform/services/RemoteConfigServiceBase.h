#pragma once
// Shared machinery of the local remote configuration services: defaults and active values,
// one background fetch thread at a time, and delivery of the outcome on the main loop.
// A service only says how to get the document; the document is a JSON object of key/value
// pairs (strings, numbers and booleans as such, objects and arrays kept as their JSON text).
#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/services/IRemoteConfigService.h"

namespace Brackle::Engine {

// What a fetch thread brings back.
struct RemoteFetchOutcome {
    bool ok = false;
    bool throttled = false;
    std::int64_t throttledEndUnixMs = 0;
    std::string document;  // the body when ok
    std::string error;     // why not, for the log; never holds secrets
};

// Parses a key/value document; nullopt when it is not a JSON object of plain values.
std::optional<std::map<std::string, std::string>> ParseRemoteDocument(std::string_view document);

class RemoteConfigServiceBase : public IRemoteConfigService {
public:
    RemoteConfigServiceBase();
    ~RemoteConfigServiceBase() override;  // cancels a running fetch and waits for its thread
    RemoteConfigServiceBase(const RemoteConfigServiceBase&) = delete;
    RemoteConfigServiceBase& operator=(const RemoteConfigServiceBase&) = delete;

    void CheckAndFixDependencies(DependencyCallback onDone) override;
    void SetDefaults(const RemoteDefaults& defaults) override;
    void SetFetchTimeout(std::chrono::milliseconds timeout) override { fetchTimeout = timeout; }
    void FetchAndActivate(FetchCallback onComplete) override;

    ConfigValue GetValue(const std::string& key) const override;
    std::vector<std::string> Keys() const override;
    ConfigInfo Info() const override { return info; }

    bool IsFetching() const { return fetching; }
    bool WaitUntilFetchDelivered(std::chrono::milliseconds timeout) override;

protected:
    // A self-contained job run on the fetch thread: it must not touch the service. It should
    // give up soon after `cancel` turns true.
    using FetchJob = std::function<RemoteFetchOutcome(const std::atomic<bool>& cancel)>;
    virtual FetchJob MakeFetchJob(std::chrono::milliseconds timeout) = 0;
    // Where there are no threads, a service may fetch asynchronously on the main loop instead:
    // it starts the fetch, calls `deliver` once with the outcome, and returns true.
    using Deliver = std::function<void(RemoteFetchOutcome)>;
    virtual bool StartAsyncFetch(std::chrono::milliseconds timeout, Deliver deliver) { return false; }
    std::chrono::milliseconds FetchTimeout() const { return fetchTimeout; }

private:
    void Complete(RemoteFetchOutcome outcome, std::optional<std::map<std::string, std::string>> values,
                  const FetchCallback& onComplete);

    std::map<std::string, std::string> defaults;
    std::map<std::string, std::string> active;
    ConfigInfo info;
    std::chrono::milliseconds fetchTimeout = REMOTE_FETCH_TIMEOUT;
    bool fetching = false;
    // Whether the fetch thread has posted its outcome; shared so the thread never outlives it.
    std::shared_ptr<std::atomic<bool>> delivered = std::make_shared<std::atomic<bool>>(true);

    std::thread fetchThread;
    std::shared_ptr<std::atomic<bool>> cancel;
    std::shared_ptr<int> alive;  // posted completions check it so a destroyed service is left alone
};

}  // namespace Brackle::Engine
