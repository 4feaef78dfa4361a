/*
 * Runs the tray: it deals sets of pieces, brings back a saved tray, refills after a placement,
 * tests for game over and times the rotate hint. Start leads through StartStep to LayOutStart,
 * which restores the saved pieces or begins a new game and deals. Afterwards RefreshGroups deals
 * again once the set is used up. groupRemain counts the pieces left, and dealRandom feeds the
 * deals, so a recorded game must begin or resume, which sets its state, before CreateGroups draws
 * from it.
 */
#include "core/CreateGroupZone.h"

#include <stdexcept>

#include "common/AdminLog.h"
#include "core/GroupTiles.h"
#include "core/HolderBar.h"
#include "core/rules/TrayRules.h"
#include "data/RowInt.h"
#include "data/MatchRecorder.h"
#include "match/Deal.h"
#include "data/SaveGameManager.h"
#include "data/UserDataManager.h"
#include "data/remote/RemoteValues.h"
#include "platform/engine/Clock.h"
#include "platform/engine/tween/TweenManager.h"

namespace Brackle::Quillory::Main {

using Brackle::Engine::TweenManager;

// When AwakeSingleton refuses this instance, nothing below is set up. A tray already present in
// the links is kept.
void CreateGroupZone::Awake() {
    if (!AwakeSingleton()) return;
    if (!links) links = std::make_shared<CoreLinks>();
    if (!links->tray) links->tray = this;
    // A given seed makes the deals repeatable; otherwise the system's random device supplies one.
    // Beginning or resuming a recorded game replaces this state later.
    dealRandom.seed(Brackle::Engine::Random::GivenSeed().value_or(std::random_device{}()));
    countGroupCreate = static_cast<int>(groupTilesInfo.size());
    activePieces.reserve(groupTilesInfo.size());
    for (int i = 0; i < countGroupCreate; ++i) groupTilesInfo[static_cast<std::size_t>(i)]->index = i;
}

void CreateGroupZone::Start() { StartStep(); }

void CreateGroupZone::OnDestroy() {
    if (waitingTutRotateTween.IsActive()) waitingTutRotateTween.Kill();
    MonoSingleton::OnDestroy();
}

bool CreateGroupZone::IsScriptedMatch() const { return links->IsScriptedMatch(); }

void CreateGroupZone::StartStep() {
    LayOutStart();
    if (IMatchFlow* flow = links->match.Get()) flow->TrayLaidOut();
}

// Three ways through: a scripted match returns without dealing, a saved game gets its stored
// pieces back, and anything else starts a new game with a fresh set.
void CreateGroupZone::LayOutStart() {
    // Read again at the start of a lay-out, which also drops the values an earlier recorded game
    // may have put here. DealFromStart can override them further down, so these reads have to come
    // first.
    obstacleInterval = RemoteValues::Current().ObstacleInterval();
    minTilesTotal = RemoteValues::Current().MinTilesTotal();
    maxTilesTotal = RemoteValues::Current().MaxTilesTotal();
    if (IsNeedToPlayAnimRotateTut()) {
        if (waitingTutRotateTween.IsActive()) waitingTutRotateTween.Restart();
        else NewWaitingTween();
    }
    StopRotateTut();
    // -1 means no target: if the timer runs out before a piece becomes the target,
    // PlayAnimRotateTut does nothing.
    tutRotateBtnIndex = -1;

    auto& store = SaveGameManager::Instance();
    if (store.HasDataModel() && store.DataModel().isSave) {
        const auto& save = store.DataModel();
        if (IsScriptedMatch()) return;
        groupRemain = 0;
        // A save without a piece list counts as zero stored pieces, so the loop empties the slots
        // and the fresh set below takes over.
        const std::vector<GroupSerialize>* stored =
            save.listGroup && save.listGroup->groupsInfo ? &*save.listGroup->groupsInfo : nullptr;
        const std::size_t storedCount = stored ? stored->size() : 0;
        for (std::size_t i = 0; i < groupTilesInfo.size(); ++i) {
            GroupTiles* slot = groupTilesInfo[i];
            // Only as many stored pieces as there are slots come back; a slot without one stays empty.
            if (i >= storedCount) {
                slot->ResetGroup();
                continue;
            }
            const GroupSerialize& entry = (*stored)[i];
            slot->CreateGroup(RowInt::Deserialize(entry.groupArr), entry.curRotate);
            // Counted after CreateGroup, since a stored entry need not yield an active piece. With
            // three slots and two stored entries the third slot is reset and groupRemain is at
            // most 2.
            if (slot->IsActive()) ++groupRemain;
        }
        // Has to come before the possible CreateGroups below, because it restores the random state
        // and the ranges that deal draws from.
        ResumeRecordedGame(save.moveCount);
        // A stored tray without any piece could never be played on: start a fresh set instead.
        if (groupRemain == 0) {
            CreateGroups();
            for (GroupTiles* slot : groupTilesInfo) slot->PreCheckOnBoard(true);
        }
        // Replaces the provisional "fits" marks with a real test against the board.
        CheckAllGroup();
        return;
    }

    auto& profile = UserDataManager::Instance();
    // A detached game (the daily, a playback) is no match of the player's profile.
    const bool detached = MatchRecorder::DetachedGame();
    // Clearing the flag keeps a second lay-out of the same match from announcing it again. This
    // precedes the scripted return, so a scripted match is announced too.
    if (!detached && profile.DataModel().isNewMatch) {
        profile.SetNewMatch(false);
        onMatchStart.Invoke(profile.DataModel().matchCount);
        profile.SetRotateThisMatch(links->Match().RotateAmountTotal());
    }
    if (IsScriptedMatch()) return;
    BeginRecordedGame();
    CreateGroups();
    for (GroupTiles* slot : groupTilesInfo) slot->PreCheckOnBoard(true);
}

// Hands the recorder this player's own starting values and then deals from the start it returns.
// Call it after LayOutStart has read the remote values and before the first deal; without a
// recorder the tray's own seed and values stand.
void CreateGroupZone::BeginRecordedGame() {
    if (!MatchRecorder::IsAlive()) return;
    IScoreFlow& score = links->Score();
    ReplayStart own;
    own.seed = dealRandom.State();
    own.bands.assign(score.Bands().begin(), score.Bands().end());
    own.startBand = score.BandIndex();
    own.minTilesTotal = minTilesTotal;
    own.maxTilesTotal = maxTilesTotal;
    own.obstacleInterval = obstacleInterval;
    own.freeRotatePerMatch = RemoteValues::Current().FreeRotatePerMatch();
    // Asked before BeginGame, so the answer cannot depend on what that call does with the pinned
    // start.
    const bool pinned = MatchRecorder::Instance().PinnedStart().has_value();
    const ReplayStart& start = MatchRecorder::Instance().BeginGame(std::move(own));
    dealRandom.SetState(start.seed);
    // A given start deals from its own values, whatever this player's are.
    if (pinned) DealFromStart(start);
}

// Replaces the tray's ranges and the score's bands together; CreateGroups reads both, so this must
// run before it.
void CreateGroupZone::DealFromStart(const ReplayStart& start) {
    minTilesTotal = start.minTilesTotal;
    maxTilesTotal = start.maxTilesTotal;
    obstacleInterval = start.obstacleInterval;
    links->Score().PinBands(start.bands, start.startBand);
}

// When the recorder has no deal state to give back, the tray goes on with the seed from Awake and
// the current remote values.
void CreateGroupZone::ResumeRecordedGame(int moves) {
    if (!MatchRecorder::IsAlive()) return;
    MatchRecorder& recorder = MatchRecorder::Instance();
    const std::optional<std::uint64_t> deal = recorder.ResumeGame(moves);
    // The game goes on from its own start's values and deal, so its code plays back the same game.
    if (!deal) return;
    dealRandom.SetState(*deal);
    DealFromStart(recorder.GameStart());
    // After DealFromStart, so that the band is looked up in the bands just pinned.
    links->Score().ResumeBandFrom(recorder.GameStart().startBand);
}

// Deals a full set in two steps, first the sizes and then the pieces. Both draw from dealRandom,
// so their order is part of what makes a recorded game play back the same; an extra draw between
// them would change the pieces that follow.
void CreateGroupZone::CreateGroups() {
    groupRemain = countGroupCreate;
    const Difficulty& band = links->Score().GetDifficulty();
    // The tile budget's range: the remote values, or a recorded game's own.
    const DealRules rules{countGroupCreate, minTilesTotal, maxTilesTotal, obstacleInterval, tileShapes};
    const bool obstacleComing = DrawSetSizes(rules, band, totalGroupCreate, dealRandom, dealWork);
    // The lesson may start its scripted match here, which lays out its own pieces.
    if (links->LessonWaitsFor(NextStepCondition::GENERATE_OBSTACLE) && obstacleComing)
        links->lesson->CompleteStep(NextStepCondition::GENERATE_OBSTACLE);
    // Asked again after CompleteStep, which may have turned this into a scripted match; dealing on
    // would overwrite the pieces the lesson laid out.
    if (IsScriptedMatch()) return;

    dealt.resize(groupTilesInfo.size());
    // The result has one bit per slot: a value of 5 (binary 101) marks slots 0 and 2 as short of
    // kinds. The mark leads to a log line; the piece is still created.
    const std::uint32_t shortOfKinds = DealPieces(rules, band, totalGroupCreate, dealRandom, dealWork, dealt);
    for (std::size_t i = 0; i < groupTilesInfo.size(); ++i) {
        // The remainder keeps the shift within the 32 bits of the mask; slot 32 would share the
        // bit of slot 0.
        if (shortOfKinds & (1u << (i % 32)))
            Brackle::Log::AdminLog::LogError("GroupTiles: band has " + std::to_string(band.types) + " kinds x " +
                                             std::to_string(band.duplicateItem) + " for a piece of " +
                                             std::to_string(dealt[i].Rows()) + " x " + std::to_string(dealt[i].Cols()) +
                                             "; kinds handed out again");
        groupTilesInfo[i]->CreateGroup(dealt[i], 0);
    }
    // Taken once the set is dealt, so it is the state the next set will be drawn from.
    if (MatchRecorder::IsAlive()) MatchRecorder::Instance().NoteDealState(dealRandom.State());
}

// Lays out given pieces instead of dealing. Too many pieces throw before a slot is changed. Slots
// beyond the last given piece are left as they are and are not counted in groupRemain.
void CreateGroupZone::CreateGroup(const std::vector<IntGrid>& arrValue) {
    if (arrValue.size() > groupTilesInfo.size()) throw std::invalid_argument("CreateGroupZone: more pieces than slots");
    groupRemain = static_cast<int>(arrValue.size());
    for (std::size_t i = 0; i < arrValue.size(); ++i) {
        GroupTiles* slot = groupTilesInfo[i];
        if (slot->IsActive()) slot->ResetGroup();
        slot->CreateGroup(arrValue[i], 0);
        slot->PreCheckOnBoard(true);
    }
}

// A scripted match gets neither a refill nor a check here. Otherwise the check follows the refill,
// so newly dealt pieces are tested against the board as well.
void CreateGroupZone::RefreshGroups() {
    const bool scripted = IsScriptedMatch();
    const bool refill = OnPiecePlaced(groupRemain, scripted);
    if (scripted) return;
    if (refill) CreateGroups();
    CheckAllGroup();
}

void CreateGroupZone::CheckAllGroup() {
    const HolderBar& board = links->Board();
    for (GroupTiles* slot : groupTilesInfo)
        if (slot->IsActive()) slot->PreCheckOnBoard(board.CheckCanPutGroupOnBoard(*slot));
}

// Despite its name it also drives the hint: while the game goes on, it resumes the timer that
// CancelPlayAnimRotate left paused at the start of its wait.
bool CreateGroupZone::CheckIsGameOver() {
    const bool scripted = IsScriptedMatch();
    activePieces.clear();
    // The list holds pointers into the slots' own grids, so it is rebuilt on each call.
    for (GroupTiles* slot : groupTilesInfo)
        if (slot->IsActive()) activePieces.push_back(&slot->tileArrDataInt);
    const HolderBar& board = links->Board();
    if (!IsGameOver(board.HoldersDataInt(), board.HoldersBits(), activePieces, scripted)) {
        if (waitingTutRotateTween.IsActive()) waitingTutRotateTween.Play();
        return false;
    }
    return true;
}

// `at` throws std::out_of_range for a bad id; a negative one turns into a huge index and throws
// too.
Brackle::Engine::Vector3 CreateGroupZone::GroupPos(int id, bool isRotate) const {
    return groupTilesInfo.at(static_cast<std::size_t>(id))->GetStartPos(isRotate);
}

bool CreateGroupZone::IsNeedToPlayAnimRotateTut() const {
    return UserDataManager::Instance().DataModel().tutorialRotate > 0;
}

void CreateGroupZone::NewWaitingTween() {
    if (waitingTutRotateTween.IsActive()) waitingTutRotateTween.Kill();
    // The callback goes through an ObjectRef and checks it, so a timer that fires after the tray
    // is gone does nothing.
    Brackle::Engine::ObjectRef<CreateGroupZone> self = this;
    waitingTutRotateTween = TweenManager::Shared()
                                .DelayedCall(waitToShowRotateTut,
                                             [self] {
                                                 if (CreateGroupZone* z = self.Get()) z->PlayAnimRotateTut();
                                             })
                                .SetTarget(this);
}

GroupTiles* CreateGroupZone::HintTarget() const {
    if (tutRotateBtnIndex < 0 || tutRotateBtnIndex >= static_cast<int>(groupTilesInfo.size())) return nullptr;
    return groupTilesInfo[static_cast<std::size_t>(tutRotateBtnIndex)];
}

// The conditions are tested when the timer fires, not when it starts, because the piece may be
// gone, the game over or the lesson changed during the wait.
void CreateGroupZone::PlayAnimRotateTut() {
    GroupTiles* target = HintTarget();
    if (!target) return;
    if (!links->IsRotateUnlock()) return;
    if (IsScriptedMatch()) return;
    if (links->Match().IsGameOver() || !IsNeedToPlayAnimRotateTut()) return;
    if (target->IsActive() && target->BtnRotate()) target->BtnRotate()->PlayTutRotate(true);
}

void CreateGroupZone::StopRotateTut() {
    // Every slot, not only the current target: a turn makes its piece the target before the
    // hint is cancelled, which would leave the bobbing button of the old target running.
    for (GroupTiles* slot : groupTilesInfo)
        if (slot->BtnRotate()) slot->BtnRotate()->PlayTutRotate(false);
}

void CreateGroupZone::CancelPlayAnimRotate() {
    StopRotateTut();
    if (!IsNeedToPlayAnimRotateTut()) return;
    // A timer that has already fired is no longer active, so a new one is made before the rewind
    // below.
    if (!waitingTutRotateTween.IsActive()) NewWaitingTween();
    // Back to the start of its wait, paused. The timer is a delayed call: its wait is a delay,
    // which a jump to time 0 would skip and so complete the call at once.
    waitingTutRotateTween.Rewind(true);
}

void CreateGroupZone::PlayResumeMark() {
    // What a relaunch on the saved game restarts: the obstacle count and the band.
    totalGroupCreate = 0;
    if (MatchRecorder::IsAlive()) links->Score().ResumeBandFrom(MatchRecorder::Instance().GameStart().startBand);
}

// StartStep follows the saved-game way whenever the store still holds a marked save, so a restart
// meant to deal new pieces needs that mark cleared beforehand.
void CreateGroupZone::RestartGame() {
    for (GroupTiles* slot : groupTilesInfo) slot->ResetGroup();
    totalGroupCreate = 0;
    StartStep();
}

}  // namespace Brackle::Quillory::Main
