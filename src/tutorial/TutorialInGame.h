#pragma once
// The tutorial: a fixed script of 31 steps over a new player's first games, taught on the real
// board, tray and pieces. Three phases are scripted matches (the script lays the board, fills the
// tray and accepts only the placements it allows); two are ordinary play waiting for an event
// (the first new best, the first obstacle piece). Checkpoints in the profile let a relaunch
// resume at the start of the phase reached. The board, tray, pieces, session and popups ask its
// state and report the events it waits for; it drives the overlay, text box, button and hand.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "common/MonoSingleton.h"
#include "core/CoreLinks.h"
#include "core/rules/Grid.h"
#include "platform/engine/MathTypes.h"
#include "platform/engine/Object.h"
#include "platform/engine/tween/Tween.h"
#include "tutorial/TutorialOverlay.h"

namespace Brackle::Engine {
class GameObject;
}

namespace Brackle::Quillory::Main {

class CreateGroupZone;
class HolderBar;
class InGameState;
class PopupManager;
class ScoreManager;
class SingleTile;
class StarBoxManager;

// A board anchor (x = row, y = column).
struct GridPos {
    int x = 0, y = 0;
    friend bool operator==(const GridPos&, const GridPos&) = default;
};

// One phase of the script: the checkpoint it starts at and whether it is a scripted match.
struct LvlStep {
    int prevProgressEndAt = 0;
    bool isCustomMatch = false;
};

// What the script works on, handed in by the screen builder. An absent part is skipped.
struct TutorialParts {
    HolderBar* board = nullptr;
    CreateGroupZone* tray = nullptr;
    InGameState* state = nullptr;
    ScoreManager* score = nullptr;
    StarBoxManager* starBox = nullptr;
    PopupManager* popups = nullptr;
    TutorialOverlay* overlay = nullptr;
};

// Timings and text-box offsets of the script (the overlay's own fades live with the overlay).
struct TutorialSettings {
    float waitForNextStep = 2.0f;
    int startHighscore = 50;
    float startingDelay = 1.5f;
    float pauseTimeOnMatch = 1.0f;
    float handTutWaitToDrag = 5.0f;
    float delayRotateEffectComplete = 1.0f;
    float boxDelayTime = 1.5f;
    float createTileDur = 0.3f;
    float createTileDelayPerUnit = 0.4f;
    float delayEachAnim = 0.2f;
    float contextScaleDur = 0.3f;
    float timeToLogEvent = 5.0f;
    // Text-box offsets from the point the box is put at, in canvas units: above a target the
    // pointer is at the box's bottom, below one at its top.
    Brackle::Engine::Vector2 offsetStep18Board{0, 560};  // above the piece it turns
    Brackle::Engine::Vector2 offsetStep23Board{0, -340};  // below the current score, which it must not hide
    Brackle::Engine::Vector2 offsetStep26Board{0, 230};
    Brackle::Engine::Vector2 offsetStep27Board{0, -230};
    Brackle::Engine::Vector2 offsetStep28Board{0, -260};
};

class TutorialInGame : public Brackle::Singleton::MonoSingleton<TutorialInGame>, public ILesson {
public:
    // The last checkpoint of the script; a finished tutorial sits here.
    static constexpr int LAST_STEP = 31;
    // Where a player's own best waits while the tutorial's first lessons hold the best at
    // `startHighscore` (a player who takes the tutorial again).
    static constexpr const char* KEPT_BEST_KEY = "TutorialKeptHighScore";
    // The board the script is written for has at least this many rows and columns.
    static constexpr int MIN_BOARD_SIZE = 7;

    TutorialSettings settings;
    // The phases, in order.
    std::vector<LvlStep> lvlSteps{{0, true}, {10, true}, {14, false}, {17, true}, {24, false}};

    // Hands in what the script drives; the screen builder calls it once the screen is built,
    // before anything starts. Puts up the module covers and the stored best of a new player.
    void Bind(const TutorialParts& parts);

    bool IsShowTutorial() const { return isShowTutorial; }
    bool IsCustomMatch() const { return isCustomMatch; }
    NextStepCondition CurPassCondition() const { return curPassCondition; }
    const std::vector<GridPos>& IndexAccept() const { return indexAccept; }
    int CurStep() const { return curStep; }
    int GroupTileCanDrag() const { return groupTileCanDrag; }
    TutorialOverlay* Overlay() const { return parts.overlay; }
    bool IsStreakUnlock() const override { return curStep > 23; }
    bool IsRotateUnlock() const override { return curStep >= 24; }
    bool IsNotDragTut() const override { return isCustomMatch && curPassCondition != NextStepCondition::PUT_ON_BOARD; }
    bool IsLogAnalyticPerSecs() const { return isLogAnalyticPerSecs; }

