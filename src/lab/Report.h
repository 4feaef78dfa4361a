#pragma once
// What a run says: per measure and variant the spread of the games, and every variant against
// the first one with a rank test and a one-line verdict; then the report file with its
// pictures, drawn by gnuplot as SVG and also inlined, so report.html opens alone and offline.
#include <cstdint>
#include <string>
#include <vector>

#include "lab/GameRow.h"
#include "lab/Stats.h"

namespace Brackle::Quillory::Lab {

struct RunInfo {
    std::string bot;
    int games = 0;  // per variant, in the whole run
    std::uint64_t seed = 0;
    std::vector<std::string> variants;  // in the order given; the first is the baseline
    std::vector<std::string> variantTexts;
    double adRate = 0;
    double mistakeRate = 0;
    int matchNumber = 0;  // the player's history the games were played for
    int prevScore = 0;
    int sessionMoves = 0;
};

enum class Measure { Score, Moves, ForcedAds, RewardedAds, PlayMinutes, BandReached, Releases, RotationsUsed };

struct MeasureInfo {
    Measure measure;
    const char* key;    // file names
    const char* title;  // headings and axes
    MeasureWords words;
};
const std::vector<MeasureInfo>& Measures();
double MeasureOf(const GameRow& row, Measure m);

struct VersusBaseline {
    std::string variant;
    Change change;
    RankTest test;
    std::string verdict;
};

struct MeasureResult {
    MeasureInfo info;
    std::vector<Spread> spreads;         // one per variant, in RunInfo order
    std::vector<VersusBaseline> versus;  // the second variant on, against the first
};

// Rows of each variant in RunInfo order (rows of unknown variants are ignored).
std::vector<std::vector<const GameRow*>> RowsByVariant(const RunInfo& run, const std::vector<GameRow>& rows);
std::vector<MeasureResult> Compare(const RunInfo& run, const std::vector<GameRow>& rows);

// Writes DIR/report.html and its pictures in DIR/plots/. Without gnuplot the report is written
// without pictures and `warning` says so. False with `error` when a file cannot be written.
bool WriteReport(const std::string& dir, const RunInfo& run, const std::vector<GameRow>& rows,
                 const std::vector<MeasureResult>& results, std::string& warning, std::string& error);

}  // namespace Brackle::Quillory::Lab
