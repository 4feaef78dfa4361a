/*
 * Converts sound kinds to and from their table names and picks the streak sound for a multiplier.
 */
#include "sound/SoundInfoType.h"

#include <array>

namespace Brackle::Quillory::Main {

namespace {
// Indexed by the enum's numeric value, so the order must follow SoundInfoType: STREAK2 is 6 and
// stands at index 6.
constexpr std::array<std::string_view, 16> NAMES = {
    "BACK_SFX", "NORMAL_CLICK", "STREAK",  "COMBO",    "MATCHED", "TILE",         "STREAK2",     "STREAK3",
    "STREAK4",  "STREAK5",      "NEW_BEST", "ROTATE", "STAR_COLLECT", "BOX_RECEIVE", "BOX_OPEN", "BOX_REWARD",
};
}  // namespace

std::string_view SoundInfoTypeName(SoundInfoType type) {
    const auto i = static_cast<std::int32_t>(type);
    if (i < 0 || i >= static_cast<std::int32_t>(NAMES.size())) return {};
    return NAMES[static_cast<std::size_t>(i)];
}

std::optional<SoundInfoType> ParseSoundInfoType(std::string_view name) {
    // The match is exact and case-sensitive; an unknown name gives nullopt.
    for (std::size_t i = 0; i < NAMES.size(); ++i)
        if (NAMES[i] == name) return static_cast<SoundInfoType>(i);
    return std::nullopt;
}

SoundInfoType StreakSoundFor(int multiply) {
    switch (multiply) {
        case 2: return SoundInfoType::STREAK;
        case 3: return SoundInfoType::STREAK2;
        case 4: return SoundInfoType::STREAK3;
        case 5: return SoundInfoType::STREAK4;
        // Catches 6 and above, but also 1, 0 and negatives.
        default: return SoundInfoType::STREAK5;
    }
}

}  // namespace Brackle::Quillory::Main
