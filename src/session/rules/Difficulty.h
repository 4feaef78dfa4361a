#pragma once
// Difficulty bands and how one is chosen: which list (easy or normal) a game uses from the
// player's history, which band a game starts on, and how the band follows the score.
#include <span>
#include <vector>

#include "core/rules/DifficultyBand.h"

namespace Brackle::Quillory::Main {

enum class DifficultyType : int { Easy = 0, Normal = 1, Hard = 2, ForceNormalDiffVer19 = 3 };

// The enumerator's own name ("Easy", ...), as reports show it.
const char* DifficultyTypeName(DifficultyType type);

struct DifficultyChoice {
    DifficultyType diffType = DifficultyType::Normal;
    bool fiveMatchActivate = false;
    bool autoDiffActivate = false;
    bool remoteDiff = false;
};

// The automatic rule gives the normal list only after a previous score above this.
inline constexpr int AUTO_LEVEL_NORMAL_ABOVE = 300;
inline constexpr int FIRST_EASY_MATCHES = 5;

// matchCount is 1 during the first game; the first five games are easy when the switch is on.
DifficultyChoice LoadDifficultyData(bool firstFiveMatchEasy, bool autoLevel, int matchCount, int prevScore);

// Starting band: 0, or with the switch on the last band whose setDefaultFromMatch is set and
// reached by matchCount.
int SetDiffIndex(bool levelFromMatchNumber, std::span<const Difficulty> bands, int matchCount);

// A band holds while score <= scoreBelow or scoreBelow is -1.
inline bool BandHolds(const Difficulty& band, int score) { return band.scoreBelow == -1 || band.scoreBelow >= score; }

// Band for the next tray refill: the current one if it holds, else the next one (untested). The
// index only moves forward, at most one band per call, and never past the last band. Returns
// the new index; fails on an empty list.
int GetDifficultyIndex(std::span<const Difficulty> bands, int curDifficultyIndex, int score);

// Scene start with a resumed score: forward to the first band from `from` on that holds (or the
// last band).
int FirstHoldingBandFrom(std::span<const Difficulty> bands, int from, int score);

}  // namespace Brackle::Quillory::Main
