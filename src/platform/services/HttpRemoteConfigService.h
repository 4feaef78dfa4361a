#pragma once
// Remote values from an HTTP(S) address through libcurl, on the fetch thread, bounded by the
// fetch time-out. A connection failure, the time-out, a status other than 2xx or a malformed
// document is a failed fetch; status 429 is reported as throttling (until Retry-After, or a
// minute when the server does not say).
//
// The address and the extra headers may carry keys or tokens: neither is ever logged.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/engine/JsonLimits.h"
#include "platform/services/RemoteConfigServiceBase.h"

namespace Brackle::Engine {

struct HttpRemoteConfigOptions {
    std::string url;
    std::vector<std::string> headers;  // "Name: value" lines, e.g. an authorisation header
    std::size_t maxBodyBytes = MAX_JSON_DOCUMENT_BYTES;
};

class HttpRemoteConfigService final : public RemoteConfigServiceBase {
public:
    explicit HttpRemoteConfigService(HttpRemoteConfigOptions options) : options(std::move(options)) {}

protected:
    FetchJob MakeFetchJob(std::chrono::milliseconds timeout) override;

private:
    HttpRemoteConfigOptions options;
};

}  // namespace Brackle::Engine
