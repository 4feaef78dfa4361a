/*
 * Fetches a key/value document on a background thread and swaps it in as the active values on the
 * main loop. FetchAndActivate turns a service's job into a thread; the thread runs the job, parses
 * the body and posts the result, and Complete then updates the values, the info and the fetching
 * flag. The thread itself touches none of those members, so they carry no lock; it shares only
 * atomic flags and a weak handle. Lookups try the active values first and the defaults second.
 */
#include "platform/services/RemoteConfigServiceBase.h"

#include <chrono>
#include <cmath>
#include <exception>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/engine/Clock.h"
#include "platform/engine/Log.h"
#include "platform/engine/Threads.h"
#include "platform/services/JsonLimits.h"

namespace Brackle::Engine {

const char* LastFetchStatusName(LastFetchStatus status) {
    switch (status) {
        case LastFetchStatus::Success: return "Success";
        case LastFetchStatus::Failure: return "Failure";
        case LastFetchStatus::Pending: return "Pending";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "Pending";
}

const char* FetchFailureReasonName(FetchFailureReason reason) {
    switch (reason) {
        case FetchFailureReason::Invalid: return "Invalid";
        case FetchFailureReason::Throttled: return "Throttled";
        case FetchFailureReason::Error: return "Error";
    }
    return "Invalid";
}

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "UnavailableOther";
}

namespace {

// Defaults are kept as text, in the form ParseRemoteDocument gives fetched values, so both read
// alike.
std::string DefaultText(const RemoteDefaultValue& value) {
    struct Visitor {
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(std::int64_t v) const { return std::to_string(v); }
        // The JSON form is short and reads back to the same number: 0.1 gives "0.1", where
        // std::to_string would give "0.100000".
        std::string operator()(double v) const { return nlohmann::json(v).dump(); }
        std::string operator()(const std::string& s) const { return s; }
    };
    return std::visit(Visitor{}, value);
}

}  // namespace

// For example, {"a":1,"b":null,"c":[1,2],"d":true} gives a="1", c="[1,2]" and d="true", with no
// entry for b.
std::optional<std::map<std::string, std::string>> ParseRemoteDocument(std::string_view document) {
    // Checked ahead of the parse, so too deep a document is refused before a tree is built; dump
    // below recurses once per level.
    if (!JsonDepthWithin(document)) return std::nullopt;
    auto doc = nlohmann::json::parse(document, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    std::map<std::string, std::string> values;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const auto& v = it.value();
        if (v.is_null()) continue;  // a null entry means "no value", like a missing key
        if (v.is_string()) values[it.key()] = v.get<std::string>();
        else if (v.is_boolean()) values[it.key()] = v.get<bool>() ? "true" : "false";
        else values[it.key()] = v.dump();  // numbers, objects and arrays as their JSON text
    }
    return values;
}

RemoteConfigServiceBase::RemoteConfigServiceBase()
    : cancel(std::make_shared<std::atomic<bool>>(false)), alive(std::make_shared<int>(0)) {}

RemoteConfigServiceBase::~RemoteConfigServiceBase() {
    // Must come before the join, which blocks until the job returns. A completion still queued
    // afterwards finds `alive` expired and does nothing.
    cancel->store(true);
    if (fetchThread.joinable()) fetchThread.join();
}

void RemoteConfigServiceBase::CheckAndFixDependencies(DependencyCallback onDone) {
    if (!onDone) return;
    std::weak_ptr<int> weak = alive;
    MainLoopQueue::Shared().Post([weak, onDone = std::move(onDone)] {
        if (weak.lock()) onDone(DependencyStatus::Available);
    });
}

// True means the outcome is queued, not applied: values change only when the main loop runs
// Complete. With no fetch started yet it returns true at once.
bool RemoteConfigServiceBase::WaitUntilFetchDelivered(std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!delivered->load()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void RemoteConfigServiceBase::SetDefaults(const RemoteDefaults& newDefaults) {
    // Replaces the whole set: a key absent from the new defaults is dropped. Active values stay.
    defaults.clear();
    for (const auto& [key, value] : newDefaults) defaults[key] = DefaultText(value);
}

void RemoteConfigServiceBase::FetchAndActivate(FetchCallback onComplete) {
    // The flag stays set until Complete runs, so a finished thread whose outcome is still queued
    // counts as running.
    if (fetching) throw std::runtime_error("a remote config fetch is already running");
    // Assigning to a std::thread that is still joinable would terminate the program.
    if (fetchThread.joinable()) fetchThread.join();  // the previous one has already posted its end

    // Built before `fetching` is set, so an exception here leaves the service free to fetch again.
    FetchJob job = MakeFetchJob(fetchTimeout);
    std::weak_ptr<int> weak = alive;
    auto cancelFlag = cancel;
    fetching = true;
    auto deliveredFlag = std::make_shared<std::atomic<bool>>(false);
    delivered = deliveredFlag;
    // Hands an outcome to the main loop; `this` is only used there, and only while the service is alive.
    Deliver deliver = [this, weak, deliveredFlag, onComplete](RemoteFetchOutcome outcome) {
        std::optional<std::map<std::string, std::string>> values;
        if (outcome.ok) {
            // Parsed on the fetch thread to spare the main loop. A fetched body such as [1,2]
            // turns into a failure here.
            values = ParseRemoteDocument(outcome.document);
            if (!values) {
                outcome.ok = false;
                outcome.error = "the remote config document is not a JSON object of values";
            }
        }
        MainLoopQueue::Shared().Post([this, weak, outcome = std::move(outcome), values = std::move(values),
                                      onComplete]() mutable {
            if (!weak.lock()) return;
            Complete(std::move(outcome), std::move(values), onComplete);
        });
        // Set after the post, so a waiter that sees true can rely on the completion being in the
        // queue.
        deliveredFlag->store(true);
    };
    auto run = [cancelFlag, job = std::move(job), deliver]() mutable {
        RemoteFetchOutcome outcome;
        // An exception leaving a thread's function would end the program, so it becomes a failed
        // outcome instead.
        try {
            outcome = job(*cancelFlag);
        } catch (const std::exception& e) {
            outcome = RemoteFetchOutcome{};
            outcome.error = e.what();
        }
        deliver(std::move(outcome));
    };
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // No threads in this build: a service that fetches asynchronously starts that; any other
    // job runs here. Either way the outcome reaches the caller on a later frame.
    if (!StartAsyncFetch(fetchTimeout, deliver)) run();
#else
    try {
        fetchThread = std::thread(std::move(run));
    } catch (const std::system_error&) {
        // No completion will follow, so both flags are put back here: a later fetch may start and
        // a waiter does not sit out its timeout. The caller learns of it by the exception, not the
        // callback.
        fetching = false;
        deliveredFlag->store(true);
        throw std::runtime_error("could not start the remote config fetch thread");
    }
#endif
}

void RemoteConfigServiceBase::Complete(RemoteFetchOutcome outcome,
                                       std::optional<std::map<std::string, std::string>> values,
                                       const FetchCallback& onComplete) {
    // Cleared first, so the callback at the end may itself start the next fetch.
    fetching = false;
    FetchResult result;
    if (outcome.ok && values) {
        // The new document replaces the old one whole; a key it lacks falls back to its default.
        active = std::move(*values);
        info.lastFetchStatus = LastFetchStatus::Success;
        // Invalid stands for "no failure" after a success.
        info.lastFetchFailureReason = FetchFailureReason::Invalid;
        info.lastFetchError.clear();
        info.fetchTimeUnixMs = WallClock::Get().NowUnixSeconds() * 1000;
        result.activated = true;
    } else {
        // A failure leaves the active values and the time of the last successful fetch as they
        // were.
        info.lastFetchStatus = LastFetchStatus::Failure;
        if (outcome.throttled) {
            info.lastFetchFailureReason = FetchFailureReason::Throttled;
            info.throttledEndTimeUnixMs = outcome.throttledEndUnixMs;
        } else {
            info.lastFetchFailureReason = FetchFailureReason::Error;
        }
        info.lastFetchError = outcome.error;
        if (!outcome.error.empty()) Debug::LogWarning("Remote config fetch failed: " + outcome.error);
    }
    result.status = info.lastFetchStatus;
    result.reason = info.lastFetchFailureReason;
    // Called last, so the callback already sees the new values and info.
    if (onComplete) onComplete(result);
}

// With default a="1" and active a="2" this gives "2" as Remote; a key in neither map gives an
// empty Static value.
ConfigValue RemoteConfigServiceBase::GetValue(const std::string& key) const {
    if (auto it = active.find(key); it != active.end()) return ConfigValue(it->second, ValueSource::Remote);
    if (auto it = defaults.find(key); it != defaults.end()) return ConfigValue(it->second, ValueSource::Default);
    return ConfigValue();
}

// Defaults come first in key order, then keys only the active values have: defaults a, c with
// active b, c give a, c, b.
std::vector<std::string> RemoteConfigServiceBase::Keys() const {
    std::vector<std::string> keys;
    for (const auto& [k, v] : defaults) keys.push_back(k);
    for (const auto& [k, v] : active)
        if (!defaults.count(k)) keys.push_back(k);
    return keys;
}

}  // namespace Brackle::Engine
