/*
 * Holds the current theme, the look index and the value-to-look mapping, and answers look queries
 * from them. Awake applies early, Start applies again and subscribes to the remote configuration;
 * that callback moves only the index, so a later Apply or RestartGame brings the theme itself up
 * to date. curTileTheme points into tileThemes, so that vector must not reallocate while the
 * pointer is in use.
 */
#include "session/ThemeManager.h"

#include "core/SingleTile.h"
#include "data/remote/RemoteConfigManager.h"
#include "platform/engine/Scene.h"
#include "session/rules/ThemeRules.h"

namespace Brackle::Quillory::Main {

namespace {
// GetStarSpr returns a reference, so its no-theme answer needs a string that outlives the call.
const std::string NO_PICTURE;
}  // namespace

void ThemeManager::Awake() {
    if (!AwakeSingleton()) return;
    // Tiles of a resumed board are set up while the scene wakes: they need looks now.
    Apply(false);
}

void ThemeManager::Start() {
    if (RemoteConfigManager::IsAlive()) {
        // The callback can run after this object is gone, so it holds a testable reference instead
        // of a bare this.
        Brackle::Engine::ObjectRef<ThemeManager> self(this);
        remoteConnection = RemoteConfigManager::Instance().OnRunWithRemoteConfig([self] {
            if (self) self->SetIndexFromRemote();
        });
    }
    Apply(true);
    // Picks up a theme index that arrived within the first second; with an unchanged index the
    // mapping stays.
    Invoke([this] { Apply(true); }, SECOND_APPLY_DELAY);
}

void ThemeManager::SetIndexFromRemote() {
    const int remote = RemoteConfigManager::IsAlive() ? RemoteConfigManager::Instance().ThemeIndex() : defaultThemeIndex;
    const int clamped = ClampThemeIndex(remote, static_cast<int>(tileThemes.size()));
    indexTheme = clamped == NO_LOOK ? 0 : clamped;
}

void ThemeManager::Apply(bool keepMapping) {
    SetIndexFromRemote();
    if (tileThemes.empty()) {
        curTileTheme = nullptr;
        tileRandomArr.clear();
        appliedIndex = -1;
        return;
    }
    // Must be worked out before curTileTheme is reassigned, or the null test would pass on a first
    // apply too.
    const bool sameTheme = appliedIndex == indexTheme && curTileTheme != nullptr;
    curTileTheme = &tileThemes[static_cast<std::size_t>(indexTheme)];
    if (keepMapping && sameTheme) return;
    // Read before appliedIndex is overwritten: a first apply has no earlier looks to replace on
    // screen.
    const bool wasApplied = appliedIndex >= 0;
    tileRandomArr.assign(static_cast<std::size_t>(curTileTheme->TileConfigCount()), 0);
    ResetLookMapping(tileRandomArr);
    Randomize();
    appliedIndex = indexTheme;
    // A theme that changed under tiles already on screen: give them the new looks at once.
    if (keepMapping && wasApplied) SetupShownTiles();
}

void ThemeManager::EnsureApplied() {
    if (!curTileTheme && !tileThemes.empty()) Apply(false);
}

void ThemeManager::SetupShownTiles() {
    for (SingleTile* tile : Brackle::Engine::FindObjectsOfType<SingleTile>())
        if (tile->value != 0 && !tile->isDestroy) tile->Setup(tile->value);
}

// The Main:: prefix is needed: unqualified, the name would find this member, which takes no
// argument.
void ThemeManager::Randomize() { Main::Randomize(tileRandomArr); }

void ThemeManager::RestartGame() {
    SetIndexFromRemote();
    if (tileThemes.empty()) return;
    const TileTheme* next = &tileThemes[static_cast<std::size_t>(indexTheme)];
    // A theme with another number of looks needs a mapping of its own size.
    if (!curTileTheme || next->TileConfigCount() != static_cast<int>(tileRandomArr.size())) {
        tileRandomArr.assign(static_cast<std::size_t>(next->TileConfigCount()), 0);
        ResetLookMapping(tileRandomArr);
    }
    curTileTheme = next;
    appliedIndex = indexTheme;
    Randomize();
}

int ThemeManager::SetIndexThemeTest() {
    indexTheme = NextThemeIndex(indexTheme, static_cast<int>(tileThemes.size()));
    return indexTheme;
}

const TileConfig* ThemeManager::GetTileConfigFromTheme(int i) {
    EnsureApplied();
    if (!curTileTheme) return nullptr;
    // Creature values start at 1, so i = 0 asks for the look of value 1.
    const int look = LookForCreature(tileRandomArr, i + 1, curTileTheme->TileConfigCount());
    return look == NO_LOOK ? nullptr : curTileTheme->GetTileConfig(look);
}

const ObstacleConfig& ThemeManager::GetSpriteObstacle(int health) const {
    return obstacleTheme.GetObstacleConfig(health);
}

const std::string& ThemeManager::GetStarSpr(int starCount) {
    EnsureApplied();
    if (!curTileTheme) return NO_PICTURE;
    return curTileTheme->GetStarSpr(starCount - 1);
}

}  // namespace Brackle::Quillory::Main
