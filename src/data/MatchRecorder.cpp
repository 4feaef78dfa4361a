/*
 * Follows a game from its start through drops and rotations to a replay code, and keeps the lists
 * of finished games and daily results. BeginGame or ResumeGame opens the record, RecordDrop and
 * RecordRotate append to it, and FinishGame encodes and closes it. The flag `recording` gates that
 * path: once it falls, the game has neither a code nor recording bytes until the next begin or
 * resume. FileEntry hands the running record out as bytes for its caller to write, while the two
 * JSON lists are written here when a game ends.
 */
#include "data/MatchRecorder.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/engine/Clock.h"
#include "platform/engine/FileOps.h"
#include "platform/engine/JsonLimits.h"
#include "platform/engine/Log.h"
#include "session/rules/DailyRules.h"

namespace Brackle::Quillory::Main {

using nlohmann::json;

namespace {

constexpr std::uint8_t MAGIC[4] = {'Q', 'R', 'R', '1'};

void PutU64(std::vector<std::uint8_t>& out, std::uint64_t v) {
    for (int k = 0; k < 8; ++k) out.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
}
// Reads eight bytes without a length check, so the caller must have made sure they are there;
// DecodeRecordingFile does so with its minimum size.
std::uint64_t GetU64(std::span<const std::uint8_t> b) {
    std::uint64_t v = 0;
    for (int k = 0; k < 8; ++k) v |= static_cast<std::uint64_t>(b[static_cast<std::size_t>(k)]) << (8 * k);
    return v;
}

// Missing, oversized, damaged and non-object files all give nullopt, so LoadRecords needs one test
// and starts with an empty list. Size and depth are checked before the parser sees the text.
std::optional<json> ReadJsonRecord(const std::string& path) {
    auto bytes = Brackle::Engine::FileOps::Get().ReadAll(path);
    if (!bytes) return std::nullopt;
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    if (text.size() > Brackle::Engine::MAX_JSON_DOCUMENT_BYTES || !Brackle::Engine::JsonDepthWithin(text)) {
        Brackle::Engine::Debug::LogWarning(RecordJournal::FileNameOf(path) + ": too large or too deep, read as empty");
        return std::nullopt;
    }
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Brackle::Engine::Debug::LogWarning(RecordJournal::FileNameOf(path) + ": damaged, read as empty");
        return std::nullopt;
    }
    return j;
}

// A wrong type or a number that T cannot hold counts as a missing member. A score of 3000000000
// does not fit a 32-bit int and gives the fallback 0 instead of wrapping to a negative one.
template <class T>
T Field(const json& j, const char* key, T fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if constexpr (std::is_same_v<T, std::string>) {
        return it->is_string() ? it->get<std::string>() : fallback;
    } else {
        if (!it->is_number_integer()) return fallback;
        const long long v = it->get<long long>();
        if (v < static_cast<long long>(std::numeric_limits<T>::min()) || v > static_cast<long long>(std::numeric_limits<T>::max()))
            return fallback;
        return static_cast<T>(v);
    }
}

bool WriteJsonRecord(const std::string& path, const json& j) {
    const bool ok = Brackle::Engine::AtomicWriteFile(path, j.dump());
    if (!ok) Brackle::Engine::Debug::LogError("Can's save: " + RecordJournal::FileNameOf(path));
    return ok;
}

}  // namespace

void MatchRecorder::Awake() {
    if (gameObject() && !AwakeSingleton()) return;
    if (!dataDir.empty()) LoadRecords();
}

void MatchRecorder::SetPersistentDataPath(std::string dir) { dataDir = std::move(dir); }

std::string MatchRecorder::PathOf(const char* name) const { return Brackle::Engine::JoinPath(dataDir, name); }

void MatchRecorder::LoadRecords() {
    recent.clear();
    daily.clear();
    if (auto j = ReadJsonRecord(PathOf(RECENT_FILE_NAME)); j && j->contains("games") && (*j)["games"].is_array()) {
        for (const json& g : (*j)["games"]) {
            if (!g.is_object()) continue;
            FinishedGame f{Field<std::string>(g, "code", ""), Field<int>(g, "score", 0), Field<int>(g, "moves", 0),
                           Field<std::int64_t>(g, "finishedAt", 0), Field<std::int32_t>(g, "dailyDay", -1)};
            if (f.code.empty() || f.code.size() > MAX_REPLAY_CODE_LENGTH) continue;
            recent.push_back(std::move(f));
        }
        // New games are appended, so the oldest stand in front: of 23 stored games the first 3 go.
        if (recent.size() > RECENT_KEPT) recent.erase(recent.begin(), recent.end() - static_cast<std::ptrdiff_t>(RECENT_KEPT));
    }
    if (auto j = ReadJsonRecord(PathOf(DAILY_RESULTS_FILE_NAME)); j && j->contains("days") && (*j)["days"].is_array()) {
        for (const json& d : (*j)["days"]) {
            if (!d.is_object()) continue;
            DailyResult r{Field<std::int32_t>(d, "day", -1), Field<int>(d, "score", 0), Field<int>(d, "moves", 0),
                          Field<int>(d, "best", 0), Field<std::string>(d, "code", "")};
            if (r.day < 0) continue;
            daily.push_back(std::move(r));
        }
        // std::unique drops only neighbouring duplicates, so the sort has to come first.
        // FinishGame also relies on this order to find the oldest day.
        std::sort(daily.begin(), daily.end(), [](const DailyResult& a, const DailyResult& b) { return a.day < b.day; });
        daily.erase(std::unique(daily.begin(), daily.end(), [](const DailyResult& a, const DailyResult& b) { return a.day == b.day; }),
                    daily.end());
    }
}

