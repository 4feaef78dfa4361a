#pragma once
// Owns every effect pool and offers one spawn operation per effect kind: flying glimmets, score
// texts, stars, rotation icons and named one-shot effects. Positions handed in are world
// positions; effects live under parentEffect.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "common/MonoSingleton.h"
#include "common/SpawnPoolCustom.h"
#include "core/CoreLinks.h"
#include "platform/engine/Event.h"
#include "session/SessionLinks.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MathTypes.h"
#include "ui/effects/ParticleEffect.h"
#include "ui/effects/RotateEffect.h"
#include "ui/effects/StarEffect.h"
#include "ui/effects/TileScoreEffect.h"
#include "ui/effects/TxtScoreEffect.h"

namespace Brackle::Quillory::Main {

class EffectManager : public Brackle::Singleton::MonoSingleton<EffectManager>,
                      public ITileEffects,
                      public ISessionEffects {
public:
    static constexpr int NAMED_POOL_PRELOAD = 3;
    static constexpr int SINGLE_POOL_PRELOAD = 2;

    Brackle::Engine::GameObject* parentEffect = nullptr;
    TxtScoreEffect* txtScoreEffect = nullptr;
    StarEffect* starEffectPrefab = nullptr;
    RotateEffect* rotateEffectPrefab = nullptr;
    Brackle::Engine::RectTransform* starEffectDestination = nullptr;
    Brackle::Engine::RectTransform* rotateEffectDestination = nullptr;
    Brackle::Engine::RectTransform* scorePosFinalPos = nullptr;
    PoolElem* scoreExplosion = nullptr;
    std::string scoreExplosionName = "scoreExplosion";
    PoolElem* tilePutDownExplosion = nullptr;
    std::string tilePutDownExplosionName = "tilePutDown";

    std::unordered_map<std::string, std::unique_ptr<SpawnPoolCustom<TileScoreEffect>>> glimmetPools;
    std::unordered_map<std::string, std::unique_ptr<SpawnPoolCustom<PoolElem>>> normalEffectPools;
    std::unique_ptr<SpawnPoolCustom<TxtScoreEffect>> scoreEffectPool;
    std::unique_ptr<SpawnPoolCustom<StarEffect>> starEffectPool;
    std::unique_ptr<SpawnPoolCustom<RotateEffect>> rotateEffectPool;
    Brackle::Engine::Vector3 localStarEffectPos;
    Brackle::Engine::Vector3 localDesRotateEffectPos;

    // Templates the manager keeps alive (the builder hands them over).
    std::vector<std::unique_ptr<Brackle::Engine::GameObject>> ownedTemplates;

    Brackle::Engine::RectTransform* ScorePosFinalPos() const { return scorePosFinalPos; }
    Brackle::Engine::GameObject* ParentEffect() const { return parentEffect; }

    // The pool is keyed by `poolName` only: the first template used with a name serves it.
    TileScoreEffect* GlimmetSpawn(const std::string& poolName, TileScoreEffect* glimmetTemplate,
                                  Brackle::Engine::Vector3 pos);
    // Any look with `scoreEffectName` and `scoreEffect` (a TileScoreEffect template as a
    // pointer, handle or owned object).
    template <class TileConfigT>
        requires requires(const TileConfigT& c) { c.scoreEffectName; c.scoreEffect; }
    TileScoreEffect* GlimmetSpawn(const TileConfigT& tileConfig, Brackle::Engine::Vector3 pos) {
        return GlimmetSpawn(tileConfig.scoreEffectName, AsGlimmetTemplate(tileConfig.scoreEffect), pos);
    }
    PoolElem* NormalEffectSpawn(const std::string& inName, PoolElem* effectTemplate, Brackle::Engine::Vector3 pos);
    void EffectScoreSpawn(Brackle::Engine::Vector3 pos, int score, bool isStreak);
    void EffectStarSpawn(Brackle::Engine::Vector3 pos, float offsetUnit, int inDelayUnit);
    void EffectRotateSpawn(int inDelayUnit, int amount, float rotate);
    void PlayScoreEffect() override;
    void PlayTilePutDownEffect(Brackle::Engine::Vector3 pos);

    // The board's and the session's effects.
    void PlayPutDown(Brackle::Engine::Vector3 pos) override;
    void PlayBurst(const std::string& poolName, PoolElem* effectTemplate, Brackle::Engine::Vector3 pos) override;
    bool PlayGlimmet(const TileConfig& look, Brackle::Engine::Vector3 pos, float multiplier) override;
    void PlayStar(Brackle::Engine::Vector3 pos, float offsetUnit, int delayUnit) override;
    void PlayRotateEffect(int delayUnit, int amount, float angle) override;
    void PlayScoreText(Brackle::Engine::Vector3 pos, int points, bool isStreak) override;

    // Arrivals: a glimmet reached the score, stars (their number) reached the star box, a
    // rotation reward (its amount) reached the rotation counter. The composition root connects
    // the score, the star box and the session controller.
    Brackle::Engine::Signal<EffectManager> onGlimmetArrived;
    Brackle::Engine::Signal<EffectManager, int> onStarArrived;
    Brackle::Engine::Signal<EffectManager, int> onRotateArrived;

    // Set-up that needs the scene's other managers awake (the builder gives the theme's looks
    // their effect templates here); runs once, when the manager starts.
    std::function<void(EffectManager&)> onStartSetup;

    void Start() override;
    void OnDestroy() override;

private:
    // The flying effects report their arrival through the manager that spawned them.
    friend class TileScoreEffect;
    friend class StarEffect;
    friend class RotateEffect;
    static void NotifyGlimmetArrived();
    static void NotifyStarArrived(int starNumber);
    static void NotifyRotateArrived(int amount);

    static TileScoreEffect* AsGlimmetTemplate(TileScoreEffect* t) { return t; }
    static TileScoreEffect* AsGlimmetTemplate(PoolElem* t) { return dynamic_cast<TileScoreEffect*>(t); }
    static TileScoreEffect* AsGlimmetTemplate(const Brackle::Engine::ObjectRef<TileScoreEffect>& t) { return t.Get(); }
    static TileScoreEffect* AsGlimmetTemplate(const std::unique_ptr<Brackle::Engine::GameObject>& t) {
        return t ? t->GetComponent<TileScoreEffect>() : nullptr;
    }
    static TileScoreEffect* AsGlimmetTemplate(Brackle::Engine::GameObject* t) {
        return t ? t->GetComponent<TileScoreEffect>() : nullptr;
    }
    // World position of `t` in parentEffect's space.
    Brackle::Engine::Vector3 ToEffectSpace(const Brackle::Engine::RectTransform* t) const;
};

}  // namespace Brackle::Quillory::Main
