#include "platform/services/FileRemoteConfigService.h"

#include <fstream>
#include <iterator>

namespace Brackle::Engine {

namespace {
// A key/value file is small; anything bigger is not one of ours.
constexpr std::streamoff MAX_DOCUMENT_BYTES = 1 << 20;
}  // namespace

RemoteConfigServiceBase::FetchJob FileRemoteConfigService::MakeFetchJob(std::chrono::milliseconds) {
    return [path = path](const std::atomic<bool>&) {
        RemoteFetchOutcome outcome;
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            outcome.error = "the remote config file cannot be read";
            return outcome;
        }
        in.seekg(0, std::ios::end);
        const std::streamoff size = in.tellg();
        if (size < 0 || size > MAX_DOCUMENT_BYTES) {
            outcome.error = "the remote config file is too large";
            return outcome;
        }
        in.seekg(0);
        outcome.document.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        outcome.ok = true;
        return outcome;
    };
}

}  // namespace Brackle::Engine
