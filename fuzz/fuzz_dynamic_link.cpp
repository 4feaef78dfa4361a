// A received dynamic link is outside input: reading it never fails, its log lines carry no
// control characters, and the reported parameters are pieces of the link itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "CheckedLog.h"
#include "data/remote/DynamicLink.h"

using namespace Brackle::Quillory::Main;

namespace {

struct CheckingSink : Brackle::Engine::IAnalyticsSink {
    void LogDynamicLink(const std::string& link, const std::string& type, const std::string& value,
                        const std::string& campaign, const std::string& adGroup) override {
        for (const std::string* part : {&type, &value, &campaign, &adGroup})
            if (link.find(*part) == std::string::npos) std::abort();
        if (link.find("%3D") != std::string::npos) std::abort();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzCheck::Log();
    CheckingSink sink;
    DynamicLink::ProcessDynamicLink(std::string(reinterpret_cast<const char*>(data), size), sink);
    return 0;
}
