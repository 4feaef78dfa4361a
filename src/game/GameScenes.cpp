#include "game/GameScenes.h"

#include <memory>

#include "ads/policy/AdManager.h"
#include "common/AssetRoot.h"
#include "common/DontDestroyOnLoadObject.h"
#include "common/EventSystemSingleton.h"
#include "core/CoreContent.h"
#include "core/CoreViews.h"
#include "core/CreateGroupZone.h"
#include "core/HolderBar.h"
#include "game/GamePopupHost.h"
#include "game/GameWiring.h"
#include "data/SaveGameManager.h"
#include "data/UserDataManager.h"
#include "data/remote/RemoteConfigManager.h"
#include "platform/engine/Device.h"
#include "platform/engine/Log.h"
#include "platform/engine/UI.h"
#include "services/AnalyticManager.h"
#include "services/InitSDKManager.h"
#include "session/DisplayRotate.h"
#include "session/InGameState.h"
#include "session/ScoreManager.h"
#include "session/SessionContent.h"
#include "ui/hud/SessionViews.h"
#include "session/StarBoxManager.h"
#include "session/ThemeManager.h"
#include "tutorial/TutorialInGame.h"
#include "ui/effects/EffectManager.h"
#include "ui/effects/EffectViews.h"
#include "ui/hud/SessionScreens.h"
#include "ui/popups/PopupManager.h"
#include "ui/popups/PopupViews.h"
#include "sound/ProfileLink.h"
#include "sound/SoundViews.h"
#include "sound/VibrationManager.h"
#include "ui/splash/SplashViews.h"

