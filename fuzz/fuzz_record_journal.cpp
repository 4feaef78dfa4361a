// Feeds arbitrary bytes to the records journal's reader. A journal that reads must name only
// plain files of the directory and write back to the very same bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "data/RecordJournal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace J = Brackle::Quillory::Main::RecordJournal;
    const std::span<const std::uint8_t> bytes(data, size);
    const auto entries = J::Decode(bytes);
    if (!entries) return 0;
    for (const J::Entry& e : *entries)
        if (e.name.empty() || e.name.find('/') != std::string::npos || e.name == J::FILE_NAME) std::abort();
    const auto again = J::Encode(*entries);
    if (again.size() != size || !std::equal(again.begin(), again.end(), bytes.begin())) std::abort();
    return 0;
}
