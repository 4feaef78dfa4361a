// Theme index, look shuffle and look lookups.
#include "session/rules/ThemeRules.h"

#include <algorithm>
#include <utility>

#include "platform/engine/Clock.h"

namespace Brackle::Quillory::Main {

int ClampThemeIndex(int themeIndex, int themeCount) {
    if (themeCount <= 0) return NO_LOOK;
    return std::clamp(themeIndex, 0, themeCount - 1);
}

int NextThemeIndex(int indexTheme, int themeCount) {
    if (themeCount <= 0) return NO_LOOK;
    // The second modulo brings a negative remainder into range: index -3 of 4 gives -2, then 2.
    // Index 3 of 4 wraps to 0.
    return ((indexTheme + 1) % themeCount + themeCount) % themeCount;
}

void ResetLookMapping(std::span<int> arr) {
    for (std::size_t i = 0; i < arr.size(); ++i) arr[i] = static_cast<int>(i);
}

void Randomize(std::span<int> arr) {
    const int n = static_cast<int>(arr.size());
    for (int i = 0; i < n; ++i) {
        // Swapping entries of the same array keeps it a permutation, so no two creature values
        // share a look; i and b may be equal.
        const int b = Brackle::Engine::Random::Range(0, n);
        std::swap(arr[static_cast<std::size_t>(i)], arr[static_cast<std::size_t>(b)]);
    }
}

int ConfigIndexOrNone(int i, int count) { return i >= 0 && i < count ? i : NO_LOOK; }

int LookForCreature(std::span<const int> arr, int value, int tileConfigCount) {
    if (value <= 0 || value > static_cast<int>(arr.size())) return NO_LOOK;
    // The mapped look is checked as well, since the mapping and the theme may differ in size.
    return ConfigIndexOrNone(arr[static_cast<std::size_t>(value - 1)], tileConfigCount);
}

int ObstacleConfigIndex(int value, int obstacleCount) {
    if (value >= 0) return NO_LOOK;
    // Value -1 gives entry 0 and -3 gives entry 2. Adding before negating keeps the smallest int
    // from overflowing.
    return ConfigIndexOrNone(-(value + 1), obstacleCount);
}

int StarSprIndex(int starCount, int starSprCount) { return ConfigIndexOrNone(starCount - 1, starSprCount); }

}  // namespace Brackle::Quillory::Main
