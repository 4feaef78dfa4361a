#include "session/InGameState.h"

#include <array>

#include "ads/AdManager.h"
#include "common/AdminLog.h"
#include "common/Helper.h"
#include "core/CreateGroupZone.h"
#include "core/GroupTiles.h"
#include "core/HolderBar.h"
#include "data/SaveGameManager.h"
#include "data/UserDataManager.h"
#include "platform/engine/Device.h"
#include "platform/engine/tween/TweenManager.h"
#include "services/AnalyticManager.h"
#include "session/ScoreManager.h"
#include "session/SessionDeps.h"
#include "session/ThemeManager.h"
#include "session/rules/RotationRules.h"
#include "tutorial/TutorialInGame.h"
#include "ui/effects/EffectManager.h"
#include "ui/popups/NewVersionPU.h"
#include "ui/popups/PopupManager.h"

namespace Brackle::Quillory::Main {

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

RotationBalance BalanceOf(const InGameState& s) {
    const UserDataModel& profile = SessionDeps::ProfileModel();
    return RotationBalance{s.rotateAmountFree, profile.rotateItem, s.rotateUsed, profile.tutorialRotate};
}
}  // namespace

void InGameState::Awake() {
    if (!AwakeSingleton()) return;
    MAX_ROTATE_PER_MATCH = SessionDeps::FreeRotatePerMatch();
    SetRotateAmountFree(MAX_ROTATE_PER_MATCH);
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
    if (!saved.isSave || SessionDeps::IsScriptedMatch()) return;
    SetRotateAmountFree(saved.freeRotate);
    moveCount = saved.moveCount;
    rotateUsed = saved.rotateUsed;
}

void InGameState::Start() {
    if (const RemoteConfigManager* remote = SessionDeps::Remote();
        remote && remote->ListVersion().CheckForceUpdate(Brackle::Engine::Application::version) &&
        PopupManager::IsAlive())
        if (auto* notice = dynamic_cast<NewVersionPU*>(PopupManager::Instance().ShowPopup(PUType::NEW_VERSION)))
            notice->ShowContentDownload(true);
    if (canvasRect && Brackle::Engine::Screen::width > 0 && Brackle::Engine::Screen::height > 0) {
        const Brackle::Engine::Vector2 size = canvasRect->RectSize();
        factorScreenDif = {size.x / static_cast<float>(Brackle::Engine::Screen::width),
                           size.y / static_cast<float>(Brackle::Engine::Screen::height)};
    }
    if (PopupManager::IsAlive())
        closeAllConnection = PopupManager::Instance().onCloseAllPU.Subscribe([this] { PlayRotateEffect(); });
}

void InGameState::OnDestroy() {
    loadingAdTimeout.Kill();
    if (closeAllConnection != 0 && PopupManager::IsAlive())
        PopupManager::Instance().onCloseAllPU.Unsubscribe(closeAllConnection);
    closeAllConnection = 0;
    MonoSingleton::OnDestroy();
}

// ---- Rotations.

int InGameState::RotateAmountTotal() const { return rotateAmountFree + SessionDeps::ProfileModel().rotateItem; }

void InGameState::SetRotateAmountFree(int value) {
    rotateAmountFree = value;
    onRotate.Invoke(value + SessionDeps::ProfileModel().rotateItem);
}

void InGameState::DecreaseRotateOnRotate() {
    RotationBalance b = BalanceOf(*this);
    Main::DecreaseRotateOnRotate(b);
    SessionDeps::ProfileModel().tutorialRotate = b.tutorialRotate;
    rotateUsed = b.rotateUsed;
    SetRotateAmountFree(b.rotateAmountFree);
}

void InGameState::IncreaseRotateOnRotate() {
    RotationBalance b = BalanceOf(*this);
    Main::IncreaseRotateOnRotate(b);
    SessionDeps::ProfileModel().tutorialRotate = b.tutorialRotate;
    rotateUsed = b.rotateUsed;
    SetRotateAmountFree(b.rotateAmountFree);
}

void InGameState::PlayRotateEffect() {
    UserDataManager& profile = SessionDeps::Profile();
    const int n = profile.tempRotateClaimed;
    if (n <= 0) return;
    profile.tempRotateClaimed = 0;
    const int k = RotateEffectCount(n);
    std::array<int, MAX_ROTATE_EFFECTS> shares{};
    SplitRoundedUp(n, std::span<int>(shares.data(), static_cast<std::size_t>(k)));
    Invoke(
        [k, shares] {
            if (!EffectManager::IsAlive()) return;
            for (int u = 0; u < k; ++u)
                EffectManager::Instance().EffectRotateSpawn(u, shares[static_cast<std::size_t>(u)],
                                                            RotateEffectAngle(k, u));
        },
        ROTATE_EFFECT_DELAY);
}

// ---- Drag flags.

void InGameState::SetIsDrag(bool value) {
    isDrag = value;
    if (CreateGroupZone::IsAlive()) CreateGroupZone::Instance().CancelPlayAnimRotate();
}

