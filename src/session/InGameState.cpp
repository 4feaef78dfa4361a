#include "session/InGameState.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <stdexcept>

#include "common/AdminLog.h"
#include "common/Helper.h"
#include "core/CreateGroupZone.h"
#include "core/GroupTiles.h"
#include "core/HolderBar.h"
#include "data/MatchRecorder.h"
#include "data/SaveGameManager.h"
#include "data/UserDataManager.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Device.h"
#include "platform/engine/Saturating.h"
#include "platform/engine/Settings.h"
#include "platform/engine/Threads.h"
#include "data/remote/RemoteValues.h"
#include "platform/engine/tween/TweenManager.h"
#include "sound/SoundManager.h"
#include "session/ScoreManager.h"
#include "session/ThemeManager.h"
#include "session/rules/RotationRules.h"

namespace Brackle::Quillory::Main {

using Brackle::Engine::SaturatingAdd;

namespace {
constexpr float ROTATE_EFFECT_DELAY = 0.4f;

// Stored numbers beyond these come from a damaged file, not from play: no game reaches them,
// and the arithmetic of the next moves could overflow on them.
constexpr int MAX_STORED_COUNT = 100'000'000;
constexpr int MAX_STORED_ROTATIONS = 1'000'000;
constexpr int MAX_STORED_CELL = 1'000;

bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

// A missing grid passes, since there is no number in it to check.
bool CellsPlausible(const std::optional<RowInt>& grid) {
    if (!grid || !grid->rows) return true;
    for (const ColInt& row : *grid->rows)
        for (const int v : row.cols)
            if (!InRange(v, -MAX_STORED_CELL, MAX_STORED_CELL)) return false;
    return true;
}

bool SavedGamePlausible(const SaveGameModel& m) {
    for (const int count : {m.score, m.matchCount, m.moveCount, m.liftCount})
        if (!InRange(count, 0, MAX_STORED_COUNT)) return false;
    // Unlike the counts above, the rotation numbers may be negative, within the same limit on both
    // sides.
    if (!InRange(m.freeRotate, -MAX_STORED_ROTATIONS, MAX_STORED_ROTATIONS) ||
        !InRange(m.rotateUsed, -MAX_STORED_ROTATIONS, MAX_STORED_ROTATIONS))
        return false;
    if (!CellsPlausible(m.holderArr)) return false;
    if (m.listGroup && m.listGroup->groupsInfo)
        for (const GroupSerialize& slot : *m.listGroup->groupsInfo)
            if (!CellsPlausible(slot.groupArr)) return false;
    return true;
}

// Holds the profile's saves for one move; what is still held when it goes (no saved game was
// written with it) is written as usual.
class HeldProfileSaves {
public:
    // A null profile makes the object do nothing, which is how a failed drop goes through the same
    // code.
    explicit HeldProfileSaves(UserDataManager* profile) : profile(profile) {
        if (profile) profile->HoldSaves();
    }
    ~HeldProfileSaves() {
        if (profile) profile->ReleaseHeldSaves();
    }
    // A copy would release the same hold a second time.
    HeldProfileSaves(const HeldProfileSaves&) = delete;
    HeldProfileSaves& operator=(const HeldProfileSaves&) = delete;
    UserDataManager* const profile;
};


RotationBalance BalanceOf(const InGameState& s) {
    const UserDataModel& profile = UserDataManager::Instance().DataModel();
    if (MatchRecorder::DetachedGame()) {
        const bool playback = MatchRecorder::Instance().Mode() == MatchMode::Playback;
        return RotationBalance{s.rotateAmountFree, playback ? MatchRecorder::PLAYBACK_ROTATIONS : 0, s.rotateUsed, 0};
    }
    return RotationBalance{s.rotateAmountFree, profile.rotateItem, s.rotateUsed, profile.tutorialRotate};
}
}  // namespace

void InGameState::Awake() {
    if (!AwakeSingleton()) return;
    if (links && !links->controller) links->controller = this;
    maxRotatePerMatch = RemoteValues::Current().FreeRotatePerMatch();
    SetRotateAmountFree(maxRotatePerMatch);
    // A given start brings its own free rotations, the same for every player.
    if (MatchRecorder::DetachedGame() && MatchRecorder::Instance().PinnedStart())
        SetRotateAmountFree(MatchRecorder::Instance().PinnedStart()->freeRotatePerMatch);
    if (SaveGameManager::IsAlive()) {
        SaveGameManager& store = SaveGameManager::Instance();
        store.SetSnapshotProvider(&InGameState::FillSaveGame);
        if (store.HasDataModel()) ResumeSavedGame(store.DataModel());
    }
    startPlayTime = Helper::GetTimestampSecond();
}

void InGameState::ResumeSavedGame(SaveGameModel& saved) {
    // Checked here, before the board, the score and the tray read the record.
    if (saved.isSave && !SavedGamePlausible(saved)) {
        Brackle::Log::AdminLog::LogError("Saved game: values out of range, starting a new game");
        saved.isSave = false;
    }
    if (!saved.isSave || IsScriptedMatch()) return;
    resumedSavedGame = true;
    SetRotateAmountFree(saved.freeRotate);
    moveCount = saved.moveCount;
    rotateUsed = saved.rotateUsed;
}

void InGameState::Start() {
    ISessionScreens* screens = links ? links->screens.Get() : nullptr;
    if (screens && RemoteValues::Current().ListVersion().CheckForceUpdate(Brackle::Engine::Application::version))
        screens->ShowForceUpdate();
    // The size checks keep the divisions below from dividing by zero. The factor turns screen
    // pixels into canvas units: a canvas 1080 wide on a screen 2160 wide gives 0.5.
    if (canvasRect && Brackle::Engine::Screen::width > 0 && Brackle::Engine::Screen::height > 0) {
        const Brackle::Engine::Vector2 size = canvasRect->RectSize();
        factorScreenDif = {size.x / static_cast<float>(Brackle::Engine::Screen::width),
                           size.y / static_cast<float>(Brackle::Engine::Screen::height)};
    }
    if (screens) closeAllConnection = screens->ConnectCloseAll([this] { PlayRotateEffect(); });
}

void InGameState::OnDestroy() {
    loadingAdTimeout.Kill();
    closeAllConnection.Disconnect();
    MonoSingleton::OnDestroy();
}

// ---- Rotations.

int InGameState::RotateAmountTotal() const { return BalanceOf(*this).RotateAmountTotal(); }

void InGameState::SetRotateAmountFree(int value) {
    if (match) match->SetFreeRotations(value);
    SetFree(value);
}

void InGameState::SetFree(int value) {
    rotateAmountFree = value;
    onRotate.Invoke(RotateAmountTotal());
}

void InGameState::DecreaseRotateOnRotate() {
    RotationBalance b = BalanceOf(*this);
    Main::DecreaseRotateOnRotate(b);
    if (!MatchRecorder::DetachedGame()) UserDataManager::Instance().DataModel().tutorialRotate = b.tutorialRotate;
    rotateUsed = b.rotateUsed;
    SetFree(b.rotateAmountFree);
}

void InGameState::IncreaseRotateOnRotate() {
    RotationBalance b = BalanceOf(*this);
    Main::IncreaseRotateOnRotate(b);
    if (!MatchRecorder::DetachedGame()) UserDataManager::Instance().DataModel().tutorialRotate = b.tutorialRotate;
    rotateUsed = b.rotateUsed;
    SetFree(b.rotateAmountFree);
}

void InGameState::PlayRotateEffect() {
    UserDataManager& profile = UserDataManager::Instance();
    const int n = profile.tempRotateClaimed;
    if (n <= 0) return;
    // Cleared before the effects are set up, so a second closing of the screens does not play the
    // same rotations again.
    profile.tempRotateClaimed = 0;
    const int k = RotateEffectCount(n);
    // The array has a fixed size, so RotateEffectCount must not return more than
    // MAX_ROTATE_EFFECTS; the shares beyond k stay 0 and are not played.
    std::array<int, MAX_ROTATE_EFFECTS> shares{};
    SplitRoundedUp(n, std::span<int>(shares.data(), static_cast<std::size_t>(k)));
    // The callback holds copies of what it needs and looks the effects up when the delay is over,
    // as they may have gone by then.
    Invoke(
        [k, shares, links = links] {
            ISessionEffects* effects = links ? links->sessionEffects.Get() : nullptr;
            if (!effects) return;
            for (int u = 0; u < k; ++u)
                effects->PlayRotateEffect(u, shares[static_cast<std::size_t>(u)], RotateEffectAngle(k, u));
        },
        ROTATE_EFFECT_DELAY);
}

// ---- Drags.

void InGameState::PickUp(int /*slot*/) {
    isDrag = true;
    if (match) match->CountLift();
    if (CreateGroupZone* tray = links ? links->tray.Get() : nullptr) tray->CancelPlayAnimRotate();
}

void InGameState::Release(int slot, std::optional<Cell> over) {
    CreateGroupZone& tray = Links().Tray();
    const auto& slots = tray.GroupTilesInfo();
    GroupTiles* piece = over && slot >= 0 && slot < static_cast<int>(slots.size())
                            ? slots[static_cast<std::size_t>(slot)]
                            : nullptr;
    const bool placed = piece != nullptr;
    // As the move is scored: a lesson step the move completes may unlock the streak after it.
    const bool streakAtDrop = !links || links->IsStreakUnlock();
    const bool scriptedAtDrop = IsScriptedMatch();
    const int followsBefore = follows;
    isEndDrag = true;
    {
        // The move's profile changes (a borrowed rotation charged, a finished match counted)
        // reach the disk with the move's saved game, as one unit.
        const HeldProfileSaves move(placed && UserDataManager::IsAlive() ? &UserDataManager::Instance() : nullptr);
        Links().Board().TurnOffHolders();
        if (links && links->lesson) links->lesson->OnEndDragGroup();
        // The value plays the drop as the scene scores it, with the lesson's answers of now.
        const MatchOutcome* drop = nullptr;
        DropScore dropScore;
        if (placed && ValueLeads()) {
            CatchUpRotationItems();
            match->SetStreakUnlocked(streakAtDrop);
            // A scripted match accepts the anchor its lesson accepted: this drop's own.
            if (scriptedAtDrop) match->SetScripted(true, std::span<const Cell>(&*over, 1));
            else if (match->IsScripted()) match->SetScripted(false);
            drop = &match->Drop(slot, over->x, over->y);
            // The scene accepted it: a refusal here is a fault the debug check reports.
            if (!drop->accepted) drop = nullptr;
            else dropScore = DropScore::Of(*drop, match->ScoreNumbers());
        }
        if (placed) {
            RecordDrop(slot, *over);
            CarryOutMove(*piece, *over, drop ? &dropScore : nullptr);
        }
        onEndDrag.Run();
        if (placed) {
            CompleteIfWaiting(NextStepCondition::PUT_ON_BOARD);
            RotationBalance b = BalanceOf(*this);
            switch (SettleBorrowedRotation(b)) {
                case Settle::Charged:
                    rotateAmountFree = b.rotateAmountFree;
                    if (!MatchRecorder::DetachedGame()) UserDataManager::Instance().RotateChangeAmount(-1, false);
                    break;
                case Settle::Forgiven: SetFree(b.rotateAmountFree); break;
                case Settle::None: break;
            }
            tray.RefreshGroups();
            if (tray.CheckIsGameOver()) SetIsGameOver(true);
            moveCount += 1;
            if (ValueLeads() && (follows != followsBefore || IsScriptedMatch() != scriptedAtDrop || !drop)) {
                // The lesson laid out its next match inside the move, or its scripted match ended
                // with it (the scene's refill is an ordinary one): the value takes the result over.
                FollowScene(MatchAction::Scripted);
            } else if (drop) {
                Publish(*drop);
            }
            if (isGameOver && !IsScriptedMatch() && MatchRecorder::IsAlive())
                MatchRecorder::Instance().FinishGame(Links().ScoreKeeper().Score(), moveCount,
                                                     Brackle::Engine::WallClock::Get().NowUnixSeconds());
            if (!IsScriptedMatch() && SaveGameManager::IsAlive()) SaveGameManager::Instance().SaveMove(move.profile);
            // Settings the move's unit did not take (a lesson's move, no saved game beside
            // them) are written after it, on the records' writer: the move waits for no disk.
            Brackle::Engine::PlayerPrefs::SaveInBackground(Brackle::Engine::SerialWorker::Shared());
            if (!isGameOver) CompleteIfWaiting(NextStepCondition::IS_NOT_GAMEOVER);
        }
        onApplicationPauseEvent.Clear();
    }
    isDrag = false;
    isEndDrag = false;
}

void InGameState::RecordDrop(int slot, Cell at) const {
    if (IsScriptedMatch() || !MatchRecorder::IsAlive()) return;
    MatchRecorder::Instance().RecordDrop(slot, at.x, at.y);
}

// The accepted drop, one way: the header shows the placed piece, the ad policy counts the move,
// the board places the piece and reports what it released, and the header shows the release. The
// numbers are the match value's drop (`drop`); without one the header counts them itself.
void InGameState::CarryOutMove(GroupTiles& piece, Cell at, const DropScore* drop) {
    ScoreManager& score = Links().ScoreKeeper();
    if (drop) score.ShowPutDown(*drop);
    else score.PutOnBoardScore();
    // A playback's moves are no moves of the player's: they bring no ad.
    const bool playback = MatchRecorder::InMode(MatchMode::Playback);
    if (IAdPolicy* ads = links ? links->ads.Get() : nullptr; ads && !playback) ads->CountMove();
    PlaySound(SoundInfoType::TILE);
    const DropOutcome outcome = Links().Board().SetTilesAndScore(piece, at.x, at.y);
    if (drop) score.ShowRelease(*drop, outcome.posTxtScore);
    else score.CalculateScore(outcome.releasedCount, 0, outcome.posTxtScore);
}

// The flag is set even without links; the screen is shown for true alone, so clearing the flag
// does not close it.
void InGameState::SetIsGameOver(bool value) {
    isGameOver = value;
    if (!value || !links) return;
    if (ISessionScreens* screens = links->screens.Get()) screens->ShowOutOfSpace();
}

// ---- Games.

void InGameState::SetupNewMatch(bool inIsReset) {
    if (endedBeforeRestart) return;  // recorded already
    isReset = inIsReset;
    // A detached game is no match of the player's: nothing of it is counted in the profile.
    if (MatchRecorder::DetachedGame()) return;
    UserDataManager& profile = UserDataManager::Instance();
    const int m = profile.DataModel().matchCount;
    profile.SetNewMatch(true);
    profile.FinishMatch();
    profile.AddPlayTime(Helper::GetTimestampSecond() - startPlayTime);
    onMatchEnd.Invoke(m);
    profile.ResetPlayTime();
}

void InGameState::EndMatchBeforeRestart(bool inIsReset) {
    if (endedBeforeRestart) return;
    if (SaveGameManager::IsAlive()) SaveGameManager::Instance().RestartGame();
    SetupNewMatch(inIsReset);
    endedBeforeRestart = true;
}

void InGameState::WaitToRestartGame(bool inIsReset) {
    if (inIsReset) SetupNewMatch(true);
    endedBeforeRestart = false;
    restarting = true;
    SaveGameManager::Instance().RestartGame();
    ThemeManager::Instance().RestartGame();
    Links().ScoreKeeper().RestartGame();
    Links().Board().RestartGame();
    rotateAmountFree = maxRotatePerMatch;
    onRotate.Invoke(SaturatingAdd(RotateAmountTotal(), -std::max(UserDataManager::Instance().tempRotateClaimed, -INT_MAX)));
    Links().Tray().RestartGame();
    // A given start brings its own free rotations, the same for every player.
    if (MatchRecorder::DetachedGame() && MatchRecorder::Instance().HasGame()) SetRotateAmountFree(MatchRecorder::Instance().GameStart().freeRotatePerMatch);
    rotateUsed = 0;
    startPlayTime = Helper::GetTimestampSecond();
    moveCount = 0;
    isGameOver = false;
    restarting = false;
    if (match) FollowScene(MatchAction::Restart);
}

void InGameState::StopPlayGame(bool isStop) {
    ISessionScreens* screens = links ? links->screens.Get() : nullptr;
    if (!screens) return;
    // The timer of an earlier call is stopped first, or it would take away a cover that this call
    // has just put up.
    loadingAdTimeout.Kill();
    if (!isStop) {
        screens->ShowLoadingAd(false);
        return;
    }
    screens->ShowLoadingAd(true);
    // Whatever the ad does, the cover goes after a few seconds.
    loadingAdTimeout = Brackle::Engine::TweenManager::Shared().DelayedCall(
        LOADING_AD_MAX_SECONDS,
        [links = links] {
            if (ISessionScreens* s = links->screens.Get()) s->ShowLoadingAd(false);
        },
        true);
}

// ---- Pause and resume.

void InGameState::OnApplicationPause(bool paused) {
    if (paused) {
        startPauseTime = Helper::GetTimestampSecond();
        UserDataManager::Instance().AddPlayTime(startPauseTime - startPlayTime);
        return;
    }
    const std::int64_t now = Helper::GetTimestampSecond();
    startPlayTime = now;
    // A drag cut by the pause ends as a failed drop: the piece goes back to its slot (the
    // piece's own pause work reports it let go over no cell).
    onApplicationPauseEvent.Run();
    if (IAdPolicy* ads = links ? links->ads.Get() : nullptr; isShowAdOnPause && ads) {
        if (now - startPauseTime >= ads->TimePauseApp() && ads->IsShowForceAdPauseApp()) ads->ShowForceAd(1, "Off", {});
    }
    isShowAdOnPause = true;
}

// ---- The match value.

void InGameState::SetMatchRules(MatchRules rules) {
    try {
        match.emplace(std::move(rules));
    } catch (const std::invalid_argument& e) {
        // Content no match can be played with: the scene plays as it can, without a value.
        Brackle::Log::AdminLog::LogError(std::string("Match value: ") + e.what() + "; the game keeps none");
        match.reset();
    }
}

void InGameState::TrayLaidOut() {
    // A restart follows once its own counters are reset (WaitToRestartGame).
    if (!match || restarting) return;
    FollowScene(IsScriptedMatch() ? MatchAction::Scripted
                : resumedSavedGame ? MatchAction::Resume
                                   : MatchAction::Start);
    resumedSavedGame = false;
}

void InGameState::Turned(int slot) {
    if (ValueLeads()) {
        CatchUpRotationItems();
        if (IsScriptedMatch() != match->IsScripted()) match->SetScripted(IsScriptedMatch());
        Publish(match->Rotate(slot));
    }
}

void InGameState::StreakRanOut() {
    if (ValueLeads()) Publish(match->EndStreak());
}

void InGameState::CatchUpRotationItems() {
    if (const int received = BalanceOf(*this).rotateItem - match->Rotations().rotateItem; received != 0)
        match->AddRotationItems(received);
}

MatchLayout InGameState::SceneLayout() const {
    const SessionLinks& parts = Links();
    const HolderBar& board = parts.Board();
    const CreateGroupZone& tray = parts.Tray();
    const ScoreManager& score = parts.ScoreKeeper();
    MatchLayout l;
    l.board = board.HoldersDataInt();
    for (const GroupTiles* piece : tray.GroupTilesInfo()) {
        TrayPiece& p = l.tray.emplace_back();
        if (!piece) continue;
        p.active = piece->IsActive();
        p.cells = piece->TileArrDataInt();
        p.turns = piece->CountRotate();
    }
    l.score = score.state;
    l.rotations = BalanceOf(*this);
    l.moves = moveCount;
    l.lifts = score.LiftCount();
    l.piecesDealt = tray.totalGroupCreate;
    l.piecesLeft = tray.groupRemain;
    l.bands.assign(score.Bands().begin(), score.Bands().end());
    l.bandType = score.DiffType();
    l.bandIndex = score.BandIndex();
    l.minTilesTotal = tray.minTilesTotal;
    l.maxTilesTotal = tray.maxTilesTotal;
    l.obstacleInterval = tray.obstacleInterval;
    l.dealState = tray.dealRandom.State();
    l.gameOver = isGameOver;
    l.scripted = IsScriptedMatch();
    l.streakUnlocked = parts.IsStreakUnlock();
    return l;
}

void InGameState::FollowScene(MatchAction action) {
    if (!links || !links->board || !links->tray || !links->scoreKeeper) return;
    follows += 1;
    Publish(match->Follow(action, SceneLayout()));
}

#ifndef NDEBUG
namespace {
// What differs between the scene and the value, or empty: the rotations and counters, the
// board, the score header's numbers and the tray.
std::string Drift(const Match& m, const InGameState& game, const HolderBar& board, const CreateGroupZone& tray,
                  const ScoreManager& score) {
    if (m.Rotations().rotateAmountFree != game.rotateAmountFree || m.Rotations().rotateUsed != game.rotateUsed)
        return "the rotations";
    if (m.Moves() != game.moveCount) return "the moves";
    if (m.Lifts() != score.LiftCount()) return "the lifts";
    if (board.HoldersDataInt() != m.Board()) return "the board";
    if (score.Score() != m.Score()) return "the score";
    if (score.HighScore() != m.Best()) return "the best";
    if (score.StreakBonus() != m.Streak()) return "the streak";
    if (score.MatchCount() != m.ReleasingMoves()) return "the releasing moves";
    const auto& slots = tray.GroupTilesInfo();
    const auto pieces = m.Tray();
    for (std::size_t i = 0; i < slots.size() && i < pieces.size(); ++i) {
        const GroupTiles* piece = slots[i];
        const bool active = piece && piece->IsActive();
        if (active != pieces[i].active) return "slot " + std::to_string(i) + "'s piece";
        if (active && (piece->TileArrDataInt() != pieces[i].cells || piece->CountRotate() != pieces[i].turns))
            return "slot " + std::to_string(i) + "'s piece";
    }
    return {};
}
}  // namespace
#endif

void InGameState::Publish(const MatchOutcome& outcome) {
#ifndef NDEBUG
    if (links && links->board && links->tray && links->scoreKeeper)
        if (const std::string what = Drift(*match, *this, Links().Board(), Links().Tray(), Links().ScoreKeeper()); !what.empty()) {
            // A drift is a fault of this build, not of the player's game: stop where it shows
            // (the engine would catch and log a throw, and a test could pass over it).
            Brackle::Log::AdminLog::LogError("InGameState: the match value and the scene differ in " + what +
                                             " after action " + std::to_string(static_cast<int>(outcome.action)));
            std::abort();
        }
#endif
    onMatchOutcome.Invoke(outcome);
}

// ---- Saved game.

const SessionLinks& InGameState::Links() const {
    if (!links) throw std::logic_error("InGameState: no links handed in");
    return *links;
}

// The saved game is the value's: its board, its tray as turned, its numbers.
void InGameState::FillFromValue(SaveGameModel& model, const Match& m) {
    model.holderArr = RowInt::Serialize(m.Board());
    model.score = m.Score();
    model.freeRotate = m.Rotations().rotateAmountFree;
    std::vector<GroupSerialize> slots(3);
    const auto pieces = m.Tray();
    for (std::size_t i = 0; i < slots.size() && i < pieces.size(); ++i) {
        if (!pieces[i].active) continue;
        slots[i].groupArr = RowInt::Serialize(pieces[i].cells);
        slots[i].curRotate = pieces[i].turns;
    }
    model.listGroup = GroupsSerialize{std::move(slots)};
    model.streak = m.Streak();
    model.matchCount = m.ReleasingMoves();
    model.liftCount = m.Lifts();
    model.moveCount = m.Moves();
    model.rotateUsed = m.Rotations().rotateUsed;
}

bool InGameState::FillSaveGame(SaveGameModel& model) {
    if (!InGameState::IsAlive()) return false;
    const InGameState& game = InGameState::Instance();
    if (game.isGameOver || game.endedBeforeRestart) {
        model.isSave = false;
        return true;
    }
    model.isSave = true;
    if (const Match* m = game.MatchValue()) {
        FillFromValue(model, *m);
        return true;
    }
    const SessionLinks& parts = game.Links();
    model.holderArr = RowInt::Serialize(parts.Board().holdersDataInt);
    const ScoreManager& score = parts.ScoreKeeper();
    model.score = score.Score();
    model.freeRotate = game.rotateAmountFree;
    std::vector<GroupSerialize> slots(3);
    const auto& groups = parts.Tray().GroupTilesInfo();
    for (std::size_t i = 0; i < slots.size() && i < groups.size(); ++i) {
        const GroupTiles* piece = groups[i];
        if (!piece || !piece->IsActive()) continue;
        slots[i].groupArr = RowInt::Serialize(piece->TileArrDataInt());
        slots[i].curRotate = piece->CountRotate();
    }
    model.listGroup = GroupsSerialize{std::move(slots)};
    model.streak = score.StreakBonus();
    model.matchCount = score.MatchCount();
    model.liftCount = score.LiftCount();
    model.moveCount = game.moveCount;
    model.rotateUsed = game.rotateUsed;
    return true;
}

}  // namespace Brackle::Quillory::Main
