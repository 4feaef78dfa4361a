// Remote JSON values are outside input: every reader must refuse bad text without failing,
// and whatever it accepts must write back to text it accepts again unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "data/remote/AdsFlagsConfig.h"
#include "data/remote/AvailableVersionsData.h"
#include "data/remote/DifficultiesJSon.h"
#include "platform/services/RemoteConfigServiceBase.h"

using namespace Brackle::Quillory::Main;

namespace {

template <class T>
void RoundTrip(std::string_view text) {
    auto first = T::FromJson(text);
    if (!first) return;
    const std::string written = first->ToJson();
    auto second = T::FromJson(written);
    if (!second || second->ToJson() != written) std::abort();
}

}  // namespace

// The first byte picks the reader, so each input is parsed once.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 4) {
        case 0: RoundTrip<DifficultiesJSon>(text); break;
        case 1: RoundTrip<AdsFlagsConfig>(text); break;
        case 2:
            RoundTrip<AvailableVersionsData>(text);
            if (auto versions = AvailableVersionsData::FromJson(text)) (void)versions->CheckForceUpdate("1.0.0");
            break;
        default: (void)Brackle::Engine::ParseRemoteDocument(text); break;
    }
    return 0;
}
