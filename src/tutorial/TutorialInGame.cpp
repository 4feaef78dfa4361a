/*
 * Runs the scripted lessons over the live game: curStep picks a case of RunStep, which sets up the
 * tray, board and overlay and usually names the condition that ends the step. Reports from the
 * game arrive through CompleteStep and OnClickBtn, and one that matches the condition moves the
 * script on through NextStep. Other steps are moved on by a closing popup or a timed call. Awake
 * reads the stored step and Bind hands in the parts, in either order; Start then runs the step
 * after the stored one. Steps 14, 16, 24 and 31 write the checkpoints a relaunch resumes from.
 */
#include "tutorial/TutorialInGame.h"

#include <algorithm>

#include "core/CreateGroupZone.h"
#include "core/GroupTiles.h"
#include "core/HolderBar.h"
#include "core/SingleTile.h"
#include "data/SaveGameManager.h"
#include "data/UserDataManager.h"
#include "platform/engine/Button.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"
#include "platform/engine/Time.h"
#include "platform/engine/tween/TweenManager.h"
#include "services/AnalyticManager.h"
#include "services/InitSDKManager.h"
#include "session/InGameState.h"
#include "session/RotateBtn.h"
#include "session/ScoreManager.h"
#include "session/StarBoxManager.h"
#include "ui/popups/PopupManager.h"
#include "widgets/ViewKit.h"

