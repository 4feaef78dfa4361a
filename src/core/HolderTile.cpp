/*
 * Shows a cell by switching parts it already has: colour and picture for the background, alpha for
 * the tile, and a looping tween for the tutorial highlight. SetTileHold reveals the tile, and
 * ReleaseTile hides it only when the tile agrees. The parts are held by references that may be
 * empty, and a missing part is skipped.
 */
#include "core/HolderTile.h"

#include "core/ShowPicture.h"
#include "core/SingleTile.h"
#include "platform/engine/tween/TweenManager.h"

namespace Brackle::Quillory::Main {

using Brackle::Engine::TweenManager;

// A running pulse belongs to the original only.
HolderTile::HolderTile(const HolderTile& o)
    : Component(o), row(o.row), col(o.col), tile(o.tile), canvasGroupTile(o.canvasGroupTile), imgHolder(o.imgHolder),
      activeColor(o.activeColor), deactiveColor(o.deactiveColor), activeSprite(o.activeSprite),
      deactiveSprite(o.deactiveSprite), imgTutorial(o.imgTutorial), maxAlpha(o.maxAlpha), pulsePeriod(o.pulsePeriod) {}

void HolderTile::Setup(int inRow, int inCol) {
    row = inRow;
    col = inCol;
}

void HolderTile::SetTileHold(int value) {
    if (auto* group = canvasGroupTile.Get()) group->alpha = 1;
    if (auto* t = tile.Get()) t->Setup(value);
}

void HolderTile::TurnOnOff(bool isTurnOn) {
    isLit = isTurnOn;
    auto* img = imgHolder.Get();
    if (!img) return;
    img->color = isTurnOn ? activeColor : deactiveColor;
    const std::string& sprite = isTurnOn ? activeSprite : deactiveSprite;
    // The drag check lights cells on every pointer move and must not allocate.
    if (!sprite.empty()) ShowPicture(*img, sprite);
}

// Only hides the tile. Its value stays, because the release animation still reads it when the drag
// ends.
void HolderTile::ResetTile() {
    if (auto* group = canvasGroupTile.Get()) group->alpha = 0;
}

void HolderTile::ReleaseTile(float multiplyEffect, float delay) {
    SingleTile* t = tile.Get();
    // A creature or an obstacle at -1 is hidden at once; an obstacle at -3 returns false and stays
    // in view.
    if (t && t->SetIsDestroy(true, multiplyEffect, delay)) ResetTile();
}

void HolderTile::SetEffect(bool isPlay) {
    auto* overlay = imgTutorial.Get();
    if (!isPlay) {
        if (tweenEffect.IsActive()) tweenEffect.Kill();
        // A killed tween leaves the alpha wherever it was, so it is cleared here.
        if (overlay) overlay->color.a = 0;
        return;
    }
    // A pulse already running is left alone, so repeated calls do not restart it.
    if (tweenEffect.IsActive() || !overlay) return;
    Brackle::Engine::ObjectRef<Brackle::Engine::Image> ref = overlay;
    const float top = maxAlpha;
    // Triangle wave 0 -> maxAlpha -> 0 once per period.
    tweenEffect = TweenManager::Shared()
                      .To(0.0f, 2.0f * top, pulsePeriod,
                          [ref, top](float t) {
                              // With a top of 0.4, t runs from 0 to 0.8: 0.3 gives 0.3, and 0.6
                              // gives 0.8 - 0.6 = 0.2.
                              if (auto* img = ref.Get()) img->color.a = t < top ? t : 2.0f * top - t;
                          })
                      .SetEase(Brackle::Engine::Ease::Linear)
                      .SetLoops(-1)
                      .SetTarget(this);
}

void HolderTile::OnDestroy() {
    // The pulse loops without end, so it has to be stopped with its cell.
    if (tweenEffect.IsActive()) tweenEffect.Kill();
}

void HolderTile::OnCloned(const Brackle::Engine::CloneMap& map) {
    // Copied references still point at the original's parts; remapping turns them to the copy's
    // own.
    tile = map.Remap(tile);
    canvasGroupTile = map.Remap(canvasGroupTile);
    imgHolder = map.Remap(imgHolder);
    imgTutorial = map.Remap(imgTutorial);
}

}  // namespace Brackle::Quillory::Main
