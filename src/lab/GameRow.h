#pragma once
// One bot game as the lab records it, and its two written forms: a CSV row and a JSON line.
// The JSON line reads back exactly (merge joins shard outputs through it).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Brackle::Quillory::Lab {

struct GameRow {
    std::string variant;
    std::uint64_t seed = 0;
    std::int64_t score = 0;
    int moves = 0;
    int releases = 0;  // moves that released something
    int longestStreak = 0;
    int obstaclesMet = 0;        // obstacle pieces the tray offered
    int obstaclesDestroyed = 0;  // obstacles broken
    int rotationsUsed = 0;
    int rotationsGranted = 0;  // free ones of the game, star boxes and rewarded ads
    int starBoxesOpened = 0;
    int forcedAds = 0;
    int rewardedAds = 0;
    int bandReached = 0;  // highest difficulty band index
    double playSeconds = 0;
    // The move at which each band from the second on was first reached (band reached over moves).
    std::vector<int> bandMoves;

    friend bool operator==(const GameRow&, const GameRow&) = default;
};

// The CSV header line, without the line end.
std::string_view CsvHeader();
std::string CsvLine(const GameRow& row);
std::string JsonLine(const GameRow& row);
// nullopt with `error` set when the line is not a game row.
std::optional<GameRow> ParseJsonLine(std::string_view line, std::string& error);

}  // namespace Brackle::Quillory::Lab