void InGameState::SetIsEndDrag(bool value) {
    isEndDrag = value;
    if (value) {
        HolderBar& board = HolderBar::Instance();
        board.TurnOffHolders();
        if (TutorialInGame::IsAlive())
            if (auto& hook = TutorialInGame::Instance().onEndDragGroup) hook();
        if (isDropSuccess) {
            ScoreManager::Instance().PutOnBoardScore();
            if (AdManager::IsAlive()) {
                AdManager& ads = AdManager::Instance();
                ads.SetMoveCountSinceFirstPlay(ads.MoveCountSinceFirstPlay() + 1);
            }
            SessionDeps::PlaySound(SoundInfoType::TILE);
            board.SetTilesAndScore();
        }
        onEndDrag.Run();
        if (isDropSuccess) {
            if (SessionDeps::TutorialShowing(NextStepCondition::PUT_ON_BOARD))
                SessionDeps::CompleteTutorialStep(NextStepCondition::PUT_ON_BOARD);
            RotationBalance b = BalanceOf(*this);
            switch (SettleBorrowedRotation(b)) {
                case Settle::Charged:
                    rotateAmountFree = b.rotateAmountFree;
                    SessionDeps::Profile().RotateChangeAmount(-1, false);
                    break;
                case Settle::Forgiven: SetRotateAmountFree(b.rotateAmountFree); break;
                case Settle::None: break;
            }
            CreateGroupZone& tray = CreateGroupZone::Instance();
            tray.RefreshGroups();
            tray.CheckIsGameOver();
            moveCount += 1;
            if (!SessionDeps::IsScriptedMatch() && SaveGameManager::IsAlive()) SaveGameManager::Instance().SaveGame();
            if (!isGameOver && SessionDeps::TutorialShowing(NextStepCondition::IS_NOT_GAMEOVER))
                SessionDeps::CompleteTutorialStep(NextStepCondition::IS_NOT_GAMEOVER);
        }
        onApplicationPauseEvent.Clear();
    }
    isDropSuccess = false;
    isDrag = false;
    isEndDrag = false;
}

void InGameState::SetIsGameOver(bool value) {
    isGameOver = value;
    if (value && PopupManager::IsAlive()) PopupManager::Instance().ShowPopup(PUType::OUT_OF_SPACE);
}

// ---- Games.

void InGameState::SetupNewMatch(bool inIsReset) {
    isReset = inIsReset;
    UserDataManager& profile = SessionDeps::Profile();
    const int m = profile.DataModel().matchCount;
    profile.SetNewMatch(true);
    profile.FinishMatch();
    profile.AddPlayTime(Helper::GetTimestampSecond() - startPlayTime);
    if (AnalyticManager::IsAlive()) {
        AnalyticManager::Instance().LogMatchEnd(m);
        AnalyticManager::Instance().LogMatchEnd_N(m);
    }
    if (AdjustAnalytics::IsAlive()) AdjustAnalytics::Instance().AdjustTrackMatchEnd(m);
    profile.ResetPlayTime();
}

void InGameState::WaitToRestartGame(bool inIsReset) {
    if (inIsReset) SetupNewMatch(true);
    SaveGameManager::Instance().RestartGame();
    ThemeManager::Instance().RestartGame();
    ScoreManager::Instance().RestartGame();
    HolderBar::Instance().RestartGame();
    rotateAmountFree = MAX_ROTATE_PER_MATCH;
    const UserDataModel& profile = SessionDeps::ProfileModel();
    onRotate.Invoke(rotateAmountFree + profile.rotateItem - SessionDeps::Profile().tempRotateClaimed);
    CreateGroupZone::Instance().RestartGame();
    rotateUsed = 0;
    startPlayTime = Helper::GetTimestampSecond();
    moveCount = 0;
    isGameOver = false;
}

void InGameState::StopPlayGame(bool isStop) {
    if (!PopupManager::IsAlive()) return;
    loadingAdTimeout.Kill();
    if (!isStop) {
        PopupManager::Instance().ClosePopupByType(PUType::LOADING_AD);
        return;
    }
    PopupManager::Instance().ShowPopup(PUType::LOADING_AD);
    // Whatever the ad does, the cover goes after a few seconds.
    loadingAdTimeout = Brackle::Engine::TweenManager::Shared().DelayedCall(
        LOADING_AD_MAX_SECONDS,
        [] {
            if (PopupManager::IsAlive()) PopupManager::Instance().ClosePopupByType(PUType::LOADING_AD);
        },
        true);
}

// ---- Pause and resume.

void InGameState::OnApplicationPause(bool paused) {
    if (paused) {
        startPauseTime = Helper::GetTimestampSecond();
        SessionDeps::Profile().AddPlayTime(startPauseTime - startPlayTime);
        return;
    }
    const int now = Helper::GetTimestampSecond();
    startPlayTime = now;
    // A drag cut by the pause ends as a failed drop: the piece goes back to its slot.
    isDropSuccess = false;
    onApplicationPauseEvent.Run();
    if (isShowAdOnPause && AdManager::IsAlive()) {
        AdManager& ads = AdManager::Instance();
        if (now - startPauseTime >= ads.TimePauseApp() && ads.IsShowForceAdPauseApp()) ads.ShowForceAd(1, "Off", {});
    }
    isShowAdOnPause = true;
}

// ---- Saved game.

bool InGameState::FillSaveGame(SaveGameModel& model) {
    if (!InGameState::IsAlive()) return false;
    const InGameState& game = InGameState::Instance();
    if (game.isGameOver) {
        model.isSave = false;
        return true;
    }
    model.isSave = true;
    model.holderArr = RowInt::Serialize(HolderBar::Instance().holdersDataInt);
    const ScoreManager& score = ScoreManager::Instance();
    model.score = score.Score();
    model.freeRotate = game.rotateAmountFree;
    std::vector<GroupSerialize> slots(3);
    const auto& groups = CreateGroupZone::Instance().GroupTilesInfo();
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
