#include "game/GameScenes.h"

#include "ads/policy/AdManager.h"
#include "common/AssetRoot.h"
#include "common/DontDestroyOnLoadObject.h"
#include "common/EventSystemSingleton.h"
#include "core/CoreContent.h"
#include "data/SaveGameManager.h"
#include "data/UserDataManager.h"
#include "data/remote/RemoteConfigManager.h"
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

    auto* analytics = GameObject::Create("AnalyticManager", root)->AddComponent<AnalyticManager>();
    GameObject::Create("AdjustAnalytics", root)->AddComponent<AdjustAnalytics>();

    auto* remote = GameObject::Create("RemoteConfigManager", root)->AddComponent<RemoteConfigManager>();
    RemoteConfigManager::Services rs;
    rs.remoteConfig = services.remoteConfig;
    rs.dynamicLinks = services.dynamicLinks;
    rs.analytics = analytics;
    remote->SetServices(std::move(rs));

    GameObject::Create("InitSDKManager", root)->AddComponent<InitSDKManager>();

    LocalNotificationManager::Services reminders;
    reminders.notifications = services.notifications;
    reminders.dataDir = Application::persistentDataPath;
    GameObject::Create("LocalNotificationManager", root)->AddComponent<LocalNotificationManager>(std::move(reminders));

    auto* ads = GameObject::Create("AdManager", root)->AddComponent<AdManager>();
    // With no ad to play, a rewarded video tells the player so.
    ads->onRewardedUnavailable = [] {
        if (PopupManager::IsAlive()) PopupManager::Instance().ShowPopup(PUType::AD_ERROR);
    };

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
}

}  // namespace Brackle::Quillory::Main
