/*
 * Points the match recorder and the saved-game store at another match, then loads the game scene
 * again so that it starts from what they hold. A switch keeps one order: save and flush the match
 * being left, set the recorder's mode, set the store's suspension, fill its data model, reload.
 * The two starts return an empty string once the switch is made, else the reason for refusing. A
 * replay record is first played on a separate Match value, so a refused one leaves the recorder,
 * the store and the running game as they were.
 */
#include "game/MatchModes.h"

#include "data/MatchRecorder.h"
#include "data/SaveGameManager.h"
#include "data/remote/RemoteValues.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "match/Match.h"
#include "session/InGameState.h"
#include "session/MatchContent.h"
#include "session/ScoreManager.h"
#include "session/rules/DailyRules.h"
#include "tutorial/TutorialInGame.h"
#include "ui/splash/ShowSplash.h"

namespace Brackle::Quillory::Main::MatchModes {

namespace {

void ReloadGameScreen() {
    if (Brackle::Engine::Runtime* rt = Brackle::Engine::Runtime::Current()) rt->Scenes().LoadScene(ShowSplash::GAME_SCENE);
}

// What is queued for the current file lands before the store turns to another one.
void LeaveCurrentFile(SaveGameManager& store) {
    // A suspended store means a playback is on, whose match must not be written, and an ended
    // match is not saved again. The flush below runs in either case, for writes queued earlier.
    if (!store.Suspended() && InGameState::IsAlive() && !InGameState::Instance().IsGameOver()) store.SaveGame();
    store.FlushPendingWrites();
}

}  // namespace

ReplayStart DailyStart(std::int32_t day) {
    ReplayStart s;
    s.seed = DailySeedOf(day);
    s.dailyDay = day;
    if (ScoreManager::IsAlive()) s.bands = ScoreManager::Instance().normalDifficultiesData;
    // With no ScoreManager, or an empty list, one fixed band stands in, so that startBand 0 names
    // a band that exists.
    if (s.bands.empty()) s.bands.push_back(Difficulty{-1, {1, 1, 1, 1}, 4, 2, 0, 0});
    s.startBand = 0;
    const RemoteValues& built = RemoteValues::BuiltIn();
    s.minTilesTotal = built.MinTilesTotal();
    s.maxTilesTotal = built.MaxTilesTotal();
    s.obstacleInterval = built.ObstacleInterval();
    s.freeRotatePerMatch = built.FreeRotatePerMatch();
    return s;
}

// The recorder and the store are tested here once; StartDaily and StartPlayback then use their
// Instance() without asking again. A missing tutorial does not stop a switch.
std::string WhyNotNow() {
    if (!MatchRecorder::IsAlive() || !SaveGameManager::IsAlive() || !InGameState::IsAlive())
        return "the game screen is not running";
    if (TutorialInGame::IsAlive() && TutorialInGame::Instance().IsScriptedMatch()) return "finish the tutorial first";
    if (InGameState::Instance().IsDrag()) return "a piece is being moved";
    return {};
}

std::string StartDaily(std::int64_t now) {
    if (std::string why = WhyNotNow(); !why.empty()) return why;
    const std::int32_t day = UtcDayOf(now);
    MatchRecorder& recorder = MatchRecorder::Instance();
    SaveGameManager& store = SaveGameManager::Instance();
    LeaveCurrentFile(store);
    recorder.SetMode(MatchMode::Daily, DailyStart(day));
    // Lifted only after LeaveCurrentFile, which reads this flag to keep a playback's match out of
    // the files.
    store.SetSuspended(false);
    store.SetFileName(DAILY_SAVE_FILE_NAME);
    store.Load();
    // An unfinished daily of another day is over: today's deal starts afresh.
    if (store.DataModel().isSave) {
        // A save without a readable recording is dropped too, as its day is unknown. A save of day
        // 100 met on day 101 loses isSave in the loaded model, so the scene deals anew.
        const ReplayStart* saved = recorder.ReadAheadRecording();
        if (!saved || saved->dailyDay != day) store.DataModel().isSave = false;
    }
    Brackle::Engine::Debug::Log("Daily: " + DateTextOf(day) + (store.DataModel().isSave ? " resumed" : " started"));
    ReloadGameScreen();
    return {};
}

namespace {
const char* RefusalText(MatchRefusal r) {
    switch (r) {
        case MatchRefusal::None: return "refused";
        case MatchRefusal::NoSuchSlot: return "there is no such slot";
        case MatchRefusal::EmptySlot: return "the slot is empty";
        case MatchRefusal::DoesNotFit: return "the piece does not fit there";
        case MatchRefusal::NotScriptedCell: return "the cell is not allowed";
        case MatchRefusal::GameOver: return "the game is already over";
        case MatchRefusal::NeverTurns: return "the piece never turns";
        case MatchRefusal::NoRotationLeft: return "no rotation is left";
    }
    return "refused";
}

// Why a whole code is refused before any of its actions is tried.
std::string CannotBePlayedText(std::string_view why) {
    std::string text = "the replay code cannot be played: ";
    text += why;
    return text;
}
}  // namespace

// Counts from 1 for the reader: index 0 is told as action 1.
std::string ActionRefusedText(std::size_t index, std::string_view why) {
    std::string text = "the replay code's action " + std::to_string(index + 1) + " cannot be played: ";
    text += why;
    return text;
}

std::string CheckPlayable(const ReplayRecord& record) {
    try {
        MatchRules rules = LoadMatchRules();
        const ReplayStart& s = record.start;
        // The band only moves forward, so the list from the starting band on deals as the whole.
        const std::vector<Difficulty> bands(s.bands.begin() + s.startBand, s.bands.end());
        // Both lists get the recorded bands, so it makes no difference which one the match reads.
        // With five bands and startBand 2, they hold bands 2, 3 and 4.
        rules.easyBands = rules.normalBands = bands;
        rules.firstFiveMatchEasy = rules.autoLevel = rules.levelFromMatchNumber = false;
        rules.minTilesTotal = s.minTilesTotal;
        rules.maxTilesTotal = s.maxTilesTotal;
        rules.obstacleInterval = s.obstacleInterval;
        rules.freeRotatePerMatch = s.freeRotatePerMatch;
        Match match(std::move(rules));
        MatchStart start;
        start.matchNumber = 1000;
        start.rotateItems = MatchRecorder::PLAYBACK_ROTATIONS;
        match.Start(start, s.seed);
        for (std::size_t i = 0; i < record.actions.size(); ++i) {
            const ReplayAction& a = record.actions[i];
            // Of drop, resume, drop only the first drop is tried here; a later action that fails
            // is found by ReplayPlayer while it plays.
            if (a.kind == ReplayActionKind::Resume) break;
            const MatchOutcome& o = a.kind == ReplayActionKind::Drop ? match.Drop(a.slot, a.row, a.col) : match.Rotate(a.slot);
            if (!o.accepted) return ActionRefusedText(i, RefusalText(o.refusal));
        }
        return {};
    } catch (const std::exception& e) {
        // An exception from loading the rules or from the match refuses the code as a whole, not
        // one action.
        return CannotBePlayedText(e.what());
    }
}

std::string StartPlayback(const ReplayRecord& record) {
    if (std::string why = WhyNotNow(); !why.empty()) return why;
    std::string why;
    if (!ReplayRecordEncodable(record, &why)) return CannotBePlayedText(why);
    if (std::string refused = CheckPlayable(record); !refused.empty()) return refused;
    SaveGameManager& store = SaveGameManager::Instance();
    LeaveCurrentFile(store);
    MatchRecorder::Instance().SetMode(MatchMode::Playback, record.start);
    // Set after LeaveCurrentFile, which would otherwise skip saving the player's own match.
    store.SetSuspended(true);
    SaveGameModel fresh;
    fresh.OnInit();
    fresh.isSave = false;
    store.SetDataModel(std::move(fresh));
    ReloadGameScreen();
    return {};
}

// Does not ask WhyNotNow, so ReplayPlayer::Fail can call it even in the middle of a drag.
void BackToOrdinary() {
    if (!MatchRecorder::IsAlive() || !SaveGameManager::IsAlive()) return;
    SaveGameManager& store = SaveGameManager::Instance();
    // A playback leaves the store's file name as it was, so the name alone cannot show that the
    // own game is on; the recorder is asked as well.
    if (!MatchRecorder::Instance().Detached() && store.FileName() == SaveGameManager::FILE_NAME) return;
    LeaveCurrentFile(store);
    MatchRecorder::Instance().SetMode(MatchMode::Ordinary);
    store.SetSuspended(false);
    store.SetFileName(SaveGameManager::FILE_NAME);
    store.Load();
    ReloadGameScreen();
}

}  // namespace Brackle::Quillory::Main::MatchModes
