#pragma once
// Haptic kinds the game asks for.
#include <cstdint>

namespace Brackle::Quillory::Main {

enum class HapticTypes : std::int32_t {
    None = 0,
    Selection = 1,
    Success = 2,
    Warning = 3,
    Failure = 4,
    LightImpact = 5,
    MediumImpact = 6,
    HeavyImpact = 7,
    RigidImpact = 8,
    SoftImpact = 9,
};

}  // namespace Brackle::Quillory::Main
