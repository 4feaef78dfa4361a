#pragma once
// Remote values from a JSON file of key/value pairs (for desktop runs and tests). A missing or
// unreadable file, anything but a regular file (a FIFO, a device), a file over the document
// limit or a malformed document is a failed fetch.
#include <string>

#include "platform/services/RemoteConfigServiceBase.h"

namespace Brackle::Engine {

class FileRemoteConfigService final : public RemoteConfigServiceBase {
public:
    explicit FileRemoteConfigService(std::string path) : path(std::move(path)) {}

protected:
    FetchJob MakeFetchJob(std::chrono::milliseconds timeout) override;

private:
    std::string path;
};

}  // namespace Brackle::Engine
