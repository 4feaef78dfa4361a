#include "game/GameScenes.h"

#include "ads/framework/AdInitiator.h"

#include "ads/policy/AdManager.h"
#include "common/AssetRoot.h"
#include "common/DontDestroyOnLoadObject.h"
#include "common/EventSystemSingleton.h"
#include "core/CoreContent.h"
#include "data/SaveGameManager.h"
#include "data/UserDataManager.h"
#include "data/remote/RemoteConfigManager.h"
#include "game/AdOverlayPresenter.h"
#include "game/GameAds.h"
#include "devtools/DevToolsViews.h"
#include "game/GameScreen.h"
#include "platform/engine/Device.h"
#include "platform/engine/UI.h"
#include "services/AnalyticManager.h"
#include "services/InitSDKManager.h"
#include "services/LocalNotificationManager.h"
#include "session/InGameState.h"
#include "session/SessionContent.h"
#include "sound/SoundViews.h"
#include "sound/VibrationManager.h"
#include "ui/popups/PopupManager.h"
#include "ui/splash/SplashViews.h"
#include "widgets/ViewKit.h"

namespace Brackle::Quillory::Main {

using namespace Brackle::Engine;

namespace {

// Puts the profile at a given tutorial step. Added right after the profile store, so it starts
// right after the store has loaded and before anything else reads the step.
class LaunchTutorialStep : public Component {
public:
    explicit LaunchTutorialStep(int step) : step(step) {}
    void Start() override {
        if (UserDataManager::IsAlive()) UserDataManager::Instance().SetTutStep(step);
    }

private:
    int step;
};

}  // namespace

void BuildSplashScene(Scene&) { BuildSplashScreen(); }

void BuildManagersScene(Scene& scene, const ManagerServices& services) {
    GameObject* root = scene.CreateGameObject("Managers");
    root->AddComponent<DontDestroyOnLoadObject>();

    auto* userData = GameObject::Create("UserDataManager", root)->AddComponent<UserDataManager>();
    userData->SetPersistentDataPath(Application::persistentDataPath);
    if (services.tutorialStep) userData->gameObject()->AddComponent<LaunchTutorialStep>(*services.tutorialStep);
    auto* saveGame = GameObject::Create("SaveGameManager", root)->AddComponent<SaveGameManager>();
    saveGame->SetPersistentDataPath(Application::persistentDataPath);
    saveGame->SetSnapshotProvider([](SaveGameModel& model) { return InGameState::FillSaveGame(model); });

    auto* analytics = GameObject::Create("AnalyticManager", root)->AddComponent<AnalyticManager>(services.analytics);
    AdjustAnalytics::Setup attributionSetup = services.attributionSetup;
    attributionSetup.service = services.attribution;
    auto* attribution =
        GameObject::Create("AdjustAnalytics", root)->AddComponent<AdjustAnalytics>(std::move(attributionSetup));
    GameObject::Create("FacebookManager", root)->AddComponent<FacebookManager>(services.social);

    auto* remote = GameObject::Create("RemoteConfigManager", root)->AddComponent<RemoteConfigManager>();
    RemoteConfigManager::Services rs;
    rs.remoteConfig = services.remoteConfig;
    rs.dynamicLinks = services.dynamicLinks;
    rs.analytics = analytics;
    remote->SetServices(std::move(rs));

    auto* startUp = GameObject::Create("InitSDKManager", root)->AddComponent<InitSDKManager>();

    AdServices adServices;
    adServices.sdk = services.adSdk;
    adServices.sdkKey = services.adSdkKey;
    adServices.adUnitKeys = services.adUnitKeys;
    adServices.analytics = analytics;
    adServices.attribution = attribution;
    adServices.remoteConfig = remote;
    const BuiltAds ads = BuildAds(root, adServices);
    // The ads start once per run, whether at launch or when the tutorial reaches its ad step.
    startUp->SetAdStarter([initiator = ObjectRef<Brackle::Ads::AdInitiator>(ads.initiator),
                           started = std::make_shared<bool>(false)]() -> Task {
        Brackle::Ads::AdInitiator* i = initiator.Get();
        if (!i || *started) return Task{};
        *started = true;
        return i->InitSDK();
    });
    LocalNotificationManager::Services reminders;
    reminders.notifications = services.notifications;
    reminders.dataDir = Application::persistentDataPath;
    GameObject::Create("LocalNotificationManager", root)->AddComponent<LocalNotificationManager>(std::move(reminders));


    BuildSoundManager(root, userData);
    VibrationManager::Init();

    GameObject::Create("EventSystem", root)->AddComponent<EventSystemSingleton>();

    if (services.devtools) {
        AdminTool::Services tools;
        tools.dataDir = Application::persistentDataPath;
        tools.saveScreenshot = services.saveScreenshot;
        BuildDevTools(scene, std::move(tools));
    }
}

void BuildGameScene(Scene& scene) {
    GameObject* canvasObject = scene.CreateGameObject("Canvas");
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->referenceResolution = {1080, 1920};
    AddGameScreenFitting(canvas);

    ViewKit::AddPicture(ViewKit::Cover(canvasObject, "Background"), AssetPath("art/background.svg"));

    BuildGameScreen(canvasObject, LoadBoardContent(), LoadPiecesContent(), LoadSessionContent(), GameSceneLayout());
    canvasObject->AddComponent<BannerRoom>(canvas, AdOverlayPresenter::BANNER_HEIGHT,
                                           [] { return AdManager::IsAlive() && AdManager::Instance().IsBannerShown(); });
}

}  // namespace Brackle::Quillory::Main
