#pragma once
// Authored looks: a theme's creature looks and star badges, and the obstacle looks by health.
// Out-of-range lookups answer "no look" (nullptr, or an empty configuration).
#include <string>
#include <vector>

#include "core/TileConfig.h"
#include "platform/engine/Backend.h"

namespace Brackle::Quillory::Main {

// Colours of a theme's screen (not part of the look mapping).
struct ThemeColours {
    Brackle::Engine::Color background{0.36f, 0.25f, 0.85f, 1};
    Brackle::Engine::Color board{0.29f, 0.18f, 0.69f, 1};
    Brackle::Engine::Color accent{1, 0.79f, 0.24f, 1};
    Brackle::Engine::Color text{1, 1, 1, 1};
    Brackle::Engine::Color streakText{1, 0.88f, 0.4f, 1};
};

struct TileTheme {
    std::string id, name;
    ThemeColours colours;
    std::vector<TileConfig> tileConfigs;
    std::vector<std::string> starSprs;  // entry k shows k + 1 stars

    // nullptr when i is outside the configurations.
    const TileConfig* GetTileConfig(int i) const;
    int TileConfigCount() const { return static_cast<int>(tileConfigs.size()); }
    // Empty when i is outside the badges.
    const std::string& GetStarSpr(int i) const;
    // Authoring helper: every scoreEffectName := the name its glimmet template is pooled under
    // (kept when the template is not wired).
    void DoSth();
};

struct ObstacleTheme {
    std::vector<ObstacleConfig> obstacles;  // entry h - 1 for health h
    // An empty configuration when `index` is outside the list.
    const ObstacleConfig& GetObstacleConfig(int index) const;
};

}  // namespace Brackle::Quillory::Main
