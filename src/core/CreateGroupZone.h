#pragma once
// The piece tray: one piece per slot, refilled as a whole set once its last piece is placed.
// Decides the set's tile budget and its split into piece sizes, which pieces carry an obstacle,
// when the game is over (no remaining piece fits in its current orientation), and times the
// hint that bobs a rotate button for players who have not learned to rotate yet.
#include <memory>
#include <vector>

#include "common/MonoSingleton.h"
#include "core/CoreLinks.h"
#include "core/rules/DealRandom.h"
#include "core/rules/Grid.h"
#include "core/rules/TilesShape.h"
#include "match/Deal.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MathTypes.h"
#include "platform/engine/tween/Tween.h"

namespace Brackle::Quillory::Main {

class GroupTiles;
struct ReplayStart;

class CreateGroupZone : public Brackle::Singleton::MonoSingleton<CreateGroupZone> {
public:
    CreateGroupZone() = default;

    std::vector<GroupTiles*> groupTilesInfo;
    std::vector<TileShapArr> tileShapes;  // entry k: the shapes with k + 1 tiles
    int obstacleInterval = 0;  // the remote value, taken when the tray starts
    // The tile budget's range: the remote values, or the recorded game's own.
    int minTilesTotal = 0;
    int maxTilesTotal = 0;
    float waitToShowRotateTut = 6.0f;
    int countGroupCreate = 0;
    int groupRemain = 0;
    int totalGroupCreate = 0;
    int tutRotateBtnIndex = -1;
    Brackle::Engine::Tween waitingTutRotateTween;
    // The deal's own random source: seeded with the run's seed when it has one, so a seed gives
    // the same trays whatever the effects draw in between.
    DealRandom dealRandom;
    DealWork dealWork;
    std::vector<IntGrid> dealt;  // the set being dealt, one grid per slot, reused
    // The session, score and tutorial, handed in by the composition root.
    CoreLinksPtr links;
    // A new match starts (its number): its first set of pieces is about to be made.
    Brackle::Engine::Signal<CreateGroupZone, int> onMatchStart;
    // Keeps the tile template of the pieces alive for the tray's life.
    std::shared_ptr<Brackle::Engine::GameObject> ownedTemplates;

    virtual void CreateGroups();
    virtual void CreateGroup(const std::vector<IntGrid>& arrValue);
    virtual void RefreshGroups();
    // No piece left in the tray fits anywhere: the controller ends the game on it.
    virtual bool CheckIsGameOver();

    void CheckAllGroup();
    Brackle::Engine::Vector3 GroupPos(int id, bool isRotate) const;
    const std::vector<GroupTiles*>& GroupTilesInfo() const { return groupTilesInfo; }

    void NewWaitingTween();
    void PlayAnimRotateTut();
    void StopRotateTut();
    void CancelPlayAnimRotate();
    bool IsNeedToPlayAnimRotateTut() const;

    void RestartGame();
    // A recording's resume mark, played back: what a relaunch on the saved game restarts.
    void PlayResumeMark();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void StartStep();
    // The new game's start goes to the recorder (which may hand back a pinned one to deal from).
    void BeginRecordedGame();
    void ResumeRecordedGame(int moves);
    // The recorded start's tile totals, obstacle cadence and bands, in place of this player's.
    void DealFromStart(const ReplayStart& start);
    bool IsScriptedMatch() const;
    GroupTiles* HintTarget() const;
    std::vector<const IntGrid*> activePieces;  // reused by the game-over test
};

}  // namespace Brackle::Quillory::Main
