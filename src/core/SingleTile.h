#pragma once
// One tile view, used by the board cells and the pieces: shows a cell value (creature, obstacle
// with its star badge), the dark overlay of a piece that fits nowhere, and plays the release
// animations when the drag that released it ends.
#include <string>

#include "common/PoolElem.h"
#include "core/CoreLinks.h"
#include "platform/engine/Image.h"
#include "platform/engine/MathTypes.h"
#include "platform/engine/Object.h"

namespace Brackle::Quillory::Main {

struct TileConfig;

class SingleTile : public PoolElem {
public:
    SingleTile() = default;
    SingleTile(const SingleTile&) = default;

    int value = 1;
    const TileConfig* tileConfig = nullptr;
    int starCount = 0;
    bool isDestroy = false;
    float multiplierEffect = 0.0f;
    float delay = 0.0f;

    Brackle::Engine::ObjectRef<Brackle::Engine::Image> imgIcon;
    Brackle::Engine::ObjectRef<Brackle::Engine::Image> imgStar;
    Brackle::Engine::ObjectRef<Brackle::Engine::Image> imgBlack;
    // Burst spawned where a creature is released when its look names none.
    PoolElem* effectOnScore = nullptr;
    std::string effectOnScoreName;
    // Delay before ScoreManager.PlayEffectScore for a hit obstacle.
    float obstacleScoreDelay = 0.2f;
    // The board's links (looks, effects, score), shared by every tile of the board or tray.
    CoreLinksPtr links;

    void Setup(int inValue);
    void SetCanPutOnBoardUI(bool canPutOnBoard);
    // Moves to world position `pos`, then shifts locally by the shared piece tile offsets.
    void SetHolderTile(Brackle::Engine::Vector3 pos);
    int Value() const { return value; }

    // Stores the release data; true when the tile must be hidden at once (a creature, or an
    // obstacle on its last health point). Queues OnEndDragTrigger on InGameState.onEndDrag.
    bool SetIsDestroy(bool inValue, float inMultiplierEffect, float inDelay);
    void OnEndDragTrigger();
    void PlayGlimmetAnimation();
    void PlayObstacleAnimation();

    void OnCloned(const Brackle::Engine::CloneMap& map) override;

private:
    void ShowObstacle();
};

}  // namespace Brackle::Quillory::Main
