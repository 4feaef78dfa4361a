/*
 * Builds the splash, the long-lived managers and the game screen, each in its own scene. The
 * managers scene turns the outside services into components under one root that survives scene
 * switches, handing earlier ones to later ones, such as analytics to remote config and both of
 * these to ads. The game scene makes the canvas and its screen and reaches the managers through
 * their singletons. The screen's builder looks for the match recorder and analytics just once,
 * while it runs, so the managers must exist by then. Several callbacks hold an ObjectRef and have
 * an answer ready for when its target is gone.
 */
#include "game/GameScenes.h"

#include <algorithm>

#include "ads/framework/AdInitiator.h"

#include "ads/policy/AdManager.h"
#include "common/AssetRoot.h"
#include "common/DontDestroyOnLoadObject.h"
#include "common/EventSystemSingleton.h"
#include "core/CoreContent.h"
#include "core/CreateGroupZone.h"
#include "data/MatchRecorder.h"
#include "game/MatchModes.h"
#include "game/ReplayPlayer.h"
#include "data/SaveGameManager.h"
#include "data/UserDataManager.h"
#include "data/remote/RemoteConfigManager.h"
#include "game/AdOverlayPresenter.h"
#include "game/GameAds.h"
#include "devtools/DevToolsViews.h"
#include "game/GameScreen.h"
#include "game/SplashPictures.h"
#include "ui/splash/ShowSplash.h"
#include "platform/engine/Device.h"
#include "platform/engine/UI.h"
#include "services/AnalyticManager.h"
#include "services/InitSDKManager.h"
#include "services/LocalNotificationManager.h"
#include "session/DisplayRotate.h"
#include "session/InGameState.h"
#include "session/ScoreManager.h"
#include "session/StarBoxManager.h"
#include "session/SessionContent.h"
#include "sound/SoundViews.h"
#include "sound/VibrationManager.h"
#include "ui/popups/PopupManager.h"
#include "ui/screen/ScaleCanvasNotchPortrait.h"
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

// On a screen with a notch or rounded corners the header (held at the top edge) moves down by
// the top inset, and the tray (held at the centre) up by as much of the bottom inset as the
// room a taller screen leaves below it does not take, so neither is cut off; the portrait
// safe-area component says when the area changes (with no insets, as on the desktop, nothing
// moves).
void KeepClearOfScreenInsets(GameObject& canvasObject, const GameScreen& screen) {
    // Kept as references because the callback below stays with the canvas, and a part may be
    // destroyed before the area next changes.
    std::vector<ObjectRef<GameObject>> top, bottom;
    // A layout may leave parts out, such as the rotation counter when effects are off, so null
    // ones are skipped.
    auto add = [](std::vector<ObjectRef<GameObject>>& list, auto* c) {
        if (c) list.emplace_back(c->gameObject());
    };
    add(top, screen.score);
    add(top, screen.starBox);
    add(top, screen.rotateCounter);
    // GameScreen has no field for the pause button, so it is found by name among the canvas's
    // direct children. Renamed or put under another parent, it would stay behind when the header
    // moves.
    for (const auto& child : canvasObject.Children())
        if (child->name == "PauseButton") top.emplace_back(child.get());
    add(bottom, screen.tray);

    auto* fit = canvasObject.AddComponent<ScaleCanvasNotchPortrait>();
    auto* canvas = canvasObject.GetComponent<Canvas>();
    // The callback remembers the insets it has applied and moves the parts only by the difference.
    // A top inset going from 120 to 80 raises the header by 40; subtracting the full inset each
    // time would push it further down at every change.
    fit->OnChangedNotchRect = [top, bottom, canvas, applied = Vector2{0, 0}](Rect area) mutable {
        // Screen sizes and the area are divided by this to get canvas units. A scale that is not
        // yet positive counts as 1, which avoids a division by zero.
        const float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.0f;
        // In the canvas's reference units: x the top inset, y the bottom one.
        const float room = canvas ? std::max(0.0f, (static_cast<float>(Screen::height) / scale - canvas->referenceResolution.y) / 2) : 0;
        // On a 1920 reference at scale 1, a height of 2000 gives a room of 40. An area at y 60
        // that is 1840 high then gives a top inset of 100 and a bottom one of 60 - 40 = 20; with y
        // 30 the bottom one is 0 and the tray stays put.
        const Vector2 inset{(static_cast<float>(Screen::height) - area.y - area.height) / scale,
                            std::max(0.0f, area.y / scale - room)};
        for (const auto& ref : top)
            if (GameObject* g = ref.Get()) g->transform()->anchoredPosition.y -= inset.x - applied.x;
        for (const auto& ref : bottom)
            if (GameObject* g = ref.Get()) g->transform()->anchoredPosition.y += inset.y - applied.y;
        applied = inset;
    };
}

}  // namespace

