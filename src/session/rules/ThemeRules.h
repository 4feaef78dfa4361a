#pragma once
// Theme choice and the per-game look shuffle: the remote theme index clamped to the themes
// there are, the creature-value to look mapping (a permutation shuffled again every game), and
// the look, obstacle and star-badge lookups, which answer "no look" out of range.
#include <span>

namespace Brackle::Quillory::Main {

inline constexpr int NO_LOOK = -1;

// Clamped to 0..themeCount - 1; NO_LOOK when there are no themes.
int ClampThemeIndex(int themeIndex, int themeCount);
// Developer cycling: (index + 1) mod count.
int NextThemeIndex(int indexTheme, int themeCount);

// tileRandomArr := 0, 1, ..., n - 1.
void ResetLookMapping(std::span<int> tileRandomArr);
// For i = 0..n-1 in order, swap entry i with an entry drawn from the whole array.
void Randomize(std::span<int> tileRandomArr);

// Look number for creature value v (> 0); NO_LOOK for v <= 0, v beyond the mapping, or a mapped
// look outside the theme's configurations.
int LookForCreature(std::span<const int> tileRandomArr, int value, int tileConfigCount);
// Entry i of a list of `count`, or NO_LOOK.
int ConfigIndexOrNone(int i, int count);
// Obstacle picture for value -h: entry h - 1.
int ObstacleConfigIndex(int value, int obstacleCount);
// Star badge for a star count: entry starCount - 1.
int StarSprIndex(int starCount, int starSprCount);

}  // namespace Brackle::Quillory::Main
