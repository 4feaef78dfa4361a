#pragma once
// Builders of the effect objects: the effect layer with its manager, the templates of every
// pooled effect, the named particle effects of assets/data/particles.json and the bonus banner.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Backend.h"
#include "platform/engine/GameObject.h"

namespace Brackle::Quillory::Main {

class EffectManager;
class BonusInfo;
class ParticleEffect;
class TileScoreEffect;
struct TileTheme;
struct ObstacleTheme;

struct EffectDestinations {
    Brackle::Engine::RectTransform* scoreDisplay = nullptr;  // scorePosFinalPos
    Brackle::Engine::RectTransform* starBox = nullptr;       // starEffectDestination
    Brackle::Engine::RectTransform* rotateCounter = nullptr;  // rotateEffectDestination
};

// "EffectLayer" (a full-screen child of `parent`, drawn above it) holding the EffectManager
// with its templates from assets/data (timings.json, particles.json). When the manager starts,
// the theme manager's looks get their effects (AttachLookEffects).
EffectManager* BuildEffectManager(Brackle::Engine::GameObject* parent, const EffectDestinations& destinations);

// Gives every creature look of `themes` its flying glimmet (the look's picture) and its release
// burst (tileRelease in the look's effect colour), and every obstacle look its hit burst
// (obstacleHit in its colour). The templates are kept by `effects`; a look's authored pool
// names are kept, and a look without one gets a name of its own.
void AttachLookEffects(EffectManager& effects, std::vector<TileTheme>& themes, ObstacleTheme& obstacles);

// A glimmet template flying with the picture `iconPath` (relative to the assets root).
std::unique_ptr<Brackle::Engine::GameObject> MakeGlimmetTemplate(const std::string& iconPath, float size = 96);

// The named effect `effectName` of particles.json; `colour` replaces its start colour (end:
// the same with alpha 0) for effects whose colour comes from a look. Throws
// std::runtime_error for an unknown name or an unreadable file.
std::unique_ptr<Brackle::Engine::GameObject> MakeParticleEffectTemplate(
    const std::string& effectName, std::optional<Brackle::Engine::Color> colour = std::nullopt);
// A live (scene) particle effect, e.g. the looping streak glow; not pooled.
ParticleEffect* BuildParticleEffect(Brackle::Engine::GameObject* parent, const std::string& effectName,
                                    std::optional<Brackle::Engine::Color> colour = std::nullopt);

// "BonusInfo" banner under `parent`, with the timings of timings.json.
BonusInfo* BuildBonusInfo(Brackle::Engine::GameObject* parent);

// "#rrggbbaa" or "#rrggbb"; throws std::invalid_argument when malformed.
Brackle::Engine::Color ParseColour(const std::string& text);

}  // namespace Brackle::Quillory::Main
