#pragma once
// Remote values over the browser's fetch: one GET of the address, given up after the fetch
// time-out, refused when the body is larger than a JSON document may be. The page has no
// threads, so the fetch runs asynchronously and its outcome reaches the game on a later frame.
#include <string>

#include "platform/services/JsonLimits.h"
#include "platform/services/RemoteConfigServiceBase.h"

namespace Brackle::Engine {

class WebFetchRemoteConfigService final : public RemoteConfigServiceBase {
public:
    explicit WebFetchRemoteConfigService(std::string url, std::size_t maxBodyBytes = MAX_JSON_DOCUMENT_BYTES)
        : url(std::move(url)), maxBodyBytes(maxBodyBytes) {}

protected:
    FetchJob MakeFetchJob(std::chrono::milliseconds timeout) override;
    bool StartAsyncFetch(std::chrono::milliseconds timeout, Deliver deliver) override;

private:
    std::string url;
    std::size_t maxBodyBytes;
};

}  // namespace Brackle::Engine
