/*
 * Spawns visual effects from pools that are created on first use, all under one parent object.
 * Board and session calls arrive through the Play methods, which forward to the spawn methods;
 * these find or build the pool, take an element and start it where it needs starting. Named
 * effects share a map of pools per element type, while score texts, stars and rotation icons have
 * one pool each. Flying effects report back through the static Notify methods, which raise the
 * arrival signals.
 */
#include "ui/effects/EffectManager.h"

#include "core/TileConfig.h"

namespace Brackle::Quillory::Main {

using namespace Brackle::Engine;

namespace {
// The source matters only while the name has no pool; afterwards it is ignored and may be null.
// With neither pool nor source, the entry that operator[] just inserted is removed again and null
// is returned.
template <class T>
T* SpawnNamed(std::unordered_map<std::string, std::unique_ptr<SpawnPoolCustom<T>>>& pools, const std::string& name,
              T* source, GameObject* parent, Vector3 pos, int preload) {
    auto& pool = pools[name];
    if (!pool) {
        if (!source) {
            pools.erase(name);
            return nullptr;
        }
        pool = std::make_unique<SpawnPoolCustom<T>>();
        pool->Init(source, preload, parent);
    }
    return pool->Spawn(parent, pos, 0.0f);
}

// Returns null while there is neither a pool nor a template, so a template assigned later still
// works on the next call.
template <class T>
SpawnPoolCustom<T>* EnsurePool(std::unique_ptr<SpawnPoolCustom<T>>& pool, T* source, GameObject* parent, int preload) {
    if (!pool) {
        if (!source) return nullptr;
        pool = std::make_unique<SpawnPoolCustom<T>>();
        pool->Init(source, preload, parent);
    }
    return pool.get();
}
}  // namespace

// Without a parent the world position is returned unchanged; without a target, a default vector.
Vector3 EffectManager::ToEffectSpace(const RectTransform* t) const {
    if (!t) return {};
    return parentEffect ? parentEffect->transform()->InverseTransformPoint(t->Position()) : t->Position();
}

TileScoreEffect* EffectManager::GlimmetSpawn(const std::string& poolName, TileScoreEffect* glimmetTemplate, Vector3 pos) {
    return SpawnNamed(glimmetPools, poolName, glimmetTemplate, parentEffect, pos, NAMED_POOL_PRELOAD);
}

PoolElem* EffectManager::NormalEffectSpawn(const std::string& inName, PoolElem* effectTemplate, Vector3 pos) {
    return SpawnNamed(normalEffectPools, inName, effectTemplate, parentEffect, pos, NAMED_POOL_PRELOAD);
}

void EffectManager::EffectScoreSpawn(Vector3 pos, int score, bool isStreak) {
    auto* pool = EnsurePool(scoreEffectPool, txtScoreEffect, parentEffect, SINGLE_POOL_PRELOAD);
    if (!pool) return;
    if (TxtScoreEffect* e = pool->Spawn(parentEffect, pos, 0.0f)) e->SetupAndPlay(score, isStreak);
}

void EffectManager::EffectStarSpawn(Vector3 pos, float offsetUnit, int inDelayUnit) {
    // Must come before EnsurePool, which creates the pool this test looks for. The target is
    // measured at the first spawn and then reused, so the layout has to be in place by then.
    if (!starEffectPool) localStarEffectPos = ToEffectSpace(starEffectDestination);
    auto* pool = EnsurePool(starEffectPool, starEffectPrefab, parentEffect, SINGLE_POOL_PRELOAD);
    if (!pool) return;
    if (StarEffect* e = pool->Spawn(parentEffect, pos, 0.0f))
        e->SetupAndPlay(localStarEffectPos, starEffectDestination, offsetUnit, inDelayUnit);
}

void EffectManager::EffectRotateSpawn(int inDelayUnit, int amount, float rotate) {
    if (!rotateEffectPool) localDesRotateEffectPos = ToEffectSpace(rotateEffectDestination);
    auto* pool = EnsurePool(rotateEffectPool, rotateEffectPrefab, parentEffect, SINGLE_POOL_PRELOAD);
    if (!pool) return;
    // The delay comes first in this method but third in SetupAndPlay; both it and the amount are
    // ints, so the compiler would not catch a swap.
    if (RotateEffect* e = pool->Spawn(parentEffect)) e->SetupAndPlay(amount, localDesRotateEffectPos, inDelayUnit, rotate);
}

void EffectManager::PlayScoreEffect() {
    if (!scorePosFinalPos) return;
    NormalEffectSpawn(scoreExplosionName, scoreExplosion, scorePosFinalPos->Position());
}

void EffectManager::PlayTilePutDownEffect(Vector3 pos) {
    NormalEffectSpawn(tilePutDownExplosionName, tilePutDownExplosion, pos);
}

void EffectManager::NotifyGlimmetArrived() {
    // Static, so a flying effect needs no pointer to the manager; an arrival with no manager alive
    // is dropped.
    if (IsAlive()) Instance().onGlimmetArrived.Invoke();
}

void EffectManager::NotifyStarArrived(int starNumber) {
    if (IsAlive()) Instance().onStarArrived.Invoke(starNumber);
}

void EffectManager::NotifyRotateArrived(int amount) {
    if (IsAlive()) Instance().onRotateArrived.Invoke(amount);
}

// Uses the same pool name as PlayTilePutDownEffect, so both draw on one pool.
void EffectManager::PlayPutDown(Vector3 pos) { NormalEffectSpawn(tilePutDownExplosionName, tilePutDownExplosion, pos); }

void EffectManager::PlayBurst(const std::string& poolName, PoolElem* effectTemplate, Vector3 pos) {
    NormalEffectSpawn(poolName, effectTemplate, pos);
}

// False means nothing was spawned, so no arrival signal will follow from this call.
bool EffectManager::PlayGlimmet(const TileConfig& look, Vector3 pos, float multiplier) {
    TileScoreEffect* glimmet = GlimmetSpawn(look, pos);
    if (!glimmet) return false;
    glimmet->PlayEffect(multiplier);
    return true;
}

void EffectManager::PlayStar(Vector3 pos, float offsetUnit, int delayUnit) { EffectStarSpawn(pos, offsetUnit, delayUnit); }

void EffectManager::PlayRotateEffect(int delayUnit, int amount, float angle) { EffectRotateSpawn(delayUnit, amount, angle); }

void EffectManager::PlayScoreText(Vector3 pos, int points, bool isStreak) { EffectScoreSpawn(pos, points, isStreak); }

void EffectManager::Start() {
    // Moved to a local and cleared before the call, so a second Start finds nothing to run and the
    // callback stays intact even if it assigns onStartSetup itself.
    auto setup = std::move(onStartSetup);
    onStartSetup = nullptr;
    if (setup) setup(*this);
}

void EffectManager::OnDestroy() { MonoSingleton::OnDestroy(); }

}  // namespace Brackle::Quillory::Main
