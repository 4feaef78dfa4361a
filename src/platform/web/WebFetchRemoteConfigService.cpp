/*
 * Sends one GET through Emscripten's fetch and reduces its end to a RemoteFetchOutcome.
 * StartAsyncFetch parks the callback on the heap and returns at once; both fetch callbacks end in
 * Finish, which judges the reply, releases everything and delivers.
 */
#include "platform/web/WebFetchRemoteConfigService.h"

#include <emscripten/fetch.h>

#include <cstring>
#include <functional>

namespace Brackle::Engine {

namespace {
// Owned through userData until Finish deletes it. It copies the limit, so Finish needs nothing
// from the service.
struct Pending {
    std::function<void(RemoteFetchOutcome)> deliver;
    std::size_t maxBodyBytes = 0;
};

void Finish(emscripten_fetch_t* fetch, bool ok) {
    auto* pending = static_cast<Pending*>(fetch->userData);
    RemoteFetchOutcome outcome;
    const auto bytes = static_cast<std::size_t>(fetch->numBytes);
    if (!ok) {
        outcome.error = fetch->status == 0 ? "no answer (network error or time-out)"
                                           : "HTTP status " + std::to_string(fetch->status);
    } else if (bytes > pending->maxBodyBytes) {
        outcome.error = "the remote config document is larger than " + std::to_string(pending->maxBodyBytes) + " bytes";
    } else {
        outcome.ok = true;
        // Copies the body out, because closing the fetch frees its data.
        outcome.document.assign(fetch->data, bytes);
    }
    // Moved out first and called last, so the fetch and its state are already gone when the
    // callback runs.
    auto deliver = std::move(pending->deliver);
    delete pending;
    emscripten_fetch_close(fetch);
    deliver(std::move(outcome));
}
}  // namespace

RemoteConfigServiceBase::FetchJob WebFetchRemoteConfigService::MakeFetchJob(std::chrono::milliseconds) {
    // Only reached if the asynchronous fetch is unavailable.
    return [](const std::atomic<bool>&) {
        RemoteFetchOutcome outcome;
        outcome.error = "no fetch in this build";
        return outcome;
    };
}

bool WebFetchRemoteConfigService::StartAsyncFetch(std::chrono::milliseconds timeout, Deliver deliver) {
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(timeout.count());
    attr.userData = new Pending{std::move(deliver), maxBodyBytes};
    // Another success code, such as 204, is reported as an error with its status.
    attr.onsuccess = [](emscripten_fetch_t* f) { Finish(f, f->status == 200); };
    attr.onerror = [](emscripten_fetch_t* f) { Finish(f, false); };
    emscripten_fetch(&attr, url.c_str());
    return true;
}

}  // namespace Brackle::Engine