namespace Brackle::Quillory::Main {

using namespace Brackle::Engine;
using C = NextStepCondition;
using P = TutorialPointer;

namespace {

// Every beat of the script carries this id, so the scene's end stops them all.
constexpr const char* TWEEN_ID = "TutorialInGame";

// The accepted anchors of each phase-10 piece, by tray slot: each completes a group of three
// with the two board tiles of its value.
const std::vector<GridPos>& Phase10Anchors(int slot) {
    // Positions are {row, column}. Slot 0 holds a 1 and step 11 lays 1s on (1,1) and (2,0): both
    // (1,0) and (2,1) touch the two of them. The first anchor of a slot is also where the hint
    // hand ends, and the table must change together with step 11's tiles.
    static const std::vector<GridPos> anchors[3] = {
        {{1, 0}, {2, 1}},
        {{3, 3}, {4, 2}, {5, 2}, {6, 3}, {4, 4}, {5, 4}},
        {{1, 6}, {2, 5}},
    };
    // Static because the function returns a reference, which must outlive the call.
    static const std::vector<GridPos> none;
    return slot >= 0 && slot < 3 ? anchors[slot] : none;
}

// Builds a piece grid from literal rows. The width is taken from the first row, so the rows must
// be equally long. A 0 puts no tile down: {{0, 1}, {5, 0}} dropped with its top-left on (2,3)
// fills (2,4) with the 1 and (3,3) with the 5.
IntGrid Piece(std::initializer_list<std::initializer_list<int>> rows) {
    const int r = static_cast<int>(rows.size());
    const int c = r ? static_cast<int>(rows.begin()->size()) : 0;
    IntGrid g(r, c);
    int i = 0;
    for (const auto& row : rows) {
        int j = 0;
        for (int v : row) g.Set(i, j++, v);
        ++i;
    }
    return g;
}

// Every board cell the script lays a tile on, empties, highlights or points at.
constexpr int SCRIPT_CELLS[][2] = {{2, 2}, {4, 2}, {3, 4}, {4, 4}, {2, 5}, {3, 5}, {4, 5}, {3, 2}, {4, 6}, {2, 4},
                                   {3, 3}, {5, 4}, {1, 4}, {3, 6}, {4, 3}, {1, 1}, {2, 0}, {1, 5}, {2, 6}, {5, 3},
                                   {1, 0}, {2, 1}, {4, 2}, {5, 2}, {6, 3}, {1, 6}, {1, 3}, {2, 3}, {0, 0}, {0, 1},
                                   {1, 0}, {1, 1}};

// Null while no analytics manager is alive, so callers test the result and the script runs the
// same without reports.
AnalyticManager* Analytics() { return AnalyticManager::IsAlive() ? &AnalyticManager::Instance() : nullptr; }

void LogTutorial(int n) {
    if (AnalyticManager* a = Analytics()) a->LogTutorial(n);
}

}  // namespace

// ---- Life cycle.

void TutorialInGame::Awake() {
    // A refused instance leaves `awake` false, so a later Bind does not apply locks or touch the
    // stored best through it.
    if (!AwakeSingleton()) return;
    awake = true;
    // Read before the locks are applied, since ApplyLocks decides everything from curStep and
    // isShowTutorial.
    ReadCheckpoint();
    if (bound) ApplyLocks();
}

// Turns the profile's stored step into the state of this launch. The tutorial shows only when an
// entry of lvlSteps ends exactly at the stored step; a step between two entries leaves it off.
void TutorialInGame::ReadCheckpoint() {
    // Without a loaded profile the player counts as finished, so no lesson starts over an unknown
    // state.
    curStep = UserDataManager::IsAlive() && UserDataManager::Instance().HasDataModel()
                  ? UserDataManager::Instance().DataModel().tutorialStep
                  : LAST_STEP;
    isShowTutorial = isCustomMatch = false;
    for (const LvlStep& entry : lvlSteps) {
        if (entry.prevProgressEndAt == curStep) {
            isShowTutorial = true;
            isCustomMatch = entry.isCustomMatch;
            break;
        }
        // Stopping early relies on lvlSteps being sorted by prevProgressEndAt; an entry out of
        // order could be missed.
        if (entry.prevProgressEndAt > curStep) break;
    }
}

// The screen may be bound before it wakes (built inactive, before the profile has loaded) or
// after: the locks follow the checkpoint once both have happened.
void TutorialInGame::Bind(const TutorialParts& handed) {
    parts = handed;
    bound = true;
    // The covers are made before ApplyLocks, which switches them on or off.
    MakeCovers();
    if (awake) ApplyLocks();
}

// Brings overlay, stored best and lock covers in line with curStep. Runs once both Awake and Bind
// have happened, whichever comes last.
void TutorialInGame::ApplyLocks() {
    if (parts.overlay) {
        parts.overlay->StopHandAnim();
        parts.overlay->SetupBtn(false);
    }
    // Checked first because RunAsFinished moves curStep to LAST_STEP, and the best score and both
    // locks below are decided from curStep.
    if (isShowTutorial && !BoardFitsScript())
        RunAsFinished("the board lacks cells the lessons use (they need 7 rows and 7 columns)");
    // Between these two ranges the stored best is left alone, so a relaunch from checkpoint 14, 17
    // or 24 keeps a best made since the lessons began.
    if (curStep < 10) HoldStartBest();
    else if (curStep >= LAST_STEP) GiveBackKeptBest();  // a quit between the end and its write
    // A launch from checkpoint 17 goes straight into the rotation lesson, so the buttons are
    // already uncovered there; in a continuous run step 18 takes the covers off.
    for (auto& cover : lockRotates)
        if (GameObject* g = cover.Get()) g->SetActive(curStep < 17);
    // Covered on launches from 0, 14 and 17. In a run that plays on from there, step 26 removes
    // the cover.
    if (GameObject* g = lockStarBox.Get()) g->SetActive(curStep < 19);
}

// Replaces the stored best with settings.startHighscore, a mark the player can beat early, and
// puts a higher real best aside. With a start of 100 and a best of 5000, KEPT_BEST_KEY gets 5000
// and the high score becomes 100; GiveBackKeptBest undoes this at the end.
void TutorialInGame::HoldStartBest() {
    const int best = PlayerPrefs::GetInt(ScoreManager::HIGH_SCORE_KEY, 0);
    // Set aside once: a relaunch inside the lessons finds the forced best, not the player's.
    if (PlayerPrefs::HasKey(ScoreManager::HIGH_SCORE_KEY) && !PlayerPrefs::HasKey(KEPT_BEST_KEY) &&
        best > settings.startHighscore)
        PlayerPrefs::SetInt(KEPT_BEST_KEY, best);
    PlayerPrefs::SetInt(ScoreManager::HIGH_SCORE_KEY, settings.startHighscore);
    // Written now: a crash before the next save must not relaunch with another best.
    PlayerPrefs::Save();
}

// Restores the larger of the kept best and the one reached during the lessons: kept 5000 and
// reached 700 gives 5000, reached 6000 gives 6000. Does nothing without a kept value, so it can be
// called on every finished launch.
void TutorialInGame::GiveBackKeptBest() {
    if (!PlayerPrefs::HasKey(KEPT_BEST_KEY)) return;
    const int kept = PlayerPrefs::GetInt(KEPT_BEST_KEY, 0);
    const int best = std::max(kept, PlayerPrefs::GetInt(ScoreManager::HIGH_SCORE_KEY, 0));
    PlayerPrefs::SetInt(ScoreManager::HIGH_SCORE_KEY, best);
    // The score object is updated as well, so the running game does not go on with the lessons'
    // lower best.
    if (parts.score) parts.score->RestoreHighScore(best);
    // The best is written before the kept one goes, so a crash in between loses neither.
    PlayerPrefs::Save();
    // If the game dies before this delete is saved, the next finished launch repeats the restore,
    // and taking the larger value again gives the same result.
    PlayerPrefs::DeleteKey(KEPT_BEST_KEY);
    PlayerPrefs::Save();
}

void TutorialInGame::Start() {
    countDownTimeToLogEvent = settings.timeToLogEvent;
    // RunAsFinished clears isShowTutorial, which is why the flag is tested again on the next line.
    if (isShowTutorial && !bound) RunAsFinished("no board and tray were handed in");
    // curStep still holds the last finished step here, so a stored 0 runs step 1, 14 runs 15, 17
    // runs 18 and 24 runs 25.
    if (isShowTutorial) NextStep();
}

// Does two separate jobs: it starts the rotation lesson once the game-over screen step 17 waits
// for is gone, and it counts down the periodic report during ordinary play.
void TutorialInGame::Update() {
    if (waitingForGameOverRestart && !(parts.state && parts.state->IsGameOver())) {
        // Cleared before NextStep, so the wait ends once and the next frame does not skip a step.
        waitingForGameOverRestart = false;
        NextStep();
    }
    if (!isShowTutorial || !isLogAnalyticPerSecs) return;
    // The countdown stands still while a popup is open, so only time spent in play counts.
    if (PopupManager::IsAlive() && PopupManager::Instance().IsHasPopupOpen()) return;
    countDownTimeToLogEvent -= Time::deltaTime;
    if (countDownTimeToLogEvent > 0) return;
    const bool early = UserDataManager::IsAlive() && UserDataManager::Instance().HasDataModel() &&
                       UserDataManager::Instance().DataModel().matchCount <= 2;
    // Only players with at most 2 matches are reported. The countdown restarts below in either
    // case.
    if (early)
        if (AnalyticManager* a = Analytics()) a->LogTutorialPerSecs();
    countDownTimeToLogEvent = settings.timeToLogEvent;
}

void TutorialInGame::OnDestroy() {
    // The delayed calls capture `this`; one that fired after this point would use a destroyed
    // object.
    TweenManager::Shared().Kill(TWEEN_ID);
    MonoSingleton::OnDestroy();
}

// Tells whether every cell the lessons use exists. The highest row and column in SCRIPT_CELLS are
// both 6, hence 7 by 7. A new lesson cell must be added to that table, or a board without it would
// pass.
bool TutorialInGame::BoardFitsScript() const {
    if (!parts.board) return false;
    // The authored shape: the board may not have built its cells yet.
    const BoolGrid shape = parts.board->tileData.ParseTo2DArr();
    // The size is tested first, so the lookups below stay inside the grid; the lookups then catch
    // a large enough board with holes in its shape.
    if (shape.Rows() < MIN_BOARD_SIZE || shape.Cols() < MIN_BOARD_SIZE) return false;
    for (const auto& cell : SCRIPT_CELLS)
        if (!shape.Get(cell[0], cell[1])) return false;
    return true;
}

// Switches the lessons off for this run only. The stored step is not written, so the next launch
// tries the tutorial again.
void TutorialInGame::RunAsFinished(const char* why) {
    Debug::LogWarning(std::string("Tutorial: ") + why + "; running as a finished tutorial");
    curStep = LAST_STEP;
    isShowTutorial = isCustomMatch = false;
    curPassCondition = C::NONE;
}

// A lock picture over the locked module that swallows its taps (a button that never takes a
// click, found before the module's own handler).
void TutorialInGame::MakeCovers() {
    // Made once per covered module and parented over it, so toggling the returned object is all
    // that locking and unlocking needs.
    auto cover = [](GameObject* over) -> GameObject* {
        GameObject* g = ViewKit::Cover(over, "LockCover");
        g->AddComponent<Image>(ViewKit::Art("art/lock_cover.svg"));
        auto* b = g->AddComponent<Button>();
        b->interactable = false;
        b->transition = false;
        return g;
    };
    // Slots without a rotate button add no entry, so an index into lockRotates is not a tray slot.
    lockRotates.clear();
    if (parts.tray)
        for (int slot = 0; slot < static_cast<int>(parts.tray->GroupTilesInfo().size()); ++slot)
            if (GameObject* button = RotateButtonObject(slot)) lockRotates.emplace_back(cover(button));
    if (parts.starBox) lockStarBox = cover(parts.starBox->gameObject());
}

void TutorialInGame::UnlockRotate() {
    for (auto& c : lockRotates)
        if (GameObject* g = c.Get()) g->SetActive(false);
}

void TutorialInGame::UnlockStarBox() {
    if (GameObject* g = lockStarBox.Get()) g->SetActive(false);
}

// ---- Reports.

void TutorialInGame::SetIndexCurGroup(int slot) {
    // Kept because steps 12 to 14 use it to learn which piece was just placed. The hook is set by
    // step 11 and cleared by step 14, so outside phase 10 the script attaches nothing to a drag.
    indexCurGroup = slot;
    if (onBeginGroupDrag) onBeginGroupDrag(slot);
}

// Callers may report whatever happens: a report that is not the awaited condition is dropped, and
// so is each one after the tutorial has ended.
void TutorialInGame::CompleteStep(NextStepCondition condition) {
    if (isShowTutorial && condition == curPassCondition) NextStep();
}

// Compares the drop's top-left cell with the current step's list; x is the row and y the column.
// An empty list accepts nothing.
bool TutorialInGame::IsDropAccepted(int row, int col) const {
    for (const GridPos& accepted : indexAccept)
        if (accepted.x == row && accepted.y == col) return true;
    return false;
}

// The overlay button can be tapped at other times too, so a tap counts only while the step waits
// for it.
void TutorialInGame::OnClickBtn() {
    if (isShowTutorial && curPassCondition == C::BTN_TUT_CLICK) NextStep();
}

// Advances by one and runs that step. Steps 1 to 31 exist; outside that range the counter still
// moves but nothing runs.
void TutorialInGame::NextStep() {
    const int k = curStep;
    // Raised before the step runs, because some steps call NextStep themselves. Step 14 does so
    // and must find curStep at 14 to go on to 15.
    curStep = k + 1;
    if (k >= 0 && k <= 30) RunStep(k + 1);
    // Reads curStep rather than k + 1, so that after a nested call the outer one agrees with the
    // inner: step 14 ends with curStep at 15, and both set the flag. These are the two steps of
    // ordinary play.
    isLogAnalyticPerSecs = curStep == 15 || curStep == 25;
}

// ---- Helpers the steps share.

// A popup's close callback: the popup may close after the scene has let the tutorial go.
std::function<void()> TutorialInGame::NextStepWhileAlive() {
    ObjectRef<TutorialInGame> self = this;
    return [self] {
        if (TutorialInGame* t = self.Get()) t->NextStep();
    };
}

// The script's timer. The id lets OnDestroy cancel whatever is pending; a delayed call made
// without this helper must set the id itself, as the idle hint does.
void TutorialInGame::After(float seconds, std::function<void()> action) {
    TweenManager::Shared().DelayedCall(seconds, std::move(action), true).SetId(TWEEN_ID);
}

// Gives the origin when there is no board, so the overlay code need not test for one.
Vector3 TutorialInGame::CellPos(int row, int col) const {
    return parts.board ? parts.board->HolderComPos(row, col) : Vector3{};
}

Vector3 TutorialInGame::Midpoint(GridPos a, GridPos b) const {
    const Vector3 p = CellPos(a.x, a.y), q = CellPos(b.x, b.y);
    return {(p.x + q.x) * 0.5f, (p.y + q.y) * 0.5f, (p.z + q.z) * 0.5f};
}

Vector3 TutorialInGame::SlotPos(int slot, bool isRotate) const {
    return parts.tray ? parts.tray->GroupPos(slot, isRotate) : Vector3{};
}

// Finds where the hand must end for the piece, not the finger, to land on the anchor. A lifted
// piece sits away from the finger, so the finger moves by the distance from the lifted top-left to
// the cell's. With the finger at x 0, the lifted corner at -1 and the cell at 2, it ends at 3. The
// result depends on the piece's present shape, so it must be asked for again after a turn.
Vector3 TutorialInGame::FingerEnd(int slot, GridPos anchor) const {
    if (!parts.tray || !parts.board || slot < 0 || slot >= static_cast<int>(parts.tray->GroupTilesInfo().size()))
        return CellPos(anchor.x, anchor.y);
    const GroupTiles& piece = *parts.tray->GroupTilesInfo()[static_cast<std::size_t>(slot)];
    const Vector3 start = SlotPos(slot, false);
    const Vector3 goal = parts.board->CellTopLeftWorld(anchor.x, anchor.y);
    const Vector3 lifted = piece.LiftedTopLeftWorld();
    return {start.x + goal.x - lifted.x, start.y + goal.y - lifted.y, start.z};
}

// Null for a slot the tray does not have; Raise ignores null, so steps pass the result on
// unchecked.
GameObject* TutorialInGame::PieceObject(int slot) const {
    if (!parts.tray || slot < 0 || slot >= static_cast<int>(parts.tray->GroupTilesInfo().size())) return nullptr;
    return parts.tray->GroupTilesInfo()[static_cast<std::size_t>(slot)]->gameObject();
}

// Null also when the piece's rotate control is not a RotateBtn, in which case MakeCovers makes no
// cover for the slot.
GameObject* TutorialInGame::RotateButtonObject(int slot) const {
    if (!parts.tray || slot < 0 || slot >= static_cast<int>(parts.tray->GroupTilesInfo().size())) return nullptr;
    auto* button = dynamic_cast<RotateBtn*>(parts.tray->GroupTilesInfo()[static_cast<std::size_t>(slot)]->BtnRotate());
    return button ? button->gameObject() : nullptr;
}

// Lifts an object onto the overlay or puts it back. Each raise in the script needs its matching
// lowering in a later step; the board goes to order 2 and pieces, buttons and modules to 3, above
// it.
void TutorialInGame::Raise(GameObject* object, bool on, int order) {
    if (parts.overlay && object) parts.overlay->SetParentForComponent(on, object, order);
}

// For steps that wait for a tap on the overlay's button: the raised object lies over that button,
// so its taps are handed on. Must be undone with `on` false, which also ends the forwarding.
void TutorialInGame::RaiseOverButton(GameObject* object, bool on) {
    Raise(object, on, 3);
    if (parts.overlay && object) parts.overlay->PassTapsToButton(object, on);
}

void TutorialInGame::SetTray(const std::vector<IntGrid>& pieces) {
    if (parts.tray) parts.tray->CreateGroup(pieces);
    // Told after the tray has changed, as LayTiles does after the board has.
    if (parts.state) parts.state->FollowLaidOutScene();
}

// Each entry is {row, column, value, delay units}. {3, 5, 4, 6} puts a 4 on row 3, column 5 after
// 6 times createTileDelayPerUnit. A step that waits for the tiles must allow for its largest unit
// count plus createTileDur.
void TutorialInGame::LayTiles(const std::vector<std::array<int, 4>>& tiles) {
    if (!parts.board) return;
    for (const auto& [row, col, value, units] : tiles)
        parts.board->CreateTile(row, col, value, settings.createTileDur,
                                static_cast<float>(units) * settings.createTileDelayPerUnit);
    if (parts.state) parts.state->FollowLaidOutScene();
}

// Must be turned off with the same cells it was turned on with; nothing here remembers what is
// lit.
void TutorialInGame::Highlight(const std::vector<GridPos>& cells, bool on) {
    if (!parts.board) return;
    for (const GridPos& c : cells) parts.board->PlayEffect(c.x, c.y, on);
}

// Stores the last step that need not be played again. The value must match a prevProgressEndAt in
// lvlSteps, or the next launch will not resume the lessons.
void TutorialInGame::Checkpoint(int step) {
    if (UserDataManager::IsAlive()) UserDataManager::Instance().SetTutStep(step);
}

void TutorialInGame::Text(Vector3 at, Vector2 offset, bool pop, const std::string& text, TutorialPointer pointer) {
    if (parts.overlay) parts.overlay->SetupContent(true, at, offset, pop, text, pointer);
}

void TutorialInGame::HideText() {
    if (parts.overlay) parts.overlay->SetupContent(false, {}, {}, true, {}, P::NONE);
}

void TutorialInGame::RemoveFromNotOnBoard(int slot) {
    notOnBoardValue.erase(std::remove(notOnBoardValue.begin(), notOnBoardValue.end(), slot), notOnBoardValue.end());
}

// Raise the board and the piece, overlay on, aim the hand; then the targets and the drag.
void TutorialInGame::GuidedSetUp(int slot, GridPos anchor, std::vector<GridPos> targets, float firstWait) {
    // The step has already put the blocker on; HighlightThenDrag takes it off at the end, so the
    // player cannot drag before the hand shows where to.
    TutorialOverlay* o = parts.overlay;
    Raise(parts.board ? parts.board->gameObject() : nullptr, true, 2);
    Raise(PieceObject(slot), true, 3);
    if (o) {
        o->SetupCanvas(true, false);
        o->SetHandStart(SlotPos(slot, false));
        o->SetHandEnd(FingerEnd(slot, anchor));
    }
    HighlightThenDrag(std::move(targets), firstWait);
}

// After `wait` light the target cells; once they have grown in, show the drag and let touches
// through.
void TutorialInGame::HighlightThenDrag(std::vector<GridPos> targets, float wait) {
    After(wait, [this, targets = std::move(targets)] {
        Highlight(targets, true);
        // Nested rather than started alongside, so this wait is counted from the moment the cells
        // light up.
        After(settings.delayEachAnim + settings.contextScaleDur, [this] {
            if (!parts.overlay) return;
            parts.overlay->PlayHandAnim(HandBehavior::Drag);
            parts.overlay->SetBlocker(false);
        });
    });
}

// Undoes GuidedSetUp, so it needs the same slot and cells. The odd steps 3 to 9 are this call,
// each run when the piece of the step before is dropped.
void TutorialInGame::GuidedWrapUp(int slot, const std::vector<GridPos>& targets) {
    Raise(parts.board ? parts.board->gameObject() : nullptr, false, 2);
    Raise(PieceObject(slot), false, 3);
    if (parts.overlay) parts.overlay->SetupCanvas(false, false);
    Highlight(targets, false);
    if (parts.overlay) parts.overlay->StopHandAnim();
    // Cleared at once, so another report during the pause cannot advance the script a second time.
    SetCondition(C::NONE);
    After(settings.pauseTimeOnMatch, [this] { NextStep(); });
}

// ---- Phase 10's drag hooks and idle hint.

void TutorialInGame::TriggerOnBeginGroupDrag(int index) {
    // A hint still waiting would start the hand in the middle of the drag.
    handAnimAfterSecTween.Kill();
    if (parts.overlay) {
        parts.overlay->StopHandAnim();
        parts.overlay->SetLayerAlpha(0);
    }
    // The accepted cells depend on which piece was picked up, so they are replaced at each drag.
    // The list stays set afterwards, as TriggerOnEndGroupDrag needs it to switch off the same
    // cells.
    indexAccept = Phase10Anchors(index);
    Highlight(indexAccept, true);
}

void TutorialInGame::TriggerOnEndGroupDrag() {
    Highlight(indexAccept, false);
    // One pending hint: the hint always comes the full wait after the last drag ended.
    handAnimAfterSecTween.Kill();
    handAnimAfterSecTween =
        TweenManager::Shared().DelayedCall(settings.handTutWaitToDrag, [this] { HandAnimAfterSec(); }, true);
    handAnimAfterSecTween.SetId(TWEEN_ID);
}

void TutorialInGame::HandAnimAfterSec() {
    // With no piece left there is nothing to hint at. Otherwise the first unplaced slot is shown:
    // after slot 0 is placed, the hand moves slot 1.
    if (notOnBoardValue.empty() || !parts.overlay) return;
    const int s = notOnBoardValue.front();
    // The end positions are filled in only after step 11's wait, so the list may still be empty or
    // too short here.
    if (s < 0 || s >= static_cast<int>(listEndHandPos.size())) return;
    parts.overlay->SetHandStart(SlotPos(s, false));
    parts.overlay->SetHandEnd(listEndHandPos[static_cast<std::size_t>(s)]);
    parts.overlay->PlayHandAnim(HandBehavior::Drag);
    // Brings the overlay back after TriggerOnBeginGroupDrag faded it out.
    parts.overlay->SetLayerAlpha(1);
}

// ---- The script.

void TutorialInGame::RunStep(int step) {
    // Sets up one step. Accepted cells, draggable slot and condition are usually set at once,
    // while pictures and tiles follow through After. The delayed lambdas read settings and parts
    // through `this`, since `o` and `s` are locals that are gone by then; `u` and `boardObj` are
    // copied where needed.
    TutorialOverlay* o = parts.overlay;
    const TutorialSettings& s = settings;
    const float u = s.createTileDelayPerUnit;
    GameObject* boardObj = parts.board ? parts.board->gameObject() : nullptr;
    switch (step) {
        // Phase 0: the guide, four guided placements, the tutorial-complete popup.
        case 1:
            if (o) o->SetPanelCatchTouch(true);
            // This tray serves steps 2 to 7, which use slots 1, 2 and 0 in that order.
            SetTray({Piece({{0, 1}, {5, 0}}), Piece({{3}}), Piece({{4}})});
            After(s.startingDelay, [this] {
                // No condition is needed: closing the popup moves on to step 2.
                if (parts.popups) parts.popups->ShowPopup(PUType::GUIDE_MENU, NextStepWhileAlive());
            });
            LogTutorial(1);
            break;
        case 2:
            // Blocks touches while tiles and hand are prepared, because the condition below is
            // already active.
            if (o) o->SetBlocker(true);
            groupTileCanDrag = 1;
            indexAccept = {{3, 2}};
            SetCondition(C::PUT_ON_BOARD);
            After(s.waitForNextStep, [this, u] {
                // The 3 dropped on (3,2) joins the 3s on (2,2) and (4,2). The other tiles serve
                // steps 4 and 6. The last tile starts after 7 units, which is why the wait below
                // counts 7 * u.
                LayTiles({{2, 2, 3, 1}, {4, 2, 3, 2}, {3, 4, 1, 3}, {4, 4, 5, 4}, {2, 5, 1, 5}, {3, 5, 4, 6}, {4, 5, 4, 7}});
                GuidedSetUp(1, {3, 2}, {{3, 2}}, settings.delayEachAnim + settings.createTileDur + 7 * u);
            });
            break;
        case 3: GuidedWrapUp(1, {{3, 2}}); break;
        case 4:
            // The 4 on (4,6) touches the 4 on (4,5), which touches the one on (3,5). No tiles are
            // laid here, so the wait is shorter than in step 2.
            indexAccept = {{4, 6}};
            groupTileCanDrag = 2;
            if (o) o->SetBlocker(true);
            SetCondition(C::PUT_ON_BOARD);
            LogTutorial(2);
            After(s.waitForNextStep, [this] { GuidedSetUp(2, {4, 6}, {{4, 6}}, settings.delayEachAnim); });
            break;
        case 5: GuidedWrapUp(2, {{4, 6}}); break;
        case 6:
            // The anchor is the piece's empty top-left corner, so the lit cells differ from it:
            // the 1 lands on (2,4), touching the 1s on (3,4) and (2,5), and the 5 lands on (3,3).
            indexAccept = {{2, 3}};
            groupTileCanDrag = 0;
            if (o) o->SetBlocker(true);
            SetCondition(C::PUT_ON_BOARD);
            LogTutorial(3);
            After(s.waitForNextStep, [this] {
                GuidedSetUp(0, {2, 3}, {{2, 4}, {3, 3}}, settings.delayEachAnim);
            });
            break;
        case 7: GuidedWrapUp(0, {{2, 4}, {3, 3}}); break;
        case 8:
            if (o) o->SetBlocker(true);
            // From the anchor (3,3) the two 5s land on (3,4) and (4,3). The anchor cell itself
            // receives no tile.
            SetTray({Piece({{0, 5}, {5, 0}})});
            indexAccept = {{3, 3}};
            groupTileCanDrag = 0;
            SetCondition(C::PUT_ON_BOARD);
            LogTutorial(4);
            After(s.waitForNextStep, [this, u] {
                LayTiles({{5, 4, 5, 1}, {3, 2, 5, 2}, {2, 4, 5, 3}, {1, 4, 5, 4}, {3, 5, 5, 5}, {3, 6, 5, 6}});
                GuidedSetUp(0, {3, 3}, {{4, 3}, {3, 4}},
                            settings.delayEachAnim + settings.createTileDur + 6 * u);
            });
            break;
        case 9: GuidedWrapUp(0, {{3, 4}, {4, 3}}); break;
        case 10:
            // No checkpoint is written here: the first comes with step 14, so a quit before it
            // repeats the lessons from the step stored earlier.
            if (parts.popups) parts.popups->ShowPopup(PUType::TUTORIAL_COMPLETE, NextStepWhileAlive());
            if (o) o->SetPanelCatchTouch(false);
            LogTutorial(5);
            break;

        // Phase 10: three free placements of single tiles, in any order.
        case 11:
            // Slots still in the tray, in hint order. Steps 12 to 14 each take out the one just
            // placed.
            notOnBoardValue = {0, 1, 2};
            if (o) o->SetPanelCatchTouch(true);
            SetTray({Piece({{1}}), Piece({{2}}), Piece({{3}})});
            // Emptied now and refilled after the tiles are laid, so a hint cannot use positions
            // from an earlier layout.
            listEndHandPos.clear();
            onBeginGroupDrag = [this](int slot) { TriggerOnBeginGroupDrag(slot); };
            onEndDragGroup = [this] { TriggerOnEndGroupDrag(); };
            SetCondition(C::PUT_ON_BOARD);
            LogTutorial(6);
            After(s.waitForNextStep, [this, u] {
                LayTiles({{1, 1, 1, 1}, {2, 0, 1, 2}, {4, 3, 2, 3}, {5, 3, 2, 4}, {1, 5, 3, 5}, {2, 6, 3, 6}});
                // Each hint ends where the finger drops its piece on the piece's first anchor.
                for (int slot = 0; slot < 3; ++slot) listEndHandPos.push_back(FingerEnd(slot, Phase10Anchors(slot)[0]));
                After(settings.delayEachAnim + settings.createTileDur + 6 * u, [this] {
                    if (parts.overlay) parts.overlay->SetPanelCatchTouch(false);
                    // A drag may already have scheduled a hint; replacing it keeps a single one
                    // pending.
                    handAnimAfterSecTween.Kill();
                    handAnimAfterSecTween = TweenManager::Shared().DelayedCall(
                        settings.handTutWaitToDrag, [this] { HandAnimAfterSec(); }, true);
                    handAnimAfterSecTween.SetId(TWEEN_ID);
                });
            });
            break;
        case 12:
        case 13:
            // Step 12 follows the first placement and 13 the second; both only record it and wait
            // for the next.
            RemoveFromNotOnBoard(indexCurGroup);
            SetCondition(C::PUT_ON_BOARD);
            LogTutorial(step == 12 ? 7 : 8);
            break;
        case 14:
            RemoveFromNotOnBoard(indexCurGroup);
            // Hands the tray back to ordinary play. The hooks go too, or later drags would still
            // light phase 10's cells.
            isCustomMatch = false;
            onBeginGroupDrag = nullptr;
            onEndDragGroup = nullptr;
            handAnimAfterSecTween.Kill();
            // Stored before going on, so a quit during ordinary play returns to step 15 and not to
            // the lessons.
            Checkpoint(14);
            NextStep();
            // Ads wait for the end of the first lessons; the start-up does not hold the game up.
            if (InitSDKManager::IsAlive()) InitSDKManager::Instance().InitAdSDK();
            break;

        // Phase 14: ordinary play until the first new best.
        case 15:
            SetCondition(C::OPEN_NEWBEST);
            LogTutorial(9);
            break;
        case 16:
            SetCondition(C::CLOSE_NEWBEST);
            // The lesson ends this match here: ended (save cleared, end recorded) before the
            // checkpoint that skips it is written, so no quit or kill from now brings it back.
            if (parts.state) parts.state->EndMatchBeforeRestart(!parts.state->IsGameOver());
            // Writes 17 although this is step 16: a relaunch starts at 18 and skips step 17, whose
            // only job is to restart a match that is then already gone.
            Checkpoint(17);
            break;
        case 17:
            isCustomMatch = true;
            // A new best made by the move that ended the game: the game-over popup's close
            // will start the next game and would empty the lesson's board and tray, so the
            // lesson waits for that restart instead of making its own.
            if (parts.state && parts.state->IsGameOver()) {
                // The game-over popup's own new-best popup closes on the way: not this step.
                SetCondition(C::NONE);
                waitingForGameOverRestart = true;
                break;
            }
            // With no game-over popup in the way the restart is made here, before step 18 lays out
            // its own tray and tiles.
            if (parts.state) parts.state->WaitToRestartGame(true);
            NextStep();
            break;

        // Phase 17: the rotation lesson and a four-group match.
        case 18:
            UnlockRotate();
            if (o) o->SetPanelCatchTouch(true);
            // Slot 1 is the lesson's piece, 4 1 over 5 2. Three clockwise quarter turns make it 1
            // 2 over 4 5, and at anchor (2,3) each of its tiles then touches two of its own value
            // among the tiles laid below. Changing a value, the anchor or the number of turns
            // breaks the match.
            SetTray({Piece({{0, 1}, {2, 0}}), Piece({{4, 1}, {5, 2}}), Piece({{1}})});
            if (o) o->SetBlocker(true);
            groupTileCanDrag = 1;
            indexAccept = {{2, 3}};
            // Steps 19 and 20 leave this condition in place, so each turn advances one step: the
            // third one leads to step 21.
            SetCondition(C::ROTATE);
            LogTutorial(10);
            After(s.waitForNextStep + s.delayRotateEffectComplete, [this, boardObj, u] {
                // Tiles of equal value or mirrored pairs share delay units, so eight tiles need
                // only the 4 * u counted below.
                LayTiles({{1, 3, 1, 1}, {2, 2, 1, 2}, {1, 4, 2, 1}, {2, 5, 2, 2}, {3, 5, 5, 3}, {4, 4, 5, 4}, {3, 2, 4, 3},
                          {4, 3, 4, 4}});
                Raise(boardObj, true, 2);
                Raise(PieceObject(1), true, 3);
                Raise(RotateButtonObject(1), true, 3);
                // Kept in a field because steps 19 to 21 change the text at the same place.
                rotateTextPos = SlotPos(1, true);
                if (parts.overlay) {
                    parts.overlay->SetupCanvas(true, false);
                    parts.overlay->SetHandStart(rotateTextPos);
                    parts.overlay->SetHandEnd(Midpoint({2, 3}, {3, 4}));
                }
                After(settings.delayEachAnim + settings.createTileDur + 4 * u, [this] {
                    Text(rotateTextPos, settings.offsetStep18Board, true, "Tap here to rotate the block", P::BOT);
                    After(settings.delayEachAnim + settings.contextScaleDur, [this] {
                        if (!parts.overlay) return;
                        parts.overlay->PlayHandAnim(HandBehavior::Click);
                        parts.overlay->SetBlocker(false);
                    });
                });
            });
            break;
        case 19: Text(rotateTextPos, s.offsetStep18Board, false, "Rotate again", P::BOT); break;
        case 20: Text(rotateTextPos, s.offsetStep18Board, false, "Just one more time", P::BOT); break;
        case 21:
            // Stops a fourth turn, which would spoil the orientation the board was laid for.
            if (o) o->SetBlocker(true);
            Raise(RotateButtonObject(1), false, 3);
            Text(rotateTextPos, s.offsetStep18Board, false, "Perfect!", P::BOT);
            if (o) o->StopHandAnim();
            SetCondition(C::NONE);
            After(s.delayEachAnim, [this] { NextStep(); });
            break;
        case 22:
            if (o) o->SetBlocker(true);
            HideText();
            SetCondition(C::PUT_ON_BOARD);
            LogTutorial(11);
            After(s.delayEachAnim, [this] {
                // Aimed now: the turns have changed the piece's shape since step 18.
                if (parts.overlay) {
                    parts.overlay->SetHandStart(SlotPos(1, false));
                    parts.overlay->SetHandEnd(FingerEnd(1, {2, 3}));
                }
                Highlight({{2, 3}, {3, 3}, {2, 4}, {3, 4}}, true);
                After(settings.delayEachAnim, [this] {
                    if (!parts.overlay) return;
                    parts.overlay->PlayHandAnim(HandBehavior::Drag);
                    parts.overlay->SetBlocker(false);
                });
            });
            break;
        case 23:
            // The board and piece have been raised since step 18 and are put back here, before the
            // score is lifted in their place.
            Raise(boardObj, false, 2);
            Raise(PieceObject(1), false, 3);
            if (o) o->SetupCanvas(false, false);
            Highlight({{2, 3}, {3, 3}, {2, 4}, {3, 4}}, false);
            if (o) o->StopHandAnim();
            // Waiting starts now, but the button appears only in the delayed call, together with
            // the text it belongs to.
            SetCondition(C::BTN_TUT_CLICK);
            After(s.waitForNextStep, [this] {
                GameObject* best = parts.score ? parts.score->ObjHighScore() : nullptr;
                if (parts.overlay) {
                    parts.overlay->SetupCanvas(true, false);
                    parts.overlay->SetupBtn(true);
                }
                Raise(best, true, 3);
                const Vector3 at = best ? best->transform()->Position() : Vector3{};
                Text(at, settings.offsetStep23Board, true, "Try to beat your own highest score", P::TOP);
            });
            break;
        case 24:
            // Ends the rotation lesson: play is ordinary again, and the checkpoint below makes a
            // relaunch go to step 25.
            isCustomMatch = false;
            Raise(parts.score ? parts.score->ObjHighScore() : nullptr, false, 3);
            if (o) {
                o->SetupBtn(false);
                o->SetupCanvas(false, true);
            }
            HideText();
            if (o) o->SetPanelCatchTouch(false);
            Checkpoint(24);
            LogTutorial(0);
            NextStep();
            break;

        // Phase 24: ordinary play until the first obstacle piece, then the obstacle lesson.
        case 25: SetCondition(C::GENERATE_OBSTACLE); break;
        case 26:
            isCustomMatch = true;  // the tray does not create the set it was about to
            if (o) o->SetPanelCatchTouch(true);
            SetCondition(C::IS_NOT_GAMEOVER);
            UnlockStarBox();
            // The streak from ordinary play is not carried into the lesson.
            if (parts.score) parts.score->SetStreak(0);
            // The placement being handled completes the condition. A match whose very first set
            // would hold the obstacle gets here outside any placement: nothing would complete it.
            if (!parts.state || !parts.state->IsEndDrag()) NextStep();
            break;
        case 27:
            SetTray({Piece({{8}, {8}}), Piece({{8}, {-1}}), Piece({{4}})});
            // The match in progress may have filled these cells. The first piece puts 8s on (0,0)
            // and (1,0); the second adds an 8 on (0,1), completing three, with its -1 on (1,1)
            // beside them.
            if (parts.board)
                for (const GridPos c : {GridPos{0, 0}, GridPos{0, 1}, GridPos{1, 0}, GridPos{1, 1}})
                    parts.board->ResetTile(c.x, c.y);
            groupTileCanDrag = 0;
            indexAccept = {{0, 0}};
            if (o) o->SetBlocker(true);
            SetCondition(C::BTN_TUT_CLICK);
            After(s.waitForNextStep, [this] {
                GameObject* obstacle = obstacleTile ? obstacleTile->gameObject() : nullptr;
                RaiseOverButton(obstacle, true);
                if (parts.overlay) parts.overlay->SetupCanvas(true, false);
                After(settings.delayEachAnim, [this] {
                    // Read again after the wait instead of captured, so the text follows the tile
                    // that is set at that moment.
                    GameObject* tile = obstacleTile ? obstacleTile->gameObject() : nullptr;
                    const Vector3 at = tile ? tile->transform()->Position() : Vector3{};
                    Text(at, settings.offsetStep26Board, true,
                         "Obstacles take up space. Match near the obstacle to destroy it!", P::BOT);
                    if (!parts.overlay) return;
                    parts.overlay->SetupBtn(true);
                    parts.overlay->SetBlocker(false);
                });
            });
            break;
        case 28:
            RaiseOverButton(obstacleTile ? obstacleTile->gameObject() : nullptr, false);
            if (o) o->SetupBtn(false);
            HideText();
            // The canvas opened in step 27 stays up through the whole obstacle lesson; step 31
            // closes it.
            if (o) o->SetBlocker(true);
            SetCondition(C::PUT_ON_BOARD);
            After(s.delayEachAnim, [this, boardObj] {
                Raise(boardObj, true, 2);
                Raise(PieceObject(0), true, 3);
                // The text sits between the two target cells, while the hand ends where FingerEnd
                // puts the finger.
                const Vector3 end = Midpoint({0, 0}, {1, 0});
                if (parts.overlay) {
                    parts.overlay->SetHandStart(SlotPos(0, false));
                    parts.overlay->SetHandEnd(FingerEnd(0, {0, 0}));
                }
                Text(end, settings.offsetStep28Board, true, "Put the group here", P::TOP);
                HighlightThenDrag({{0, 0}, {1, 0}}, settings.delayEachAnim);
            });
            break;
        // The board is still raised from step 28, so only the pieces change places: slot 0 goes
        // down and slot 1 comes up.
        case 29:
            Raise(PieceObject(0), false, 3);
            Highlight({{0, 0}, {1, 0}}, false);
            HideText();
            if (o) o->StopHandAnim();
            groupTileCanDrag = 1;
            indexAccept = {{0, 1}};
            if (o) o->SetBlocker(true);
            SetCondition(C::PUT_ON_BOARD);
            After(s.delayEachAnim, [this] {
                Raise(PieceObject(1), true, 3);
                const Vector3 end = Midpoint({0, 1}, {1, 1});
                if (parts.overlay) {
                    parts.overlay->SetHandStart(SlotPos(1, false));
                    parts.overlay->SetHandEnd(FingerEnd(1, {0, 1}));
                }
                Text(end, settings.offsetStep28Board, true, "Match to destroy the obstacle", P::TOP);
                HighlightThenDrag({{0, 1}, {1, 1}}, settings.delayEachAnim);
            });
            break;
        case 30:
            Raise(PieceObject(1), false, 3);
            Raise(boardObj, false, 2);
            if (o) o->StopHandAnim();
            Highlight({{0, 1}, {1, 1}}, false);
            HideText();
            // Keeps taps away until the star box and its text are shown, since the step already
            // waits for a tap.
            if (o) o->SetBlocker(true);
            SetCondition(C::BTN_TUT_CLICK);
            After(s.boxDelayTime, [this] {
                GameObject* box = parts.starBox ? parts.starBox->gameObject() : nullptr;
                RaiseOverButton(box, true);
                After(settings.delayEachAnim, [this, box] {
                    const Vector3 at = box ? box->transform()->Position() : Vector3{};
                    Text(at, settings.offsetStep27Board, true, "Destroy obstacles to earn stars and reward boxes", P::TOP);
                    if (!parts.overlay) return;
                    parts.overlay->SetupBtn(true);
                    parts.overlay->SetBlocker(false);
                });
            });
            break;
        case 31:
            RaiseOverButton(parts.starBox ? parts.starBox->gameObject() : nullptr, false);
            if (o) {
                o->SetupBtn(false);
                o->SetupCanvas(false, true);
                o->SetPanelCatchTouch(false);
            }
            HideText();
            isCustomMatch = false;
            SetCondition(C::NONE);
            // Stored before the best is given back: if the game stops between the two, the next
            // launch finds the tutorial finished and ApplyLocks gives it back.
            Checkpoint(31);
            GiveBackKeptBest();
            if (SaveGameManager::IsAlive()) SaveGameManager::Instance().SaveGame();
            // From here on CompleteStep, OnClickBtn and the timed report in Update do nothing.
            isShowTutorial = false;
            break;
        default: break;
    }
}

}  // namespace Brackle::Quillory::Main
