#pragma once
// Every sound the game plays, by kind; the member names are the sound table's names.
#include <cstdint>
#include <optional>
#include <string_view>

namespace Brackle::Quillory::Main {

enum class SoundInfoType : std::int32_t {
    BACK_SFX = 0,
    NORMAL_CLICK = 1,
    STREAK = 2,
    COMBO = 3,
    MATCHED = 4,
    TILE = 5,
    STREAK2 = 6,
    STREAK3 = 7,
    STREAK4 = 8,
    STREAK5 = 9,
    NEW_BEST = 10,
    ROTATE = 11,
    STAR_COLLECT = 12,
    BOX_RECEIVE = 13,
    BOX_OPEN = 14,
    BOX_REWARD = 15,
};

// "BACK_SFX" ... "BOX_REWARD"; empty for a value outside the enumeration.
std::string_view SoundInfoTypeName(SoundInfoType type);
std::optional<SoundInfoType> ParseSoundInfoType(std::string_view name);

// The streak sound for a streak multiplier (x2 .. x5, then the x5 one).
SoundInfoType StreakSoundFor(int multiply);

}  // namespace Brackle::Quillory::Main