const ReplayStart& MatchRecorder::BeginGame(ReplayStart ownStart) {
    if (pinned) {
        // Copied, not moved: the next game of the same mode starts from it again.
        current.start = *pinned;
    } else {
        current.start = std::move(ownStart);
    }
    readAhead.reset();
    dealState = current.start.seed;
    current.actions.clear();
    drops = 0;
    hasGame = true;
    recording = ReplayRecordEncodable(current);
    if (!recording) Brackle::Engine::Debug::LogWarning("Replay: this game's start cannot be recorded; it will have no code");
    return current.start;
}

void MatchRecorder::RecordDrop(int slot, int row, int col) {
    if (!recording) return;
    // One move left out would make later actions play on a different board, so the whole recording
    // ends here.
    if (slot < 0 || slot >= REPLAY_MAX_SLOTS || row < 0 || row >= REPLAY_MAX_CELLS || col < 0 || col >= REPLAY_MAX_CELLS) {
        Brackle::Engine::Debug::LogWarning("Replay: a move outside what a code can hold; this game will have no code");
        recording = false;
        return;
    }
    current.actions.push_back({ReplayActionKind::Drop, static_cast<std::uint8_t>(slot), static_cast<std::uint8_t>(row),
                               static_cast<std::uint8_t>(col)});
    ++drops;
}

void MatchRecorder::RecordRotate(int slot) {
    if (!recording || slot < 0 || slot >= REPLAY_MAX_SLOTS) return;
    current.actions.push_back({ReplayActionKind::Rotate, static_cast<std::uint8_t>(slot), 0, 0});
}

std::optional<std::uint64_t> MatchRecorder::ResumeGame(int moves) {
    hasGame = true;
    // Off until a matching recording is found, so each early return leaves the game without a
    // code.
    recording = false;
    ReadRecording read = readAhead ? std::move(*readAhead) : ReadRecordingFile();
    readAhead.reset();
    if (mode == MatchMode::Playback) return std::nullopt;
    std::optional<RecordingFile>& file = read.file;
    // The counts tell whether both files come from the same moment: a recording with 12 drops does
    // not belong to a saved game of 11 moves.
    if (!file || file->drops != moves) {
        // A saved game from before recordings existed, or a damaged recording: play on unrecorded.
        if (read.found) Brackle::Engine::Debug::LogWarning(std::string(RecordingFileName()) + ": does not match the saved game; this game will have no code");
        current = ReplayRecord{};
        return std::nullopt;
    }
    current = std::move(file->record);
    // The mark is no drop, so `drops` keeps the stored count and still matches after another save
    // and resume.
    current.actions.push_back({ReplayActionKind::Resume, 0, 0, 0});
    drops = file->drops;
    dealState = file->dealState;
    recording = ReplayRecordEncodable(current);
    return dealState;
}

MatchRecorder::ReadRecording MatchRecorder::ReadRecordingFile() const {
    ReadRecording read;
    // In playback RecordingFileName would give the ordinary game's file, which must not be read
    // for a playback.
    if (mode == MatchMode::Playback) return read;
    const auto bytes = Brackle::Engine::FileOps::Get().ReadAll(PathOf(RecordingFileName()));
    // Kept apart from the decoding, so ResumeGame warns about a file it could not use but stays
    // silent about one that is absent.
    read.found = bytes.has_value();
    if (bytes) read.file = DecodeRecordingFile(*bytes);
    return read;
}

const ReplayStart* MatchRecorder::ReadAheadRecording() {
    readAhead = ReadRecordingFile();
    // The pointer leads into `readAhead`, so it is good only until the next ResumeGame, BeginGame,
    // SetMode or read-ahead.
    return readAhead->file ? &readAhead->file->record.start : nullptr;
}

std::string MatchRecorder::CurrentCode() const {
    if (!recording || !hasGame) return {};
    return EncodeReplayCode(current, knownBands);
}

std::optional<RecordJournal::Entry> MatchRecorder::FileEntry() const {
    // A playback is left out because its bytes would go under the ordinary game's file name.
    if (!recording || !hasGame || mode == MatchMode::Playback || dataDir.empty()) return std::nullopt;
    return RecordJournal::Entry{RecordingFileName(),
                                EncodeRecordingFile(current, dealState, drops)};
}

