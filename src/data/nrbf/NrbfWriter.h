#pragma once
// Writes a value tree the way .NET's binary formatter lays out the same object graph: header
// with root id 1, each library before its first class, one id counter for objects and
// libraries in the order they are met, referenced objects after their referrer (first in,
// first out), value-type records inline with negative ids, metadata reused per class, and
// runs of nulls in arrays merged.
#include <cstdint>
#include <vector>

#include "data/nrbf/NrbfValue.h"

namespace Brackle::Quillory::Main::Nrbf {

std::vector<std::uint8_t> Write(const Value& root);
// Appends to `out` (cleared first), so a caller can keep one buffer across writes.
void Write(const Value& root, std::vector<std::uint8_t>& out);

}  // namespace Brackle::Quillory::Main::Nrbf
