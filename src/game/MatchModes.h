#pragma once
// Switching the game screen between the player's own game, the daily challenge and the
// playback of a replay code. Each switch reloads the game screen, which resumes whatever the
// saved-game store then holds: the ordinary saved game, the day's saved daily, or nothing (a
// playback writes nothing). The ordinary game's files are never written while away from it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "session/rules/ReplayCode.h"

namespace Brackle::Quillory::Main {

namespace MatchModes {

inline constexpr const char* DAILY_SAVE_FILE_NAME = "saveGameDaily.dat";


// The day's start: its seed from the date alone, the authored normal bands and the built-in
// tuned values, so every player on every platform gets the same deal.
ReplayStart DailyStart(std::int32_t day);

// Empty when the game screen can be switched now, else why not (for the player and the log).
std::string WhyNotNow();

// The day of `now` (UTC): resumes that day's unfinished daily, else deals a fresh attempt.
std::string StartDaily(std::int64_t now);
// Plays `record` on a match value first: empty when every action up to the end (or to the
// first resume mark, after which a saved game's own restart applies) is one the game accepts,
// else which action cannot be played and why. A code is shown only once this agrees.
std::string CheckPlayable(const ReplayRecord& record);
// Why a playback stops at its action `index` (from 0), for the player and the log.
std::string ActionRefusedText(std::size_t index, std::string_view why);
// Plays `record` back from its start; the caller feeds its actions.
std::string StartPlayback(const ReplayRecord& record);
// Back to the player's own game, as it was left.
void BackToOrdinary();

}  // namespace MatchModes

}  // namespace Brackle::Quillory::Main
