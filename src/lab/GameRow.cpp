/*
 * Turns a finished game's record into a CSV row or a JSON line, and a JSON line back into a
 * record. Both writers send the play time through the same one-decimal text, so the two forms
 * agree. The column names, the CSV values and the JSON members are listed separately and have to
 * be changed together.
 */
#include "lab/GameRow.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace Brackle::Quillory::Lab {

namespace {

// Play time to a tenth of a second: the same text on every machine.
std::string Seconds(double s) {
    // 12.34 becomes "12.3".
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.1f", s);
    return buf;
}

// Quotes a field only if it holds a comma, a quote or a line break, and doubles the quotes inside:
// a"b,c is written as "a""b,c".
std::string CsvField(std::string_view s) {
    if (s.find_first_of(",\"\n\r") == std::string_view::npos) return std::string(s);
    std::string out = "\"";
    for (char c : s) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

}  // namespace

// The order here must match the order in which CsvLine appends its values; nothing checks it.
std::string_view CsvHeader() {
    return "variant,seed,score,moves,releases,longest_streak,obstacles_met,obstacles_destroyed,rotations_used,"
           "rotations_granted,star_boxes_opened,forced_ads,rewarded_ads,band_reached,play_seconds,band_moves";
}

std::string CsvLine(const GameRow& r) {
    std::string bands;
    // Semicolons keep the list within one CSV column: moves 4 and 11 give "4;11", and an empty
    // list leaves the last column empty.
    for (std::size_t i = 0; i < r.bandMoves.size(); ++i) bands += (i ? ";" : "") + std::to_string(r.bandMoves[i]);
    std::string line = CsvField(r.variant) + "," + std::to_string(r.seed) + "," + std::to_string(r.score);
    for (int v : {r.moves, r.releases, r.longestStreak, r.obstaclesMet, r.obstaclesDestroyed, r.rotationsUsed,
                  r.rotationsGranted, r.starBoxesOpened, r.forcedAds, r.rewardedAds, r.bandReached})
        line += "," + std::to_string(v);
    return line + "," + Seconds(r.playSeconds) + "," + bands;
}

std::string JsonLine(const GameRow& r) {
    // Members in the CSV's order; the play time as its fixed text turned back into a number, so
    // a merged run writes the same bytes as the whole one.
    nlohmann::ordered_json j;
    // ordered_json writes members in the order they are assigned, where plain json would sort them
    // by name.
    j["variant"] = r.variant;
    j["seed"] = r.seed;
    j["score"] = r.score;
    j["moves"] = r.moves;
    j["releases"] = r.releases;
    j["longest_streak"] = r.longestStreak;
    j["obstacles_met"] = r.obstaclesMet;
    j["obstacles_destroyed"] = r.obstaclesDestroyed;
    j["rotations_used"] = r.rotationsUsed;
    j["rotations_granted"] = r.rotationsGranted;
    j["star_boxes_opened"] = r.starBoxesOpened;
    j["forced_ads"] = r.forcedAds;
    j["rewarded_ads"] = r.rewardedAds;
    j["band_reached"] = r.bandReached;
    j["play_seconds"] = std::stod(Seconds(r.playSeconds));
    j["band_moves"] = r.bandMoves;
    // Without an indent, dump gives a single line and escapes line breaks inside strings, so one
    // game stays one line. It throws if the variant is not valid UTF-8.
    return j.dump();
}

// Members it does not know are ignored, and `error` is left untouched on success.
std::optional<GameRow> ParseJsonLine(std::string_view line, std::string& error) {
    // With exceptions turned off, malformed text comes back as a discarded value, tested next.
    const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    GameRow r;
    // at() throws for a missing member and get() for an unsuitable type; both end in the one
    // handler below, and the half-filled row is dropped.
    try {
        r.variant = j.at("variant").get<std::string>();
        // Checked before reading because get() would convert a negative or fractional number
        // without complaint; -1 and 1.5 are refused here.
        if (!j.at("seed").is_number_unsigned()) throw std::invalid_argument("seed is not a whole number from 0 up");
        r.seed = j.at("seed").get<std::uint64_t>();
        r.score = j.at("score").get<std::int64_t>();
        r.moves = j.at("moves").get<int>();
        r.releases = j.at("releases").get<int>();
        r.longestStreak = j.at("longest_streak").get<int>();
        r.obstaclesMet = j.at("obstacles_met").get<int>();
        r.obstaclesDestroyed = j.at("obstacles_destroyed").get<int>();
        r.rotationsUsed = j.at("rotations_used").get<int>();
        r.rotationsGranted = j.at("rotations_granted").get<int>();
        r.starBoxesOpened = j.at("star_boxes_opened").get<int>();
        r.forcedAds = j.at("forced_ads").get<int>();
        r.rewardedAds = j.at("rewarded_ads").get<int>();
        r.bandReached = j.at("band_reached").get<int>();
        r.playSeconds = j.at("play_seconds").get<double>();
        r.bandMoves = j.at("band_moves").get<std::vector<int>>();
    } catch (const std::exception& e) {
        error = std::string("a member is missing or of the wrong kind: ") + e.what();
        return std::nullopt;
    }
    if (!std::isfinite(r.playSeconds)) {
        error = "play_seconds is not a number";
        return std::nullopt;
    }
    return r;
}

}  // namespace Brackle::Quillory::Lab
