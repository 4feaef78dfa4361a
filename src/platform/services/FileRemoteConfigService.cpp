/*
 * Supplies the base class with a fetch job that reads a local file and reports its bytes, or an
 * error text, as the outcome. The content is not parsed here.
 */
#include "platform/services/FileRemoteConfigService.h"

#include "platform/engine/FileOps.h"
#include "platform/engine/JsonLimits.h"

namespace Brackle::Engine {

RemoteConfigServiceBase::FetchJob FileRemoteConfigService::MakeFetchJob(std::chrono::milliseconds) {
    // The path is copied into the job, so the job needs nothing from this object when it runs. It
    // uses neither the time-out nor the flag it is passed.
    return [path = path](const std::atomic<bool>&) {
        RemoteFetchOutcome outcome;
        FileRead read = ReadRegularFile(path, MAX_JSON_DOCUMENT_BYTES);
        switch (read.status) {
            case ReadStatus::Ok:
                outcome.document.assign(read.bytes.begin(), read.bytes.end());
                outcome.ok = true;
                break;
            case ReadStatus::NotRegular: outcome.error = "the remote config file is not a regular file"; break;
            case ReadStatus::TooLarge: outcome.error = "the remote config file is too large"; break;
            case ReadStatus::Link:  // not refused here: a remote file is only read
            case ReadStatus::CannotOpen:
            case ReadStatus::ReadError: outcome.error = "the remote config file cannot be read"; break;
        }
        return outcome;
    };
}

}  // namespace Brackle::Engine