void BuildSplashScene(Scene&, IRenderer* renderer) {
    ShowSplash* splash = BuildSplashScreen();
    if (!renderer) return;
    // The pictures are prepared for the whole tree, so the climb goes on to the object that has no
    // parent.
    GameObject* root = splash->gameObject();
    while (root->parent()) root = root->parent();
    PrepareSplashPictures(*root, *renderer);
    auto* pictures = splash->gameObject()->AddComponent<SplashPictures>(*renderer);
    // A picture component that is gone counts as done, so the splash is not left waiting for
    // something that can no longer finish.
    splash->isPicturesPrepared = [ref = ObjectRef<SplashPictures>(pictures)] {
        const SplashPictures* p = ref.Get();
        return !p || p->Done();
    };
}

// Creation order follows what each part is handed: ads take analytics, attribution and remote
// config, and start-up gets its ad starter only once BuildAds has returned the initiator.
void BuildManagersScene(Scene& scene, const ManagerServices& services) {
    GameObject* root = scene.CreateGameObject("Managers");
    root->AddComponent<DontDestroyOnLoadObject>();

    auto* userData = GameObject::Create("UserDataManager", root)->AddComponent<UserDataManager>();
    userData->SetPersistentDataPath(Application::persistentDataPath);
    // Tests whether a step was given, not its value, so step 0 is written too.
    if (services.tutorialStep) userData->gameObject()->AddComponent<LaunchTutorialStep>(*services.tutorialStep);
    auto* saveGame = GameObject::Create("SaveGameManager", root)->AddComponent<SaveGameManager>();
    saveGame->SetPersistentDataPath(Application::persistentDataPath);
    saveGame->SetSnapshotProvider([](SaveGameModel& model) { return InGameState::FillSaveGame(model); });
    // Made before the game screen, whose tray starts each game's recording.
    auto* recorder = GameObject::Create("MatchRecorder", root)->AddComponent<MatchRecorder>();
    // The path has to be set before LoadRecords, which reads from it.
    recorder->SetPersistentDataPath(Application::persistentDataPath);
    recorder->LoadRecords();
    recorder->SetPlayableCheck([](const ReplayRecord& r) { return MatchModes::CheckPlayable(r); });
    auto* player = root->AddComponent<ReplayPlayer>();
    if (!services.replayCode.empty()) player->PlayWhenReady(services.replayCode);
    // The save store gets a function, not the recorder itself, so the entry is current whenever it
    // asks; with the recorder gone there is no entry.
    saveGame->SetCompanionProvider([ref = ObjectRef<MatchRecorder>(recorder)]() -> std::optional<RecordJournal::Entry> {
        const MatchRecorder* r = ref.Get();
        return r ? r->FileEntry() : std::nullopt;
    });

    auto* analytics = GameObject::Create("AnalyticManager", root)->AddComponent<AnalyticManager>(services.analytics);
    // Copied because the services are const here and the setup still lacks its service pointer.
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
    // Start-up runs this when it is ready for ads. An initiator that is gone yields an empty Task.
    startUp->SetAdStarter([initiator = ObjectRef<Brackle::Ads::AdInitiator>(ads.initiator)]() -> Task {
        Brackle::Ads::AdInitiator* i = initiator.Get();
        return i ? i->InitSDK() : Task{};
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
    // Set before BannerRoom is made, since its constructor copies this as the size to fit from.
    canvas->referenceResolution = {1080, 1920};
    AddGameScreenFitting(canvas);

    ViewKit::AddPicture(ViewKit::Cover(canvasObject, "Background"), AssetPath("art/background.svg"));

    const GameScreen screen =
        BuildGameScreen(canvasObject, LoadBoardContent(), LoadPiecesContent(), LoadSessionContent(), GameSceneLayout());
    // Has to follow BuildGameScreen: the pause button must already be a child of the canvas, and
    // the parts at their layout positions.
    KeepClearOfScreenInsets(*canvasObject, screen);
    // Both functions look up their singleton at each call, so an absent ad manager means no banner
    // and an absent replay player asks for no room.
    canvasObject->AddComponent<BannerRoom>(canvas, AdOverlayPresenter::BANNER_HEIGHT,
                                           [] { return AdManager::IsAlive() && AdManager::Instance().IsBannerShown(); },
                                           [] { return ReplayPlayer::IsAlive() ? ReplayPlayer::Instance().BarRoom() : 0.0f; });
}

}  // namespace Brackle::Quillory::Main
