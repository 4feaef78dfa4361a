#pragma once
// The service on a device without network: every fetch fails, the defaults stay active.
#include "platform/services/RemoteConfigServiceBase.h"

namespace Brackle::Engine {

class OfflineRemoteConfigService final : public RemoteConfigServiceBase {
protected:
    FetchJob MakeFetchJob(std::chrono::milliseconds) override {
        return [](const std::atomic<bool>&) {
            RemoteFetchOutcome outcome;
            outcome.error = "no network connection";
            return outcome;
        };
    }
};

}  // namespace Brackle::Engine
