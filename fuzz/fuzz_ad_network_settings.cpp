// The ad network's settings file is outside input: reading it never throws, writes at most one
// log line, and that line carries no control characters.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "CheckedLog.h"
#include "platform/services/LocalAdNetwork.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzCheck::PrintableLog& log = FuzzCheck::Log();
    log.lines = 0;
    const auto s = Brackle::Engine::ReadAdNetworkSettings(
        std::string_view(reinterpret_cast<const char*>(data), size), "fuzz input");
    if (log.lines > 1) std::abort();
    if (!(s.behaviour.fillRate >= 0 && s.behaviour.fillRate <= 1)) std::abort();
    return 0;
}
