// The balancing lab reads outside text twice: variant files of remote values and, for a merge,
// the game rows other machines wrote. Both must refuse bad text without failing, and a row
// read back must write the same line again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "lab/GameRow.h"
#include "lab/Variant.h"

using namespace Brackle::Quillory::Lab;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string error;
    if (data[0] % 2 == 0) {
        if (!ReadVariantText(text, "fuzz.json", error) && error.empty()) std::abort();
        return 0;
    }
    auto row = ParseJsonLine(text, error);
    if (!row) {
        if (error.empty()) std::abort();
        return 0;
    }
    const std::string line = JsonLine(*row);
    auto again = ParseJsonLine(line, error);
    if (!again || JsonLine(*again) != line || CsvLine(*again) != CsvLine(*row)) std::abort();
    return 0;
}
