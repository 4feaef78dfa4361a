/*
 * Connects the game screen's parts to one another and to the managers that outlive it. Event
 * connections are stored in the GameWiring component on the screen's root, while SessionLinks
 * carries the pointers that parts use to call each other directly. Handlers reach their targets
 * through ObjectRef, a weak pointer or an IsAlive check, so an event that comes after its target
 * has gone does nothing.
 */
#include "game/GameWiring.h"

#include "ads/policy/AdManager.h"
#include "core/CreateGroupZone.h"
#include "data/SaveGameManager.h"
#include "platform/engine/FileOps.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Threads.h"
#include "services/AnalyticManager.h"
#include "session/InGameState.h"
#include "session/ScoreManager.h"
#include "session/StarBoxManager.h"
#include "ui/effects/EffectManager.h"

namespace Brackle::Quillory::Main {

// The ad manager is looked up once, here; one created later is not picked up by this function, so
// the managers have to come first.
GameWiring& AddGameWiring(Brackle::Engine::GameObject* root) {
    auto* wiring = root->AddComponent<GameWiring>();
    if (AdManager::IsAlive()) wiring->links->ads = &AdManager::Instance();
    return *wiring;
}

// The score, star box and state may be null; an arrival for a missing one is ignored. The amounts
// pass through unchanged: an arrival of 3 stars calls AddStar(3).
void ConnectArrivals(GameWiring& wiring, EffectManager& effects, ScoreManager* score, StarBoxManager* starBox,
                     InGameState* state) {
    using Brackle::Engine::ObjectRef;
    wiring.connections.push_back(effects.onGlimmetArrived.Connect([s = ObjectRef<ScoreManager>(score)] {
        if (ScoreManager* m = s.Get()) m->PlayEffectScore();
    }));
    wiring.connections.push_back(effects.onStarArrived.Connect([b = ObjectRef<StarBoxManager>(starBox)](int stars) {
        if (StarBoxManager* m = b.Get()) m->AddStar(stars);
    }));
    wiring.connections.push_back(effects.onRotateArrived.Connect([g = ObjectRef<InGameState>(state)](int amount) {
        if (InGameState* m = g.Get()) m->RotateEffectLanded(amount);
    }));
}

// Two links of different use point at the one effect manager, so they must be set together.
void LinkEffects(GameWiring& wiring, EffectManager& effects) {
    wiring.links->effects = &effects;
    wiring.links->sessionEffects = &effects;
}

// Analytics is looked up when a match starts, not when connecting, and the event's number is not
// used.
void ConnectMatchStart(GameWiring& wiring, CreateGroupZone& tray) {
    wiring.connections.push_back(tray.onMatchStart.Connect([](int) {
        if (AnalyticManager::IsAlive()) AnalyticManager::Instance().LogMatchStart();
    }));
}

// Analytics pulls these facts by calling the function, so they are read at that moment. Unlike the
// match events, this needs analytics alive at the call: otherwise nothing is installed. If the
// state or the score is gone, its fields keep the MatchFacts defaults.
void ConnectMatchFacts(InGameState& state, ScoreManager* score) {
    if (!AnalyticManager::IsAlive()) return;
    using Brackle::Engine::ObjectRef;
    AnalyticManager::Instance().SetMatchFacts([g = ObjectRef<InGameState>(&state), s = ObjectRef<ScoreManager>(score)] {
        MatchFacts f;
        if (const InGameState* st = g.Get()) {
            f.isReset = st->isReset;
            f.freeRotations = st->rotateAmountFree;
            f.drops = st->moveCount;
            f.rotationsUsed = st->rotateUsed;
            f.startPlayTime = st->startPlayTime;
        }
        if (const ScoreManager* sc = s.Get()) {
            f.highScore = sc->HighScore();
            f.score = sc->Score();
            f.scoringMatches = sc->MatchCount();
            f.liftCount = sc->LiftCount();
        }
        return f;
    });
}

// Only a change to not working shows the toast. The weak pointer keeps the store's handler from
// holding the session links alive.
void ConnectSaveNotice(GameWiring& wiring, SaveGameManager& store) {
    const std::weak_ptr<SessionLinks> links = wiring.links;
    wiring.connections.push_back(store.onSaveWorking.Connect([links](bool working) {
        if (working) return;
        const SessionLinksPtr l = links.lock();
        if (ISessionScreens* screens = l ? l->screens.Get() : nullptr) screens->ShowToast(SAVE_FAILED_NOTICE);
    }));
}

void ShowUnreadableNotice(GameWiring& wiring) {
    const std::weak_ptr<SessionLinks> links = wiring.links;
    // Posted to the main loop, so it runs after the current build step instead of inside it.
    Brackle::Engine::MainLoopQueue::Shared().Post([links] {
        const SessionLinksPtr l = links.lock();
        ISessionScreens* screens = l ? l->screens.Get() : nullptr;
        // The screens are tested first, so the notice is not taken when there is nowhere to show
        // it.
        if (screens && Brackle::Engine::KeptFiles::TakeNotice()) screens->ShowToast(UNREADABLE_NOTICE);
    });
}

// Analytics and attribution are checked separately, so either still gets the match count without
// the other.
void ConnectMatchEnd(GameWiring& wiring, InGameState& state) {
    wiring.connections.push_back(state.onMatchEnd.Connect([](int matchCount) {
        if (AnalyticManager::IsAlive()) {
            AnalyticManager::Instance().LogMatchEnd(matchCount);
            AnalyticManager::Instance().LogMatchEnd_N(matchCount);
        }
        if (AdjustAnalytics::IsAlive()) AdjustAnalytics::Instance().AdjustTrackMatchEnd(matchCount);
    }));
}

}  // namespace Brackle::Quillory::Main
