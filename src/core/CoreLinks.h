#pragma once
// What the board, the pieces and the tray ask of, and tell to, the layers above them. Each is a
// small interface owned here and implemented above (the session controller, the score, the
// tutorial, the themes, the effects); the composition root fills one CoreLinks per game scene
// and hands it to the board and the tray, which hand it to their pieces and tiles. An absent
// feedback link is skipped, an absent lesson is a finished tutorial.
#include <span>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/Link.h"
#include "core/NextStepCondition.h"
#include "core/rules/DifficultyBand.h"
#include "core/rules/Grid.h"
#include "platform/engine/Event.h"
#include "platform/engine/MathTypes.h"

namespace Brackle::Quillory::Main {

class CreateGroupZone;
class HolderBar;
class PoolElem;
class SingleTile;
struct ObstacleConfig;
struct TileConfig;

// The running game as the pieces see it: one drag at a time, the game-over state and the
// rotation balance the pieces spend. A piece reports what the finger did with it (lifted from
// its slot, let go over a cell or not); the controller carries out what follows.
class IMatchFlow {
public:
    virtual ~IMatchFlow() = default;
    virtual bool IsDrag() const = 0;
    // A finger lifted the piece in `slot`.
    virtual void PickUp(int slot) = 0;
    // The finger let go of the piece in `slot`: over the anchor cell the board accepted for its
    // top-left tile, or over none (the piece goes back). Carries out the move when there is one,
    // then the queued end-of-drag work.
    virtual void Release(int slot, std::optional<Cell> over) = 0;
    // Work queued for the end of the drag, and for a resume that cuts the drag; the controller
    // runs them.
    virtual Brackle::Engine::ActionSink OnEndDrag() = 0;
    virtual Brackle::Engine::ActionSink OnApplicationPauseEvent() = 0;
    virtual bool IsGameOver() const = 0;
    virtual int RotateAmountFree() const = 0;
    virtual int RotateAmountTotal() const = 0;
    virtual void IncreaseRotateOnRotate() = 0;
    virtual void DecreaseRotateOnRotate() = 0;
};

// The score: the band pieces are built from, the lift counter, and the shown score catching up
// as each released tile's share lands.
class IScoreFlow {
public:
    virtual ~IScoreFlow() = default;
    virtual const Difficulty& GetDifficulty() = 0;
    virtual void CountLift() = 0;
    virtual void PlayEffectScore() = 0;
    // The band list and the band the game is at, as a recording keeps them.
    virtual std::span<const Difficulty> Bands() const { return {}; }
    virtual int BandIndex() const { return 0; }
    // A game dealt from a given start (the daily, a code's playback) takes its bands from it.
    virtual void PinBands(std::span<const Difficulty> bands, int startBand) {}
    // The band a resumed game goes on from, as the score's own start finds it.
    virtual void ResumeBandFrom(int startBand) {}
};

// The tutorial as the board sees it during a scripted match.
class ILesson {
public:
    virtual ~ILesson() = default;
    virtual bool IsScriptedMatch() const = 0;
    // A lesson step is showing and waits for `condition`.
    virtual bool IsWaitingFor(NextStepCondition condition) const = 0;
    virtual void CompleteStep(NextStepCondition condition) = 0;
    // The pieces refuse drags now.
    virtual bool IsNotDragTut() const = 0;
    virtual bool IsRotateUnlock() const = 0;
    virtual bool IsStreakUnlock() const = 0;
    // A scripted move may land with its top-left cell at (row, col).
    virtual bool IsDropAccepted(int row, int col) const = 0;
    virtual void SetIndexCurGroup(int slot) = 0;
    virtual void SetObstacleTile(SingleTile* tile) = 0;
    // Called when a drag ends, before the move is carried out.
    virtual void OnEndDragGroup() = 0;
};

// The looks of the current theme.
class ITileLooks {
public:
    virtual ~ITileLooks() = default;
    // Look of creature value i + 1; nullptr for no look.
    virtual const TileConfig* GetTileConfigFromTheme(int i) = 0;
    // Obstacle look for health + 1 (callers pass health - 1).
    virtual const ObstacleConfig& GetSpriteObstacle(int health) const = 0;
    // Star badge showing `starCount` stars; empty for none.
    virtual const std::string& GetStarSpr(int starCount) = 0;
};

// The effects layer.
class ITileEffects {
public:
    virtual ~ITileEffects() = default;
    virtual void PlayPutDown(Brackle::Engine::Vector3 pos) = 0;
    virtual void PlayBurst(const std::string& poolName, PoolElem* effectTemplate, Brackle::Engine::Vector3 pos) = 0;
    // Sends the look's glimmet towards the score; false when none could fly.
    virtual bool PlayGlimmet(const TileConfig& look, Brackle::Engine::Vector3 pos, float multiplier) = 0;
    virtual void PlayStar(Brackle::Engine::Vector3 pos, float offsetUnit, int delayUnit) = 0;
};

// Is the streak unlocked: the lesson's answer, and without a lesson (a finished tutorial or a
// screen without one) yes. The one answer every part asks.
inline bool StreakUnlocked(const ILesson* lesson) { return !lesson || lesson->IsStreakUnlock(); }

struct CoreLinks {
    Link<IMatchFlow> match;
    Link<IScoreFlow> score;
    Link<ILesson> lesson;
    Link<ITileLooks> looks;
    Link<ITileEffects> effects;
    // The board and the tray of the same screen, which the pieces and the controller drive.
    Link<HolderBar> board;
    Link<CreateGroupZone> tray;

    // The neutral answers of an absent lesson: nothing is scripted, everything is unlocked.
    bool IsScriptedMatch() const { return lesson && lesson->IsScriptedMatch(); }
    bool LessonWaitsFor(NextStepCondition c) const { return lesson && lesson->IsWaitingFor(c); }
    // Completes the step when the lesson waits for it.
    void CompleteIfWaiting(NextStepCondition c) const {
        if (LessonWaitsFor(c)) lesson->CompleteStep(c);
    }
    bool IsRotateUnlock() const { return !lesson || lesson->IsRotateUnlock(); }
    bool IsStreakUnlock() const { return StreakUnlocked(lesson.Get()); }
    bool IsNotDragTut() const { return lesson && lesson->IsNotDragTut(); }
    // The controller; the board and the tray do not work without one.
    IMatchFlow& Match() const;
    IScoreFlow& Score() const;
    HolderBar& Board() const;
    CreateGroupZone& Tray() const;
};

using CoreLinksPtr = std::shared_ptr<CoreLinks>;

}  // namespace Brackle::Quillory::Main