    int IndexCurGroup() const { return indexCurGroup; }
    void SetIndexCurGroup(int slot) override;

    void NextStep();
    void CompleteStep(NextStepCondition condition) override;

    // The lesson as the board and the session ask it.
    bool IsScriptedMatch() const override { return isCustomMatch; }
    bool IsWaitingFor(NextStepCondition condition) const override {
        return isShowTutorial && curPassCondition == condition;
    }
    bool IsDropAccepted(int row, int col) const override;
    void SetObstacleTile(SingleTile* tile) override { obstacleTile = tile; }
    void OnEndDragGroup() override {
        if (onEndDragGroup) onEndDragGroup();
    }
    void OnClickBtn();
    void UnlockRotate();
    void UnlockStarBox();

    // The phase-10 drag hooks and the idle hint they schedule.
    void TriggerOnBeginGroupDrag(int index);
    void TriggerOnEndGroupDrag();
    void HandAnimAfterSec();

    // The module covers (shown while the module is locked).
    const std::vector<Brackle::Engine::ObjectRef<Brackle::Engine::GameObject>>& LockRotates() const {
        return lockRotates;
    }
    Brackle::Engine::GameObject* LockStarBox() const { return lockStarBox.Get(); }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The profile's checkpoint and the phase it starts.
    void ReadCheckpoint();
    void ApplyLocks();
    // The first lessons measure against a reachable best; the player's own comes back at the end.
    void HoldStartBest();
    void GiveBackKeptBest();
    void RunStep(int step);
    std::function<void()> NextStepWhileAlive();
    // Runs `action` after `seconds` of real time; the script's beats are chained this way.
    void After(float seconds, std::function<void()> action);
    void GuidedSetUp(int slot, GridPos anchor, std::vector<GridPos> targets, float firstWait);
    void GuidedWrapUp(int slot, const std::vector<GridPos>& targets);
    void HighlightThenDrag(std::vector<GridPos> targets, float wait);
    void LayTiles(const std::vector<std::array<int, 4>>& tiles);  // row, col, value, delay units
    void Highlight(const std::vector<GridPos>& cells, bool on);
    void Raise(Brackle::Engine::GameObject* object, bool on, int order);
    Brackle::Engine::GameObject* PieceObject(int slot) const;
    Brackle::Engine::GameObject* RotateButtonObject(int slot) const;
    Brackle::Engine::Vector3 CellPos(int row, int col) const;
    Brackle::Engine::Vector3 Midpoint(GridPos a, GridPos b) const;
    Brackle::Engine::Vector3 SlotPos(int slot, bool isRotate) const;
    // Where a finger that pressed the piece of `slot` at its resting place must let go for the
    // piece to land with its top-left cell on `anchor` (the piece rides above the finger).
    Brackle::Engine::Vector3 FingerEnd(int slot, GridPos anchor) const;
    void SetTray(const std::vector<IntGrid>& pieces);
    void SetCondition(NextStepCondition condition) { curPassCondition = condition; }
    void Checkpoint(int step);
    void Text(Brackle::Engine::Vector3 at, Brackle::Engine::Vector2 offset, bool pop, const std::string& text,
              TutorialPointer pointer);
    void HideText();
    void RemoveFromNotOnBoard(int slot);
    bool BoardFitsScript() const;
    void RunAsFinished(const char* why);
    void MakeCovers();

    // What the current lesson step does when a piece is lifted (its slot) and when a drag ends.
    std::function<void(int)> onBeginGroupDrag;
    std::function<void()> onEndDragGroup;
    int curStep = LAST_STEP;
    bool isShowTutorial = false;
    bool isCustomMatch = false;
    NextStepCondition curPassCondition = NextStepCondition::NONE;
    std::vector<GridPos> indexAccept;
    int groupTileCanDrag = 0;
    std::vector<int> notOnBoardValue;
    std::vector<Brackle::Engine::Vector3> listEndHandPos;
    SingleTile* obstacleTile = nullptr;
    bool isLogAnalyticPerSecs = false;
    float countDownTimeToLogEvent = 0;
    int indexCurGroup = -1;
    // Step 17 met a game already over: the rotation lesson starts once the next game has.
    bool waitingForGameOverRestart = false;

    TutorialParts parts;
    bool bound = false;
    bool awake = false;
    std::vector<Brackle::Engine::ObjectRef<Brackle::Engine::GameObject>> lockRotates;
    Brackle::Engine::ObjectRef<Brackle::Engine::GameObject> lockStarBox;
    Brackle::Engine::Tween handAnimAfterSecTween;
    // Where the text box of the rotation steps was put.
    Brackle::Engine::Vector3 rotateTextPos{};
};

}  // namespace Brackle::Quillory::Main
