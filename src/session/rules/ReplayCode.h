#pragma once
// A finished or running game as a short URL-safe text: what shaped its deal (seed, difficulty
// bands, tile totals, obstacle cadence, free turns, the rules version) and every action in
// order. The text is base64url of: version, starting state, actions packed in bits, CRC-32.
// Decoding refuses anything damaged, of another rules version or out of range, with a reason;
// it never throws. Whether the actions can be played is for the caller to find out by playing.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/rules/DifficultyBand.h"

namespace Brackle::Quillory::Main {

// Bumped whenever a rule that shapes the deal or the score changes: a code of another version
// would play a different game, so it is refused.
inline constexpr int REPLAY_RULES_VERSION = 1;
// Longest code accepted (about 60 000 moves); a longer text is refused before decoding.
inline constexpr std::size_t MAX_REPLAY_CODE_LENGTH = 120'000;

enum class ReplayActionKind : std::uint8_t {
    Drop = 0,    // the piece in `slot` goes to (row, col)
    Rotate = 1,  // a tap on the rotate button of `slot`
    Resume = 2,  // the game was resumed from its saved state here (the tray's obstacle count and
                 // the band restart as a resume restarts them)
};

struct ReplayAction {
    ReplayActionKind kind = ReplayActionKind::Drop;
    std::uint8_t slot = 0;
    std::uint8_t row = 0;
    std::uint8_t col = 0;
    friend bool operator==(const ReplayAction&, const ReplayAction&) = default;
};

struct ReplayStart {
    std::uint64_t seed = 0;  // the deal stream's seed
    // Days since 1970-01-01 (UTC) of a daily challenge; -1 for any other game.
    std::int32_t dailyDay = -1;
    std::vector<Difficulty> bands;  // the band list the game was dealt from
    int startBand = 0;
    int minTilesTotal = 0;
    int maxTilesTotal = 0;
    int obstacleInterval = 0;
    int freeRotatePerMatch = 0;
    friend bool operator==(const ReplayStart&, const ReplayStart&) = default;
};

struct ReplayRecord {
    ReplayStart start;
    std::vector<ReplayAction> actions;
    friend bool operator==(const ReplayRecord&, const ReplayRecord&) = default;
};

// Slots, rows and columns an action can name (a 2-bit slot, 4-bit row and column). Actions
// other than drops name no row or column (0).
inline constexpr int REPLAY_MAX_SLOTS = 4;
inline constexpr int REPLAY_MAX_CELLS = 16;

// False (with `why`) for a record no code can hold: a field out of its range.
bool ReplayRecordEncodable(const ReplayRecord& record, std::string* why = nullptr);

// The bytes under the text (tests and the recording file use them). Fails the operation for a
// record ReplayRecordEncodable refuses.
// `knownBands`: band lists every build has (the authored ones); a record dealt from one of them
// names it by its checksum instead of spelling it out, which keeps codes short.
std::vector<std::uint8_t> EncodeReplayBytes(const ReplayRecord& record, std::span<const std::vector<Difficulty>> knownBands = {});
std::string EncodeReplayCode(const ReplayRecord& record, std::span<const std::vector<Difficulty>> knownBands = {});

struct ReplayDecoded {
    std::optional<ReplayRecord> record;
    std::string error;  // why the code was refused, for the player
};
// A code naming a band list not among `knownBands` is refused.
ReplayDecoded DecodeReplayBytes(std::span<const std::uint8_t> bytes, std::span<const std::vector<Difficulty>> knownBands = {});
ReplayDecoded DecodeReplayCode(std::string_view code, std::span<const std::vector<Difficulty>> knownBands = {});

// The code of a link or a pasted text: what follows "replay=" when there is one, else the text
// with surrounding blanks removed.
std::string_view ReplayCodeFromText(std::string_view text);

// What a share carries: "Quillory — 1,234 points in 57 moves" (with " on the daily of
// 2027-01-04" for a daily), then on its own line the page's link that plays the code (the code
// alone when there is no page).
std::string ShareResultText(int score, int moves, std::int32_t dailyDay, std::string_view pageUrl, std::string_view code);
// 1234567 as "1,234,567".
std::string WithThousands(long long n);

// base64url without padding; Decode refuses other characters and non-canonical ends.
std::string Base64UrlEncode(std::span<const std::uint8_t> bytes);
std::optional<std::vector<std::uint8_t>> Base64UrlDecode(std::string_view text);

std::uint32_t Crc32(std::span<const std::uint8_t> bytes);

}  // namespace Brackle::Quillory::Main
