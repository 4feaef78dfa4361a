/*
 * Builds the ad objects under a given root and ties the ad policy to the game through callbacks.
 * The manager comes first and gets its hooks, analytics and remote values; without an SDK the
 * build ends there and the initiator stays null. With one, the three controllers and the initiator
 * share a single factory and a single checker, and requests go through one queue. No ad is started
 * here: the initiator is handed back with automatic start switched off.
 */
#include "game/GameAds.h"

#include <memory>

#include "ads/framework/AdInitiator.h"
#include "ads/framework/AdLog.h"
#include "ads/framework/AdRequestController.h"
#include "ads/mediation/CommonMaxMediationAdFactory.h"
#include "ads/policy/AdManager.h"
#include "ads/policy/GlimmetAds.h"
#include "data/UserDataManager.h"
#include "session/InGameState.h"
#include "tutorial/TutorialInGame.h"
#include "ui/popups/PopupManager.h"

namespace Brackle::Quillory::Main {

using namespace Brackle::Engine;
using Brackle::Ads::MaxMediation::CommonMaxMediationAdFactory;

namespace {

// Sorts the configured key sets into one fallback set and a list of platform sets. Platform sets
// keep their order and repeats are passed on, whereas of two Editor entries only the first counts.
CommonMaxMediationAdFactory::Settings FactorySettings(const AdServices& services) {
    CommonMaxMediationAdFactory::Settings settings;
    settings.sdkKey = services.sdkKey;
    bool haveEditorSet = false;
    std::size_t unknown = 0;
    for (const AdUnitKeys& entry : services.adUnitKeys) {
        auto keys = CommonMaxMediationAdFactory::MaxMediationAdUnitKeys::From(entry);
        // An entry that cannot be converted is counted and skipped, so one bad entry does not cost
        // the others.
        if (!keys) {
            ++unknown;
            continue;
        }
        if (keys->AdPlatform() == Brackle::Ads::AdOperationSystem::Editor) {
            if (!haveEditorSet) settings.editorAdUnitKeys = *keys;
            haveEditorSet = true;
        } else {
            settings.supportedPlatformAdUnitKeys.push_back(*keys);
        }
    }
    // One line however many a hostile file names; the names and identifiers stay out of the log.
    if (unknown > 0)
        Brackle::Ads::AdLog::WriteFailure("ad unit settings for " + std::to_string(unknown) + " unknown platform" +
                                   (unknown == 1 ? "" : "s") + " are ignored");
    return settings;
}

// Every hook looks its singleton up when it is called, not when it is made. The manager belongs to
// the long-lived managers scene, while the objects it reaches may come and go, so a captured
// pointer could dangle.
AdManager::GameHooks GameHooksForAds() {
    AdManager::GameHooks hooks;
    hooks.setShowAdOnPause = [](bool on) {
        if (InGameState::IsAlive()) InGameState::Instance().isShowAdOnPause = on;
    };
    hooks.stopPlayGame = [](bool stop) {
        if (InGameState::IsAlive()) InGameState::Instance().StopPlayGame(stop);
    };
    // With no tutorial alive the question is still asked, with a null pointer, and StreakUnlocked
    // settles the answer.
    hooks.isStreakUnlock = [] { return StreakUnlocked(TutorialInGame::IsAlive() ? &TutorialInGame::Instance() : nullptr); };
    hooks.storeMoveCountTotal = [](int moves) {
        // The profile object can exist before its data is loaded; a count arriving then is
        // dropped.
        if (UserDataManager::IsAlive() && UserDataManager::Instance().HasDataModel())
            UserDataManager::Instance().SetMoveCount(moves);
    };
    hooks.showAdError = [] {
        if (PopupManager::IsAlive()) PopupManager::Instance().ShowPopup(PUType::AD_ERROR);
    };
    return hooks;
}

}  // namespace

BuiltAds BuildAds(GameObject* root, const AdServices& services) {
    BuiltAds built;
    built.manager = GameObject::Create("AdManager", root)->AddComponent<AdManager>();
    built.manager->SetGameHooks(GameHooksForAds());
    built.manager->SetAnalytics(services.analytics, services.attribution);
    built.manager->SetRemoteConfig(services.remoteConfig);
    // The manager is already usable here, but it has no controllers and `initiator` is null, so
    // callers must test that pointer before starting ads.
    if (!services.sdk) return built;

    // Shared ownership lets the controllers and the initiator hold the same factory. The SDK is
    // passed by reference from a struct that does not own it, so whoever supplies it must keep it
    // alive.
    auto factory = std::make_shared<CommonMaxMediationAdFactory>(*services.sdk, FactorySettings(services));
    auto checker = std::make_shared<GlimmetAdChecker>();
    GameObject* ads = GameObject::Create("Ads", root);
    auto* requests = GameObject::Create("AdRequestController", ads)->AddComponent<Brackle::Ads::AdRequestController>();
    auto* banner = GameObject::Create("BannerAdController", ads)->AddComponent<GlimmetBannerAdController>(factory, checker);
    auto* interstitial =
        GameObject::Create("InterstitialAdController", ads)->AddComponent<GlimmetInterstitialAdController>(factory, checker);
    auto* reward = GameObject::Create("RewardAdController", ads)->AddComponent<GlimmetRewardAdController>(factory, checker);
    // The casts give the braced list a single element type; three different controller pointers
    // would not compile.
    for (Brackle::Ads::AdControllerBase* c : {static_cast<Brackle::Ads::AdControllerBase*>(banner),
                                              static_cast<Brackle::Ads::AdControllerBase*>(interstitial),
                                              static_cast<Brackle::Ads::AdControllerBase*>(reward)})
        c->SetAdRequestController(requests);
    banner->SetAdManager(built.manager);
    interstitial->SetAdManager(built.manager);
    reward->SetAdManager(built.manager);

    auto* initiator = GameObject::Create("AdInitiator", ads)->AddComponent<Brackle::Ads::AdInitiator>();
    // Start-up starts it once the profile and the remote values are ready.
    initiator->SetAutoInit(false);
    initiator->SetAdFactory(factory);
    initiator->SetAdChecker(checker);
    initiator->SetAdRequestController(requests);
    // The banner waits for the player's moves; the policy queues it then.
    initiator->SetAdControllers({interstitial, reward});
    // The queue and the initiator refer to each other, so this half of the link has to wait until
    // both exist.
    requests->SetAdInitiator(initiator);

    // The banner is included here although the initiator was not given it: this is how the policy
    // gets hold of it to queue it later.
    built.manager->SetControllers({requests, banner, interstitial, reward});
    built.initiator = initiator;
    return built;
}

}  // namespace Brackle::Quillory::Main