void MatchRecorder::FinishGame(int score, int moves, std::int64_t now) {
    if (!hasGame) return;
    // Cleared first, so a second call for the same game adds nothing.
    hasGame = false;
    std::string code = recording ? EncodeReplayCode(current, knownBands) : std::string();
    recording = false;
    if (code.empty()) return;
    // A playback's actions were played on the match value before it began, and the screen took
    // each one since: they are not checked again.
    const std::string why = mode != MatchMode::Playback && playableCheck ? playableCheck(current) : std::string();
    // No check set also gives an empty reason, and the code is then accepted.
    if (!why.empty()) {
        Brackle::Engine::Debug::LogError("Replay: this game's code does not play back, so it is not kept: " + why);
        return;
    }
    lastFinished = code;
    if (mode == MatchMode::Playback || dataDir.empty()) return;
    recent.push_back({code, score, moves, now, current.start.dailyDay});
    if (recent.size() > RECENT_KEPT) recent.erase(recent.begin());
    WriteRecent();
    if (mode != MatchMode::Daily || current.start.dailyDay < 0) return;
    const std::int32_t day = current.start.dailyDay;
    auto it = std::find_if(daily.begin(), daily.end(), [day](const DailyResult& r) { return r.day == day; });
    // Later attempts change `best` alone: 300 points and then 450 leave score 300 with the first
    // game's moves and code, and best 450.
    if (it == daily.end()) {
        daily.push_back({day, score, moves, score, code});  // the first finished attempt counts
        std::sort(daily.begin(), daily.end(), [](const DailyResult& a, const DailyResult& b) { return a.day < b.day; });
        if (daily.size() > DAILY_DAYS_KEPT) daily.erase(daily.begin());
    } else {
        it->best = std::max(it->best, score);
    }
    WriteDaily();
}

const DailyResult* MatchRecorder::DailyResultOf(std::int32_t day) const {
    for (const DailyResult& r : daily)
        if (r.day == day) return &r;
    return nullptr;
}

int MatchRecorder::DaysInARowAt(std::int32_t today) const {
    std::vector<std::int32_t> days;
    days.reserve(daily.size());
    // `daily` is kept sorted with one entry per day, so DaysInARow gets ascending days without
    // repeats.
    for (const DailyResult& r : daily) days.push_back(r.day);
    return DaysInARow(days, today);
}

void MatchRecorder::WriteRecent() const {
    json games = json::array();
    for (const FinishedGame& g : recent)
        games.push_back(json{{"code", g.code}, {"score", g.score}, {"moves", g.moves}, {"finishedAt", g.finishedAt}, {"dailyDay", g.dailyDay}});
    WriteJsonRecord(PathOf(RECENT_FILE_NAME), json{{"games", std::move(games)}});
}

// The date text is extra: LoadRecords goes by "day" and never reads it back.
void MatchRecorder::WriteDaily() const {
    json days = json::array();
    for (const DailyResult& r : daily)
        days.push_back(json{{"day", r.day}, {"date", DateTextOf(r.day)}, {"score", r.score}, {"moves", r.moves}, {"best", r.best}, {"code", r.code}});
    WriteJsonRecord(PathOf(DAILY_RESULTS_FILE_NAME), json{{"days", std::move(days)}});
}

// Layout: magic at 0, deal state at 4, drops at 12, the record's bytes from 20, and a CRC of all
// that in the last four bytes. DecodeRecordingFile reads by these offsets, so both must change
// together.
std::vector<std::uint8_t> MatchRecorder::EncodeRecordingFile(const ReplayRecord& record, std::uint64_t dealState, int drops) {
    std::vector<std::uint8_t> out(MAGIC, MAGIC + 4);
    PutU64(out, dealState);
    PutU64(out, static_cast<std::uint64_t>(std::max(drops, 0)));
    const std::vector<std::uint8_t> code = EncodeReplayBytes(record);
    out.insert(out.end(), code.begin(), code.end());
    const std::uint32_t crc = Crc32(out);
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(crc >> (8 * k)));
    return out;
}

std::optional<MatchRecorder::RecordingFile> MatchRecorder::DecodeRecordingFile(std::span<const std::uint8_t> bytes) {
    // At least 29 bytes, so the fixed reads below stay inside the input.
    if (bytes.size() < 4 + 16 + 5 + 4 || !std::equal(MAGIC, MAGIC + 4, bytes.begin())) return std::nullopt;
    const auto body = bytes.first(bytes.size() - 4);
    std::uint32_t stored = 0;
    for (int k = 0; k < 4; ++k) stored |= static_cast<std::uint32_t>(bytes[body.size() + static_cast<std::size_t>(k)]) << (8 * k);
    if (Crc32(body) != stored) return std::nullopt;
    RecordingFile f;
    f.dealState = GetU64(body.subspan(4));
    const std::uint64_t drops = GetU64(body.subspan(12));
    // Bounded before the cast, so the count fits an int.
    if (drops > 1'000'000) return std::nullopt;
    f.drops = static_cast<int>(drops);
    ReplayDecoded d = DecodeReplayBytes(body.subspan(20));
    if (!d.record) return std::nullopt;
    f.record = std::move(*d.record);
    return f;
}

}  // namespace Brackle::Quillory::Main
