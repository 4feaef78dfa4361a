#pragma once
// The running game's recording (what shaped its deal and every action, as a replay code holds
// them), what kind of game runs (an ordinary one, the daily challenge, or the playback of a
// code), the last finished games and the daily challenge's results.
//
// Files, each of its own and written crash-safely:
// - "replayRecording.dat": the running game's recording and its deal stream's state. It is
//   written with the saved game as one unit (SaveGameManager's companion), so after a kill the
//   two always agree; the daily's recording goes with the daily's saved game the same way.
// - "recentGames.dat": the codes of the last RECENT_KEPT finished games.
// - "dailyChallenge.dat": per date the counted (first finished) result, the day's best and
//   the counted game's code.
// A profile from before these files exist loads as it did: a missing file is an empty record.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/MonoSingleton.h"
#include "data/RecordJournal.h"
#include "session/rules/ReplayCode.h"

namespace Brackle::Quillory::Main {

enum class MatchMode { Ordinary, Daily, Playback };

struct FinishedGame {
    std::string code;
    int score = 0;
    int moves = 0;
    std::int64_t finishedAt = 0;  // Unix seconds
    std::int32_t dailyDay = -1;
};

struct DailyResult {
    std::int32_t day = 0;
    int score = 0;  // the counted (first finished) attempt's
    int moves = 0;
    int best = 0;   // the best finished attempt of the day
    std::string code;
};

class MatchRecorder : public Brackle::Singleton::MonoSingleton<MatchRecorder> {
public:
    static constexpr const char* FILE_NAME = "replayRecording.dat";
    static constexpr const char* DAILY_FILE_NAME = "replayRecordingDaily.dat";
    static constexpr const char* RECENT_FILE_NAME = "recentGames.dat";
    static constexpr const char* DAILY_RESULTS_FILE_NAME = "dailyChallenge.dat";
    static constexpr std::size_t RECENT_KEPT = 20;
    // A playback turns pieces as the recorded game did, whatever rotations the watcher has: it
    // gets this many, which no game uses up, and spends none of the player's.
    static constexpr int PLAYBACK_ROTATIONS = 1'000'000;
    // Days of daily results kept (older ones no longer count for anything shown).
    static constexpr std::size_t DAILY_DAYS_KEPT = 400;

    void Awake() override;
    void SetPersistentDataPath(std::string dir);
    // Reads the recent games and the daily results (also done at Awake when a path is set).
    void LoadRecords();

    // The authored band lists, which codes name by checksum; set by the game screen.
    void SetKnownBands(std::vector<std::vector<Difficulty>> lists) { knownBands = std::move(lists); }
    ReplayDecoded Decode(std::string_view code) const { return DecodeReplayCode(code, knownBands); }

    // Plays a finished game's record on the match value (set by the game): empty when it plays
    // back, else why not. A code that does not is never shown or kept. A playback's own record
    // is not asked again: it was checked before the playback began.
    void SetPlayableCheck(std::function<std::string(const ReplayRecord&)> check) { playableCheck = std::move(check); }

    // ---- Mode.
    MatchMode Mode() const { return mode; }
    // Detached games (the daily, a playback) never touch the ordinary game's saved game, best
    // or rotations.
    bool Detached() const { return mode != MatchMode::Ordinary; }
    // The same answers of the running recorder, false where there is none: the daily and a
    // code's playback keep their hands off the ordinary game's saved game, best and rotations.
    static bool DetachedGame() { return IsAlive() && Instance().Detached(); }
    static bool InMode(MatchMode m) { return IsAlive() && Instance().Mode() == m; }
    // `start`: what every new game of a detached mode is dealt from instead of the player's own
    // start (the day's deal, the code's start).
    void SetMode(MatchMode m, std::optional<ReplayStart> start = std::nullopt) {
        mode = m;
        pinned = m == MatchMode::Ordinary ? std::nullopt : std::move(start);
        readAhead.reset();
    }
    const std::optional<ReplayStart>& PinnedStart() const { return pinned; }
    // The running game's start: pinned for a daily or a playback.
    const ReplayStart& GameStart() const { return current.start; }
    bool HasGame() const { return hasGame; }

    // ---- Recording.
    // A new game begins from `ownStart` (its seed: the deal source's state now) or from the
    // mode's start. Returns the start taken, whose seed the deal source must go on from.
    const ReplayStart& BeginGame(ReplayStart ownStart);
    // The deal source's state after each deal, which the recording file carries for a resume.
    void NoteDealState(std::uint64_t state) { dealState = state; }
    void RecordDrop(int slot, int row, int col);
    void RecordRotate(int slot);
    // The saved game was resumed: `moves` is its move count. A recording that matches it goes
    // on (with a resume mark) and gives the deal source's state to go on from; one that does
    // not is dropped, and the game is not shareable.
    std::optional<std::uint64_t> ResumeGame(int moves);
    // The mode's recording file read ahead of the resume (whose saved game it may decide on):
    // its start, or nullptr when there is none that reads. The next ResumeGame goes on from
    // what was read here rather than reading again; a new game or another mode drops it.
    const ReplayStart* ReadAheadRecording();
    // The running game's code; empty when it has none (no game, a lost recording, a playback).
    std::string CurrentCode() const;
    const ReplayRecord& Current() const { return current; }
    // The recording file's next bytes, for the saved game's unit; none when nothing is recorded.
    std::optional<RecordJournal::Entry> FileEntry() const;
    // The game ended: its code joins the recent games (and the daily results for a daily).
    void FinishGame(int score, int moves, std::int64_t now);
    // The code of the last finished game of this launch; empty before one.
    const std::string& LastFinishedCode() const { return lastFinished; }

    const std::vector<FinishedGame>& RecentGames() const { return recent; }
    const std::vector<DailyResult>& DailyResults() const { return daily; }
    const DailyResult* DailyResultOf(std::int32_t day) const;
    int DaysInARowAt(std::int32_t today) const;

    // File codecs, for tests and the fuzzers.
    static std::vector<std::uint8_t> EncodeRecordingFile(const ReplayRecord& record, std::uint64_t dealState, int drops);
    struct RecordingFile {
        ReplayRecord record;
        std::uint64_t dealState = 0;
        int drops = 0;
    };
    static std::optional<RecordingFile> DecodeRecordingFile(std::span<const std::uint8_t> bytes);

private:
    struct ReadRecording {
        bool found = false;  // the file is there (read or not)
        std::optional<RecordingFile> file;
    };
    ReadRecording ReadRecordingFile() const;
    std::string PathOf(const char* name) const;
    const char* RecordingFileName() const { return mode == MatchMode::Daily ? DAILY_FILE_NAME : FILE_NAME; }
    void WriteRecent() const;
    void WriteDaily() const;

    std::string dataDir;
    MatchMode mode = MatchMode::Ordinary;
    std::optional<ReplayStart> pinned;
    ReplayRecord current;
    bool hasGame = false;
    bool recording = false;
    std::uint64_t dealState = 0;
    int drops = 0;  // the drops among the actions: the saved game's move count they must match
    std::string lastFinished;
    std::vector<FinishedGame> recent;
    std::vector<DailyResult> daily;
    std::vector<std::vector<Difficulty>> knownBands;
    std::function<std::string(const ReplayRecord&)> playableCheck;
    std::optional<ReadRecording> readAhead;
};

}  // namespace Brackle::Quillory::Main
