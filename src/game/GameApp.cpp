#include "game/GameApp.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "common/AssetRoot.h"
#include "game/GameScenes.h"
#include "platform/engine/Device.h"
#include "platform/engine/Log.h"
#include "platform/engine/tween/TweenManager.h"
#include "platform/services/FileRemoteConfigService.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/WebFetchRemoteConfigService.h"
#else
#include "platform/services/HttpRemoteConfigService.h"
#endif
#include "platform/services/OfflineRemoteConfigService.h"

namespace Brackle::Quillory::Main {

using namespace Brackle::Engine;

bool IsRemoteConfigUrl(const std::string& source) {
    return source.rfind("http://", 0) == 0 || source.rfind("https://", 0) == 0;
}

namespace {

std::unique_ptr<IRemoteConfigService> MakeRemoteService(const GameOptions& o) {
    if (o.noNetwork) return std::make_unique<OfflineRemoteConfigService>();
    if (o.remoteConfig.empty()) {
        // No source: the fetch fails at once and the built-in values stay, as on a phone
        // that never reached the service.
        return std::make_unique<OfflineRemoteConfigService>();
    }
    if (IsRemoteConfigUrl(o.remoteConfig)) {
#ifdef __EMSCRIPTEN__
        // In a browser the page's fetch reaches the address, under the same limits.
        return std::make_unique<WebFetchRemoteConfigService>(o.remoteConfig);
#else
        HttpRemoteConfigOptions http;
        http.url = o.remoteConfig;
        return std::make_unique<HttpRemoteConfigService>(std::move(http));
#endif
    }
    return std::make_unique<FileRemoteConfigService>(o.remoteConfig);
}

}  // namespace

GameApp::GameApp(IBackend& backend, GameOptions opts) : options(std::move(opts)), backend(backend) {
    if (!options.assetsRoot.empty()) SetAssetRoot(options.assetsRoot);
    Logger::Get().SetHandler(&logContext);
    Application::quitRequested = false;
    Application::internetReachability =
        options.noNetwork ? NetworkReachability::NotReachable : NetworkReachability::ReachableViaLocalAreaNetwork;
    remoteService = MakeRemoteService(options);

    runtime = std::make_unique<Brackle::Engine::Runtime>(backend);
    runtime->clearColor = {0.12f, 0.1f, 0.2f, 1};
    if (!options.dataDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options.dataDir, ec);
        if (ec) Debug::LogError("cannot create the data directory " + options.dataDir + ": " + ec.message());
        Application::persistentDataPath = options.dataDir;
    }
    if (options.dataDir.empty()) options.dataDir = Application::persistentDataPath;
    // Lines go to the records' writer: one background writer for every file of the game.
    eventServices = std::make_unique<EventServices>(options.dataDir, options.analyticsCollector, !options.noNetwork,
                                                    SerialWorker::Shared());
    ads = MakeLocalAdNetwork(*runtime, options.adNetworkSettings, options.dataDir);
    if (options.desktopReminders)
        desktopReminders =
            std::make_unique<DesktopReminders>(commandRunner, AssetPath("art/reminders"), IsOnPath, options.dataDir);
    notifications = std::make_unique<FileNotificationService>(options.dataDir, desktopReminders.get());

    pendingTutorialStep = options.tutorialStep;
    pendingReplayCode = options.replayCode;
    SceneManager& scenes = runtime->Scenes();
    scenes.RegisterScene(SCENE_SPLASH, [this](Scene& s) {
            BuildSplashScene(s, options.preparePictures ? &this->backend.Renderer() : nullptr);
        }, "Splash");
    scenes.RegisterScene(
        SCENE_MANAGERS,
        [this](Scene& s) {
            ManagerServices services;
            services.remoteConfig = remoteService.get();
            services.dynamicLinks = &dynamicLinks;
            // The ad adapter gets the network and the key and ad units of its settings.
            const AdNetworkSettings& adSettings = ads.network->Settings();
            services.adSdk = ads.network.get();
            services.adSdkKey = adSettings.sdkKey;
            services.adUnitKeys = adSettings.platformAdUnits;
            AdUnitKeys editorKeys = adSettings.editorAdUnits;
            editorKeys.platform = "Editor";
            services.adUnitKeys.push_back(std::move(editorKeys));
            services.analytics = &eventServices->Analytics();
            services.attribution = &eventServices->Attribution();
            services.social = &eventServices->Social();
            services.attributionSetup = AttributionSetupFromSettings();
            services.notifications = notifications.get();
            services.devtools = options.devtools;
            services.saveScreenshot = [this](const std::string& path) { return this->backend.Renderer().SaveScreenshot(path); };
            // Once per launch: a later build of this scene must not undo the steps played since.
            services.tutorialStep = std::exchange(pendingTutorialStep, std::nullopt);
            services.replayCode = std::exchange(pendingReplayCode, std::string());
            BuildManagersScene(s, services);
        },
        "Managers");
    scenes.RegisterScene(SCENE_GAME, [](Scene& s) { BuildGameScene(s); }, "Game");
}

GameApp::~GameApp() {
    // The scenes go first, while the services they talk to still exist.
    runtime.reset();
    // Nothing may tick a tween of the objects that just went away.
    TweenManager::Shared().KillAll();
    Logger::Get().SetHandler(nullptr);
}

void GameApp::Start() { runtime->Scenes().LoadScene(SCENE_SPLASH); }

void GameApp::TickVirtualFrame() {
    remoteService->WaitUntilFetchDelivered(FETCH_WAIT);
    runtime->Tick();
}

}  // namespace Brackle::Quillory::Main
