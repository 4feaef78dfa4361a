#include "session/InGameState.h"

#include <algorithm>
#include <array>
#include <climits>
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
    explicit HeldProfileSaves(UserDataManager* profile) : profile(profile) {
        if (profile) profile->HoldSaves();
    }
    ~HeldProfileSaves() {
        if (profile) profile->ReleaseHeldSaves();
    }
    HeldProfileSaves(const HeldProfileSaves&) = delete;
    HeldProfileSaves& operator=(const HeldProfileSaves&) = delete;
    UserDataManager* const profile;
};

// The daily and a code's playback keep their hands off the ordinary game's saved game, best and
// rotations: they turn on the game's free rotations only.
bool Detached() { return MatchRecorder::IsAlive() && MatchRecorder::Instance().Detached(); }

RotationBalance BalanceOf(const InGameState& s) {
    const UserDataModel& profile = UserDataManager::Instance().DataModel();
    if (Detached()) {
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
    if (Detached() && MatchRecorder::Instance().PinnedStart())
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
    SetRotateAmountFree(saved.freeRotate);
    moveCount = saved.moveCount;
    rotateUsed = saved.rotateUsed;
}

void InGameState::Start() {
    ISessionScreens* screens = links ? links->screens.Get() : nullptr;
    if (screens && RemoteValues::Current().ListVersion().CheckForceUpdate(Brackle::Engine::Application::version))
        screens->ShowForceUpdate();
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
    rotateAmountFree = value;
    onRotate.Invoke(RotateAmountTotal());
}

void InGameState::DecreaseRotateOnRotate() {
    RotationBalance b = BalanceOf(*this);
    Main::DecreaseRotateOnRotate(b);
    if (!Detached()) UserDataManager::Instance().DataModel().tutorialRotate = b.tutorialRotate;
    rotateUsed = b.rotateUsed;
    SetRotateAmountFree(b.rotateAmountFree);
}

void InGameState::IncreaseRotateOnRotate() {
    RotationBalance b = BalanceOf(*this);
    Main::IncreaseRotateOnRotate(b);
    if (!Detached()) UserDataManager::Instance().DataModel().tutorialRotate = b.tutorialRotate;
    rotateUsed = b.rotateUsed;
    SetRotateAmountFree(b.rotateAmountFree);
}

void InGameState::PlayRotateEffect() {
    UserDataManager& profile = UserDataManager::Instance();
    const int n = profile.tempRotateClaimed;
    if (n <= 0) return;
    profile.tempRotateClaimed = 0;
    const int k = RotateEffectCount(n);
    std::array<int, MAX_ROTATE_EFFECTS> shares{};
    SplitRoundedUp(n, std::span<int>(shares.data(), static_cast<std::size_t>(k)));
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
    if (CreateGroupZone* tray = links ? links->tray.Get() : nullptr) tray->CancelPlayAnimRotate();
}

void InGameState::Release(int slot, std::optional<Cell> over) {
    CreateGroupZone& tray = Links().Tray();
    const auto& slots = tray.GroupTilesInfo();
    GroupTiles* piece = over && slot >= 0 && slot < static_cast<int>(slots.size())
                            ? slots[static_cast<std::size_t>(slot)]
                            : nullptr;
    const bool placed = piece != nullptr;
    isEndDrag = true;
    {
        // The move's profile changes (a borrowed rotation charged, a finished match counted)
        // reach the disk with the move's saved game, as one unit.
        const HeldProfileSaves move(placed && UserDataManager::IsAlive() ? &UserDataManager::Instance() : nullptr);
        Links().Board().TurnOffHolders();
        if (links && links->lesson) links->lesson->OnEndDragGroup();
        if (placed) {
            RecordDrop(slot, *over);
            CarryOutMove(*piece, *over);
        }
        onEndDrag.Run();
        if (placed) {
            CompleteIfWaiting(NextStepCondition::PUT_ON_BOARD);
            RotationBalance b = BalanceOf(*this);
            switch (SettleBorrowedRotation(b)) {
                case Settle::Charged:
                    rotateAmountFree = b.rotateAmountFree;
                    if (!Detached()) UserDataManager::Instance().RotateChangeAmount(-1, false);
                    break;
                case Settle::Forgiven: SetRotateAmountFree(b.rotateAmountFree); break;
                case Settle::None: break;
            }
            tray.RefreshGroups();
            if (tray.CheckIsGameOver()) SetIsGameOver(true);
            moveCount += 1;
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

// The accepted drop, one way: the score counts the placed tiles, the ad policy the move, the
// board places the piece and reports what it released, and the score takes that outcome.
void InGameState::CarryOutMove(GroupTiles& piece, Cell at) {
    ScoreManager& score = Links().ScoreKeeper();
    score.PutOnBoardScore();
    // A playback's moves are no moves of the player's: they bring no ad.
    const bool playback = MatchRecorder::IsAlive() && MatchRecorder::Instance().Mode() == MatchMode::Playback;
    if (IAdPolicy* ads = links ? links->ads.Get() : nullptr; ads && !playback) ads->CountMove();
    PlaySound(SoundInfoType::TILE);
    const DropOutcome outcome = Links().Board().SetTilesAndScore(piece, at.x, at.y);
    score.CalculateScore(outcome.releasedCount, 0, outcome.posTxtScore);
}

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
    if (Detached()) return;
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
    SaveGameManager::Instance().RestartGame();
    ThemeManager::Instance().RestartGame();
    Links().ScoreKeeper().RestartGame();
    Links().Board().RestartGame();
    rotateAmountFree = maxRotatePerMatch;
    onRotate.Invoke(SaturatingAdd(RotateAmountTotal(), -std::max(UserDataManager::Instance().tempRotateClaimed, -INT_MAX)));
    Links().Tray().RestartGame();
    // A given start brings its own free rotations, the same for every player.
    if (Detached() && MatchRecorder::Instance().HasGame()) SetRotateAmountFree(MatchRecorder::Instance().GameStart().freeRotatePerMatch);
    rotateUsed = 0;
    startPlayTime = Helper::GetTimestampSecond();
    moveCount = 0;
    isGameOver = false;
}

void InGameState::StopPlayGame(bool isStop) {
    ISessionScreens* screens = links ? links->screens.Get() : nullptr;
    if (!screens) return;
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

// ---- Saved game.

const SessionLinks& InGameState::Links() const {
    if (!links) throw std::logic_error("InGameState: no links handed in");
    return *links;
}

bool InGameState::FillSaveGame(SaveGameModel& model) {
    if (!InGameState::IsAlive()) return false;
    const InGameState& game = InGameState::Instance();
    if (game.isGameOver || game.endedBeforeRestart) {
        model.isSave = false;
        return true;
    }
    model.isSave = true;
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
