// The reminder schedule file is read back at launch: any bytes must be refused without failing,
// and a schedule it accepts must write back to text that reads as the same schedule.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

#include "platform/services/FileNotificationService.h"

using Brackle::Engine::FileNotificationService;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const auto first = FileNotificationService::FromJson(text);
        const std::string written = FileNotificationService::ToJson(first);
        if (FileNotificationService::FromJson(written) != first) std::abort();
    } catch (const std::exception&) {
    }
    return 0;
}
