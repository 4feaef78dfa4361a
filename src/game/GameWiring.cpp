#include "game/GameWiring.h"

#include "ads/policy/AdManager.h"
#include "core/CreateGroupZone.h"
#include "platform/engine/GameObject.h"
#include "services/AnalyticManager.h"
#include "session/InGameState.h"
#include "session/ScoreManager.h"
#include "session/StarBoxManager.h"
#include "ui/effects/EffectManager.h"

namespace Brackle::Quillory::Main {

GameWiring& AddGameWiring(Brackle::Engine::GameObject* root) {
    auto* wiring = root->AddComponent<GameWiring>();
    if (AdManager::IsAlive()) wiring->links->ads = &AdManager::Instance();
    return *wiring;
}

void ConnectArrivals(GameWiring& wiring, EffectManager& effects) {
    wiring.connections.push_back(effects.onGlimmetArrived.Connect([] {
        if (ScoreManager::IsAlive()) ScoreManager::Instance().PlayEffectScore();
    }));
    wiring.connections.push_back(effects.onStarArrived.Connect([](int stars) {
        if (StarBoxManager::IsAlive()) StarBoxManager::Instance().AddStar(stars);
    }));
    wiring.connections.push_back(effects.onRotateArrived.Connect([](int amount) {
        if (InGameState::IsAlive()) InGameState::Instance().onRotateEffectAdd.Invoke(amount);
    }));
}

void LinkEffects(GameWiring& wiring, EffectManager& effects) {
    wiring.links->effects = &effects;
    wiring.links->sessionEffects = &effects;
}

void ConnectMatchStart(GameWiring& wiring, CreateGroupZone& tray) {
    wiring.connections.push_back(tray.onMatchStart.Connect([](int matchCount) {
        if (AnalyticManager::IsAlive()) AnalyticManager::Instance().LogMatchStart(matchCount);
    }));
}

}  // namespace Brackle::Quillory::Main
