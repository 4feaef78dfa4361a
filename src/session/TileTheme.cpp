/*
 * Bounds-checked lookups into authored lists: an index outside the list gives nullptr or a
 * reference to a shared empty object, so callers need no range test of their own.
 */
#include "session/TileTheme.h"

#include "platform/engine/GameObject.h"
#include "common/PoolElem.h"
#include "session/rules/ThemeRules.h"

namespace Brackle::Quillory::Main {

namespace {
// Both constants are returned by reference and therefore have to live as long as the program.
const std::string NO_PICTURE;
const ObstacleConfig NO_OBSTACLE;
}  // namespace

const TileConfig* TileTheme::GetTileConfig(int i) const {
    const int k = ConfigIndexOrNone(i, TileConfigCount());
    return k == NO_LOOK ? nullptr : &tileConfigs[static_cast<std::size_t>(k)];
}

const std::string& TileTheme::GetStarSpr(int i) const {
    const int k = ConfigIndexOrNone(i, static_cast<int>(starSprs.size()));
    return k == NO_LOOK ? NO_PICTURE : starSprs[static_cast<std::size_t>(k)];
}

void TileTheme::DoSth() {
    // Entries without a wired effect keep the name they already have.
    for (auto& config : tileConfigs)
        if (config.scoreEffect && config.scoreEffect->gameObject()) config.scoreEffectName = config.scoreEffect->name();
}

const ObstacleConfig& ObstacleTheme::GetObstacleConfig(int index) const {
    const int k = ConfigIndexOrNone(index, static_cast<int>(obstacles.size()));
    return k == NO_LOOK ? NO_OBSTACLE : obstacles[static_cast<std::size_t>(k)];
}

}  // namespace Brackle::Quillory::Main
