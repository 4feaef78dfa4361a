// Feeds arbitrary text to the replay code reader. A code that reads must be one the writer
// makes from its record, character for character (one record, one code).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "session/rules/ReplayCode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace M = Brackle::Quillory::Main;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const M::ReplayDecoded d = M::DecodeReplayCode(text);
    if (!d.record) {
        if (d.error.empty()) std::abort();
        return 0;
    }
    if (M::EncodeReplayCode(*d.record) != M::ReplayCodeFromText(text)) std::abort();
    return 0;
}
