#pragma once
// The composition root: the runtime on a backend, the three scenes (0 splash, 1 game, 2 the
// long-lived managers), the outside services the managers talk to and the log sink. The apps
// and the simulator make one GameApp, call Start and tick its runtime.
#include <chrono>
#include <memory>
#include <optional>

#include "common/AdminLog.h"
#include "game/EventServices.h"
#include "game/GameAdNetwork.h"
#include "game/GameOptions.h"
#include "platform/engine/Backend.h"
#include "platform/engine/Engine.h"
#include "platform/services/IAdMediationSdk.h"
#include "platform/services/CommandRunner.h"
#include "platform/services/DesktopReminders.h"
#include "platform/services/FileNotificationService.h"
#include "platform/services/IRemoteConfigService.h"
#include "platform/services/LocalDynamicLinkService.h"

namespace Brackle::Quillory::Main {

class GameApp {
public:
    static constexpr int SCENE_SPLASH = 0;
    static constexpr int SCENE_GAME = 1;
    static constexpr int SCENE_MANAGERS = 2;

    // Sets the assets root, Application::persistentDataPath, the log handler and the remote
    // configuration service, and registers the scenes. Nothing runs until Start.
    GameApp(Brackle::Engine::IBackend& backend, GameOptions options);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // Opens the splash scene; the splash leads to the game.
    void Start();

    // One frame of a run on a virtual clock (the headless app, the simulator). A remote fetch
    // still running is waited for first, at most FETCH_WAIT of real time, so that it lands in
    // the frame it was due in and N frames mean the same on a slow machine as on a fast one.
    // A window runs in real time and ticks the runtime itself.
    static constexpr std::chrono::seconds FETCH_WAIT{15};
    void TickVirtualFrame();

    Brackle::Engine::Runtime& Runtime() { return *runtime; }
    const GameOptions& Options() const { return options; }
    Brackle::Engine::IRemoteConfigService& RemoteConfigService() { return *remoteService; }
    Brackle::Engine::LocalDynamicLinkService& DynamicLinks() { return dynamicLinks; }
    EventServices& Events() { return *eventServices; }
    // The ad service and the overlays that draw its ads.
    Brackle::Engine::LocalAdNetwork& AdNetwork() { return *ads.network; }
    const AdOverlayPresenter& AdPresenter() const { return *ads.presenter; }
    Brackle::Engine::FileNotificationService& Notifications() { return *notifications; }

private:
    GameOptions options;
    Brackle::Engine::IBackend& backend;
    Brackle::Log::HSLogContext logContext;
    std::unique_ptr<Brackle::Engine::IRemoteConfigService> remoteService;
    Brackle::Engine::LocalDynamicLinkService dynamicLinks;
    std::unique_ptr<EventServices> eventServices;
    Brackle::Engine::SpawnCommandRunner commandRunner;
    std::unique_ptr<Brackle::Engine::DesktopReminders> desktopReminders;
    std::unique_ptr<Brackle::Engine::FileNotificationService> notifications;
    std::unique_ptr<Brackle::Engine::Runtime> runtime;
    GameAdNetwork ads;  // on the runtime's timers
    // options.tutorialStep until the managers scene has taken it.
    std::optional<int> pendingTutorialStep;
    std::string pendingReplayCode;
};

}  // namespace Brackle::Quillory::Main
