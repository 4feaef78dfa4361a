/*
 * Shows a cell value as a picture and plays the tile's release in two phases. Setup turns the
 * value into pictures: positive values are creatures, negative ones obstacles whose magnitude is
 * their health, zero is empty. SetIsDestroy stores the release data and queues OnEndDragTrigger on
 * the match's end-of-drag event, which then plays the creature or obstacle animation, at once or
 * after the stored delay. Looks, effects, score and board are reached through the shared links,
 * and most steps are skipped when one is absent.
 */
#include "core/SingleTile.h"

#include "core/HolderBar.h"

#include <stdexcept>

#include "core/GroupTiles.h"
#include "core/ShowPicture.h"
#include "core/TileConfig.h"
#include "core/rules/Placement.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace Brackle::Quillory::Main {

using Brackle::Engine::Vector3;

namespace {
ITileLooks* LooksOf(const CoreLinksPtr& links) { return links ? links->looks.Get() : nullptr; }
ITileEffects* EffectsOf(const CoreLinksPtr& links) { return links ? links->effects.Get() : nullptr; }
void PlayEffectScore(const CoreLinksPtr& links) {
    if (IScoreFlow* score = links ? links->score.Get() : nullptr) score->PlayEffectScore();
}
}  // namespace

void SingleTile::Setup(int inValue) {
    if (auto* black = imgBlack.Get()) black->gameObject()->SetActive(false);
    transform()->localScale = {1, 1, 1};
    isDestroy = false;
    value = inValue;
    if (inValue > 0) {
        // Without a theme manager (tools, tests) a tile shows no picture.
        ITileLooks* looks = LooksOf(links);
        // Creature values start at 1 and theme looks at 0, so value 1 takes look 0.
        tileConfig = looks ? looks->GetTileConfigFromTheme(inValue - 1) : nullptr;
        static const std::string noPicture;
        if (auto* icon = imgIcon.Get()) ShowPicture(*icon, tileConfig ? tileConfig->icon : noPicture);
        if (auto* star = imgStar.Get()) star->gameObject()->SetActive(false);
        return;
    }
    // An empty cell keeps its previous picture, badge and tileConfig; hiding the tile is left to
    // the caller.
    if (inValue == 0) return;
    // Needs value to be assigned already, since the picture is chosen from the member.
    ShowObstacle();
    starCount = -inValue;
    if (auto* star = imgStar.Get()) {
        star->gameObject()->SetActive(true);
        if (ITileLooks* looks = LooksOf(links)) ShowPicture(*star, looks->GetStarSpr(starCount));
        // Natural size: the badge pictures differ in width with their star count.
        if (star->NativeSize().x > 0) star->transform()->SetSize(star->NativeSize());
    }
}

void SingleTile::ShowObstacle() {
    auto* icon = imgIcon.Get();
    ITileLooks* looks = LooksOf(links);
    // Health 1 is picture 0: a value of -3 gives -(-3) - 1 = 2.
    if (icon && looks) ShowPicture(*icon, looks->GetSpriteObstacle(-value - 1).obstacleSpr);
}

void SingleTile::SetCanPutOnBoardUI(bool canPutOnBoard) {
    if (auto* black = imgBlack.Get()) black->gameObject()->SetActive(!canPutOnBoard);
}

void SingleTile::SetHolderTile(Vector3 pos) {
    transform()->SetPosition(pos);
    // The offset is added in the parent's space, so the local position is read back after the
    // world position is set.
    Vector3 local = transform()->LocalPosition();
    if (const HolderBar* board = links ? links->board.Get() : nullptr) {
        local.x += board->TileXOffset();
        local.y += board->TileYOffset();
    }
    transform()->SetLocalPosition(local);
}

bool SingleTile::SetIsDestroy(bool inValue, float inMultiplierEffect, float inDelay) {
    isDestroy = inValue;
    multiplierEffect = inMultiplierEffect;
    delay = inDelay;
    // Passing false stores the data and queues nothing.
    if (!inValue) return false;
    if (!links) throw std::logic_error("SingleTile: released outside a linked board");
    links->Match().OnEndDrag().AddFor<&SingleTile::OnEndDragTrigger>(this);
    // Judged on the value before the hit: -1 loses its last point and hides, while -3 stays
    // visible and drops to -2 when its animation plays.
    return value > 0 || value == -1;
}

void SingleTile::OnEndDragTrigger() {
    if (value == 0) return;
    // The delayed call may outlive the tile, so it holds a reference that is checked again when it
    // runs.
    Brackle::Engine::ObjectRef<SingleTile> self = this;
    auto play = [self] {
        SingleTile* t = self.Get();
        if (!t) return;
        if (t->value > 0) t->PlayGlimmetAnimation();
        else if (t->value < 0) t->PlayObstacleAnimation();
    };
    if (delay > 0) Invoke(play, delay);
    else play();
}

void SingleTile::PlayGlimmetAnimation() {
    bool flying = false;
    if (ITileEffects* effects = EffectsOf(links)) {
        const Vector3 pos = transform()->Position();
        // The burst and its pool name fall back together, so a template is never paired with the
        // other's name.
        PoolElem* burst = tileConfig && tileConfig->effect ? tileConfig->effect : effectOnScore;
        const std::string& burstName = tileConfig && tileConfig->effect ? tileConfig->effectName : effectOnScoreName;
        if (burst) effects->PlayBurst(burstName, burst, pos);
        if (tileConfig) flying = effects->PlayGlimmet(*tileConfig, pos, multiplierEffect);
    }
    if (flying) return;
    // The glimmet's arrival hands its share of the move's score to the display; one that cannot
    // fly (a kind without a look) hands it over at once, so the shown score still catches up.
    PlayEffectScore(links);
}

void SingleTile::PlayObstacleAnimation() {
    // A call tied to this tile dies with it, so the bare pointer is safe, and it fits the
    // callback's own storage where a copied links handle would allocate.
    Invoke([this] { PlayEffectScore(links); }, obstacleScoreDelay);
    const Vector3 pos = transform()->Position();
    ITileEffects* effects = EffectsOf(links);
    ITileLooks* looks = LooksOf(links);
    if (effects && looks) {
        // Read before the value changes, so the burst belongs to the health the obstacle had when
        // hit.
        const auto& config = looks->GetSpriteObstacle(-value - 1);
        if (config.effect) effects->PlayBurst(config.effectName, config.effect, pos);
    }
    if (value != -1) {
        value += 1;
        ShowObstacle();
        return;
    }
    if (!effects) return;
    // starCount still holds the health given to Setup, so an obstacle that began at -3 sends out
    // three stars on its last hit.
    for (int u = 0; u < starCount; ++u) effects->PlayStar(pos, StarOffsetUnit(starCount, u), u);
}

void SingleTile::OnCloned(const Brackle::Engine::CloneMap& map) {
    // The copied references still point at the source tile's images until they are mapped to the
    // clone's own.
    imgIcon = map.Remap(imgIcon);
    imgStar = map.Remap(imgStar);
    imgBlack = map.Remap(imgBlack);
}

}  // namespace Brackle::Quillory::Main
