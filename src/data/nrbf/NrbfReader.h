#pragma once
// Reads a binary-formatter stream into a value tree. The bytes are hostile: every length and
// count is checked against what remains, nesting is bounded, nothing is allocated beyond what
// the stream could hold, and every object may be referenced once only (a graph with shared
// or cyclic references is rejected, since our records are trees). Bytes after MessageEnd are
// ignored.
#include <cstdint>
#include <span>

#include "data/nrbf/NrbfValue.h"

namespace Brackle::Quillory::Main::Nrbf {

inline constexpr int MAX_NESTING = 32;

// Throws NrbfError with the offset and what was wrong.
Value Read(std::span<const std::uint8_t> bytes);

}  // namespace Brackle::Quillory::Main::Nrbf
