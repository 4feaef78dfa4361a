#pragma once
// The scene builders. Each makes its scene's objects from the subsystems' view builders and
// wires them to one another.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Backend.h"
#include "platform/engine/Scene.h"
#include "platform/services/IAdMediationSdk.h"
#include "platform/services/IDynamicLinkService.h"
#include "platform/services/IAnalyticsService.h"
#include "platform/services/IAttributionService.h"
#include "platform/services/INotificationService.h"
#include "platform/services/IRemoteConfigService.h"
#include "platform/services/ISocialService.h"
#include "services/AnalyticManager.h"
#include "services/InitSDKManager.h"

namespace Brackle::Quillory::Main {

// What the long-lived managers talk to outside the game; not owned.
struct ManagerServices {
    // A replay code the launch plays back once the game screen is up; empty: none.
    std::string replayCode;
    Brackle::Engine::IRemoteConfigService* remoteConfig = nullptr;
    Brackle::Engine::IDynamicLinkService* dynamicLinks = nullptr;
    // None: analytics holds its events, attribution and the social report are off.
    Brackle::Engine::IAnalyticsService* analytics = nullptr;
    Brackle::Engine::IAttributionService* attribution = nullptr;
    Brackle::Engine::ISocialService* social = nullptr;
    // Tokens and switches of the attribution start; its service is `attribution`.
    AdjustAnalytics::Setup attributionSetup;
    Brackle::Engine::INotificationService* notifications = nullptr;
    // The developer tools, and how they take a screenshot (a PNG at the path given).
    bool devtools = false;
    std::function<bool(const std::string&)> saveScreenshot;
    // Written to the profile as soon as it has loaded; empty: the profile keeps its own step.
    std::optional<int> tutorialStep;
    // The ad mediation service and its settings (key, ad units per platform); no service: no ads.
    Brackle::Engine::IAdMediationSdk* adSdk = nullptr;
    std::string adSdkKey;
    std::vector<Brackle::Engine::AdUnitKeys> adUnitKeys;
};

// 0: the splash screen with its screen fitting.
// The splash, with the preparation of the game's pictures on `renderer` (none: no
// preparation) that it waits for.
void BuildSplashScene(Brackle::Engine::Scene& scene, Brackle::Engine::IRenderer* renderer);
// 2: the record stores, remote values, start-up, analytics, ads, sound, haptics and the input
// event system, kept alive across scene switches.
void BuildManagersScene(Brackle::Engine::Scene& scene, const ManagerServices& services);
// 1: the game screen: background, header, board, tray, star box, rotation counter, effects,
// popups and the tutorial.
void BuildGameScene(Brackle::Engine::Scene& scene);

}  // namespace Brackle::Quillory::Main
