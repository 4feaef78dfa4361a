#pragma once
// Decides what the creature kinds and obstacles look like: the theme picked by the remote
// configuration and, within it, the creature-value to look mapping shuffled again every game.
// The first apply happens at creation, so tiles set up by a resumed board already have looks;
// later applies keep the mapping unless the theme itself changed (then every shown tile is set
// up again), so a piece never changes its look in the middle of a game.
#include <string>
#include <vector>

#include "common/MonoSingleton.h"
#include "core/CoreLinks.h"
#include "platform/engine/Backend.h"
#include "platform/engine/Event.h"
#include "session/TileTheme.h"

namespace Brackle::Quillory::Main {

class ThemeManager : public Brackle::Singleton::MonoSingleton<ThemeManager>, public ITileLooks {
public:
    static constexpr float SECOND_APPLY_DELAY = 1.0f;

    std::vector<TileTheme> tileThemes;
    int indexTheme = 0;
    const TileTheme* curTileTheme = nullptr;
    std::vector<int> tileRandomArr;
    ObstacleTheme obstacleTheme;
    std::string offMaterial = "grey";
    Brackle::Engine::Color offColor{0.54f, 0.56f, 0.63f, 1};
    // The authored theme, used when no remote configuration exists.
    int defaultThemeIndex = 2;

    // Look of creature value i + 1; nullptr for no look.
    const TileConfig* GetTileConfigFromTheme(int i) override;
    // Obstacle look for health + 1 (callers pass health - 1).
    const ObstacleConfig& GetSpriteObstacle(int health) const override;
    // Star badge showing `starCount` stars; empty for none.
    const std::string& GetStarSpr(int starCount) override;
    void SetIndexFromRemote();
    void Randomize();
    void RestartGame();
    int SetIndexThemeTest();
    // SetIndexFromRemote, then the theme and mapping. With `keepMapping` an unchanged theme keeps
    // its mapping; a changed theme gets a fresh one and every shown tile is set up again.
    void Apply(bool keepMapping);

    const std::string& OffMaterial() const { return offMaterial; }
    Brackle::Engine::Color OffColor() const { return offColor; }
    int IndexTheme() const { return indexTheme; }
    const TileTheme* CurTileTheme() const { return curTileTheme; }

    void Awake() override;
    void Start() override;

private:
    void EnsureApplied();
    void SetupShownTiles();
    int appliedIndex = -1;
    // The look chosen remotely, taken when the fetch ends; let go with the theme.
    Brackle::Engine::ScopedConnection remoteConnection;
};

}  // namespace Brackle::Quillory::Main
