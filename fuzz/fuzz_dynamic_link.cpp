// A received dynamic link is outside input: reading it never fails, its log lines carry no
// control characters, and the reported parameters are pieces of the link itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/remote/DynamicLink.h"
#include "platform/engine/Log.h"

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

// Swallows the log lines and checks them.
struct CheckingHandler : Brackle::Engine::ILogHandler {
    void Write(Brackle::Engine::LogType, const std::string& line) override {
        for (unsigned char c : line)
            if (c < 0x20 || c == 0x7F) std::abort();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static CheckingHandler handler;
    static const bool installed = (Brackle::Engine::Logger::Get().SetHandler(&handler), true);
    (void)installed;
    CheckingSink sink;
    DynamicLink::ProcessDynamicLink(std::string(reinterpret_cast<const char*>(data), size), sink);
    return 0;
}
