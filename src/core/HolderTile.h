#pragma once
// One board cell: its background (lit as a drop target or normal), the one tile it owns (shown
// or hidden, never moved) and the tutorial's highlight pulse.
#include "platform/engine/Backend.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Component.h"
#include "platform/engine/Image.h"
#include "platform/engine/Object.h"
#include "platform/engine/tween/Tween.h"

namespace Brackle::Quillory::Main {

class SingleTile;

class HolderTile : public Brackle::Engine::Component {
public:
    HolderTile() = default;
    HolderTile(const HolderTile& o);

    int row = 0;
    int col = 0;
    Brackle::Engine::ObjectRef<SingleTile> tile;
    Brackle::Engine::ObjectRef<Brackle::Engine::CanvasGroup> canvasGroupTile;
    Brackle::Engine::ObjectRef<Brackle::Engine::Image> imgHolder;
    Brackle::Engine::Color activeColor{0.75f, 0.95f, 1.0f, 1.0f};
    Brackle::Engine::Color deactiveColor{1, 1, 1, 1};
    // Background pictures for the lit and normal looks (empty: colour only).
    std::string activeSprite;
    std::string deactiveSprite;
    Brackle::Engine::ObjectRef<Brackle::Engine::Image> imgTutorial;
    float maxAlpha = 0.4f;
    float pulsePeriod = 1.0f;
    Brackle::Engine::Tween tweenEffect;

    void Setup(int inRow, int inCol);
    void SetTileHold(int value);
    void TurnOnOff(bool isTurnOn);
    void ResetTile();
    void ReleaseTile(float multiplyEffect, float delay);
    void SetEffect(bool isPlay);
    SingleTile* Tile() const { return tile.Get(); }
    bool IsLit() const { return isLit; }

    void OnDestroy() override;
    void OnCloned(const Brackle::Engine::CloneMap& map) override;

private:
    bool isLit = false;
};

}  // namespace Brackle::Quillory::Main