namespace Brackle::Quillory::Main {

using namespace Brackle::Engine;

namespace {

// Where the game screen's parts sit on the 1080 x 1920 reference canvas (centre origin, y up):
// the score in the middle of the header with the streak ring on its right; the pause button
// and under it the star box (a little smaller than built, so both fit beside the score) on the
// left; the rotation counter under the streak ring; the board (its top edge given: it hangs
// downward) in the middle and the tray, with the rotate buttons on the lower edge of its
// slots, at the bottom.
struct GameScreenLayout {
    Vector2 starBox{-310, 682};
    float starBoxScale = 0.9f;
    Vector2 rotateCounter{370, 622};
    Vector2 boardTop{0, 570};
    Vector2 tray{0, -632};
};

GameObject* FullScreenChild(const char* name, GameObject* parent) {
    GameObject* g = GameObject::Create(name, parent);
    RectTransform* t = g->transform();
    t->anchorMin = {0, 0};
    t->anchorMax = {1, 1};
    t->sizeDelta = {0, 0};
    return g;
}

// Keeps a centre-anchored rectangle where it is on the reference canvas, but measured from
// the canvas's top edge.
void HoldAtTop(RectTransform& t) {
    constexpr float HALF_REFERENCE_HEIGHT = 960;
    t.anchorMin = t.anchorMax = {t.anchorMin.x, 1.0f};
    t.anchoredPosition = {t.anchoredPosition.x, t.anchoredPosition.y - HALF_REFERENCE_HEIGHT};
}

template <class T>
T* Alive() {
    return T::IsAlive() ? &T::Instance() : nullptr;
}

// Puts the profile at a given tutorial step. Added right after the profile store, so it starts
// right after the store has loaded and before anything else reads the step.
class LaunchTutorialStep : public Component {
public:
    explicit LaunchTutorialStep(int step) : step(step) {}
    void Start() override {
        if (UserDataManager* profile = Alive<UserDataManager>()) profile->SetTutStep(step);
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
    ProfileLink::userData = [] { return Alive<UserDataManager>(); };
    ProfileLink::saveGame = [] { return Alive<SaveGameManager>(); };

    auto* analytics = GameObject::Create("AnalyticManager", root)->AddComponent<AnalyticManager>();
    GameObject::Create("AdjustAnalytics", root)->AddComponent<AdjustAnalytics>();

    auto* remote = GameObject::Create("RemoteConfigManager", root)->AddComponent<RemoteConfigManager>();
    RemoteConfigManager::Services rs;
    rs.remoteConfig = services.remoteConfig;
    rs.dynamicLinks = services.dynamicLinks;
    rs.analytics = analytics;
    remote->SetServices(std::move(rs));

    GameObject::Create("InitSDKManager", root)->AddComponent<InitSDKManager>();

    auto* ads = GameObject::Create("AdManager", root)->AddComponent<AdManager>();
    // With no ad to play, a rewarded video tells the player so.
    ads->onRewardedUnavailable = [] {
        if (PopupManager::IsAlive()) PopupManager::Instance().ShowPopup(PUType::AD_ERROR);
    };

    BuildSoundManager(root, userData);
    VibrationManager::Init();

    GameObject::Create("EventSystem", root)->AddComponent<EventSystemSingleton>();
}

void BuildGameScene(Scene& scene) {
    const BoardContent board = LoadBoardContent();
    const PiecesContent pieces = LoadPiecesContent();
    const SessionContent session = LoadSessionContent();
    const GameScreenLayout layout;

    GameObject* canvasObject = scene.CreateGameObject("Canvas");
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->referenceResolution = {1080, 1920};
    AddGameScreenFitting(canvas);

    auto* background = FullScreenChild("Background", canvasObject)->AddComponent<Image>(AssetPath("art/background.svg"));
    background->raycastTarget = false;

    // What the board, the tray and the session components ask of one another and of the
    // screens above them, filled as the parts are made.
    GameWiring& wiring = AddGameWiring(canvasObject);
    const SessionLinksPtr& links = wiring.links;
    links->screens = canvasObject->AddComponent<SessionScreens>();

    GameObject* controller = GameObject::Create("GameController", canvasObject);
    links->lesson = GameObject::Create("TutorialInGame", controller)->AddComponent<TutorialInGame>();
    // The board's tiles ask the theme manager for their looks when they are made.
    links->looks = AddThemeManager(controller, session);
    links->match = AddInGameState(controller, canvasObject->transform(), links);

    // Shared by the popups and the pause button (and a callback of theirs still pending), so
    // it lasts as long as the last of them.
    const auto popupHost = std::make_shared<GamePopupHost>();

    ScoreManager* score = BuildScoreHeader(canvasObject, session, {0, -170}, links);
    links->score = score;
    BuildPauseButton(canvasObject, popupHost);
    StarBoxManager* starBox = BuildStarBox(canvasObject, session, layout.starBox, links);
    if (starBox) starBox->gameObject()->transform()->localScale = {layout.starBoxScale, layout.starBoxScale, 1};
    DisplayRotate* rotateCounter = BuildDisplayRotate(canvasObject, session, layout.rotateCounter);
    // Both belong to the header, which is held at the top edge: on a taller screen they stay
    // beside it.
    if (starBox) HoldAtTop(*starBox->gameObject()->transform());
    if (rotateCounter) HoldAtTop(*rotateCounter->gameObject()->transform());

    BuildHolderBar(canvasObject, board, layout.boardTop, links);
    CreateGroupZone* tray =
        BuildCreateGroupZone(canvasObject, board, pieces, layout.tray, links, MakeRotateBtnBuilder(session, links));
    ConnectMatchStart(wiring, *tray);

    EffectDestinations destinations;
    if (score && score->txtScore) destinations.scoreDisplay = score->txtScore->gameObject()->transform();
    if (starBox) destinations.starBox = starBox->gameObject()->transform();
    if (rotateCounter) destinations.rotateCounter = rotateCounter->gameObject()->transform();
    EffectManager* effects = BuildEffectManager(canvasObject, destinations);
    LinkEffects(wiring, *effects);
    ConnectArrivals(wiring, *effects);
    BuildBonusInfo(canvasObject);

    PopupManager* popups = BuildPopupManager(canvasObject, popupHost);
    popups->puConfigs.SetPrefab(PUType::STAR_BOX, MakeStarBoxPUPrefab(session), PopupOrderFromAssets(PUType::STAR_BOX));
}

}  // namespace Brackle::Quillory::Main
