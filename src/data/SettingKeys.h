#pragma once
// Names of settings that more than one part of the game reads.
namespace Brackle::Quillory::Main {

// The best score, written by the score manager and reported when the game opens.
inline constexpr const char* HIGH_SCORE_SETTING = "HighScore";

}  // namespace Brackle::Quillory::Main
