#pragma once
// The side of the screen a rotate button sits on.
#include <cstdint>

namespace Brackle::Quillory::Main {

enum class Side : std::int32_t { Left = 0, Right = 1, Middle = 2 };

}  // namespace Brackle::Quillory::Main
