#pragma once
// Names of settings that several subsystems of the game read.
namespace Brackle::Quillory::Main {

// The best score, written by the score manager and reported when the game opens.
inline constexpr const char* HIGH_SCORE_SETTING = "HighScore";

}  // namespace Brackle::Quillory::Main
