#include "game/GameScreen.h"

#include <algorithm>
#include <memory>

#include "core/CoreContent.h"
#include "core/CoreViews.h"
#include "core/CreateGroupZone.h"
#include "core/GlimmetsEffectConfig.h"
#include "core/HolderBar.h"
#include "data/MatchRecorder.h"
#include "data/Stores.h"
#include "data/remote/RemoteValues.h"
#include "game/GamePopupHost.h"
#include "game/GameWiring.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Device.h"
#include "platform/engine/Text.h"
#include "session/DisplayRotate.h"
#include "session/InGameState.h"
#include "session/MatchContent.h"
#include "session/ScoreManager.h"
#include "session/StarBoxManager.h"
#include "session/ThemeManager.h"
#include "tutorial/TutorialInGame.h"
#include "tutorial/TutorialOverlay.h"
#include "ui/effects/EffectManager.h"
#include "ui/effects/EffectViews.h"
#include "ui/hud/SessionScreens.h"
#include "ui/hud/SessionViews.h"
#include "ui/popups/PopupManager.h"
#include "ui/popups/PopupViews.h"
#include "ui/screen/ScreenFit.h"

namespace Brackle::Quillory::Main {

using namespace Brackle::Engine;

namespace {

// Keeps a centre-anchored rectangle where it is on the reference canvas, but measured from
// the canvas's top edge.
void HoldAtTop(RectTransform& t) {
    constexpr float HALF_REFERENCE_HEIGHT = 960;
    t.anchorMin = t.anchorMax = {t.anchorMin.x, 1.0f};
    t.anchoredPosition = {t.anchoredPosition.x, t.anchoredPosition.y - HALF_REFERENCE_HEIGHT};
}

}  // namespace

GameScreenLayout GameSceneLayout() {
    GameScreenLayout l;
    l.starBox = {-310, 682};
    l.starBoxScale = 0.9f;
    l.rotateCounter = {370, 622};
    l.boardTop = {0, 570};
    l.tray = {0, -632};
    l.holdAtTop = true;
    return l;
}

GameScreen BuildGameScreen(GameObject* root, const BoardContent& board, const PiecesContent& pieces,
                           const SessionContent& session, const GameScreenLayout& layout) {
    GameScreen screen;
    // What the board, the tray and the session components ask of one another and of the
    // screens above them, filled as the parts are made.
    screen.wiring = &AddGameWiring(root);
    GameWiring& wiring = *screen.wiring;
    const SessionLinksPtr& links = wiring.links;
    links->screens = root->AddComponent<SessionScreens>();

    GameObject* controller = GameObject::Create("GameController", root);
    screen.tutorial = GameObject::Create("TutorialInGame", controller)->AddComponent<TutorialInGame>();
    links->lesson = screen.tutorial;
    // The board's tiles ask the theme manager for their looks when they are made.
    screen.themes = AddThemeManager(controller, session);
    links->looks = screen.themes;
    screen.state = AddInGameState(controller, root->transform(), links);
    // The match value plays with the content the board and the tray are built from.
    screen.state->SetMatchRules(MakeMatchRules(board, pieces, session.difficulties, RemoteValues::Current(),
                                               GlimmetsEffectConfig::Shared().countEffect));
    links->match = screen.state;
    ConnectMatchEnd(wiring, *screen.state);

    // Shared by the popups and the pause button (and a callback of theirs still pending), so
    // it lasts as long as the last of them.
    const auto popupHost = std::make_shared<GamePopupHost>();

    screen.score = BuildScoreHeader(root, session, layout.header, links);
    links->score = screen.score;
    ConnectMatchFacts(*screen.state, screen.score);
    if (layout.pauseButton) BuildPauseButton(root, popupHost);
    screen.starBox = BuildStarBox(root, session, layout.starBox, links);
    if (screen.starBox)
        screen.starBox->gameObject()->transform()->localScale = {layout.starBoxScale, layout.starBoxScale, 1};
    if (layout.effects) screen.rotateCounter = BuildDisplayRotate(root, session, layout.rotateCounter, links);
    if (layout.holdAtTop) {
        if (screen.starBox) HoldAtTop(*screen.starBox->gameObject()->transform());
        if (screen.rotateCounter) HoldAtTop(*screen.rotateCounter->gameObject()->transform());
    }

    screen.board = BuildHolderBar(root, board, layout.boardTop, links);
    screen.tray = BuildCreateGroupZone(root, board, pieces, layout.tray, links, MakeRotateBtnBuilder(session, links));
    ConnectMatchStart(wiring, *screen.tray);
    if (SaveGameManager* store = FindSaveGameStore()) ConnectSaveNotice(wiring, *store);
    // Codes name the authored band lists by checksum.
    if (MatchRecorder::IsAlive())
        MatchRecorder::Instance().SetKnownBands({session.difficulties.easy, session.difficulties.normal,
                                                 session.difficulties.hard, session.difficulties.forceNormal});

    if (layout.effects) {
        EffectDestinations destinations;
        if (screen.score && screen.score->txtScore)
            destinations.scoreDisplay = screen.score->txtScore->gameObject()->transform();
        if (screen.starBox) destinations.starBox = screen.starBox->gameObject()->transform();
        if (screen.rotateCounter) destinations.rotateCounter = screen.rotateCounter->gameObject()->transform();
        screen.effects = BuildEffectManager(root, destinations);
        LinkEffects(wiring, *screen.effects);
        ConnectArrivals(wiring, *screen.effects, screen.score, screen.starBox, screen.state);
    }
    if (layout.bonusInfo) BuildBonusInfo(root);

    // The tutorial layer covers the whole game screen, but the popups the lessons open (the guide,
    // the tutorial-complete popup, the new best) draw, and take taps, above it.
    screen.tutorialOverlay = BuildTutorialOverlay(root);
    screen.popups = BuildPopupManager(root, popupHost);
    screen.popups->puConfigs.SetPrefab(PUType::STAR_BOX, MakeStarBoxPUPrefab(session),
                                       PopupOrderFromAssets(PUType::STAR_BOX));
    ShowUnreadableNotice(wiring);

    TutorialParts lessonParts;
    lessonParts.board = screen.board;
    lessonParts.tray = screen.tray;
    lessonParts.state = screen.state;
    lessonParts.score = screen.score;
    lessonParts.starBox = screen.starBox;
    lessonParts.popups = screen.popups;
    lessonParts.overlay = screen.tutorialOverlay;
    screen.tutorial->Bind(lessonParts);
    ObjectRef<TutorialInGame> lesson = screen.tutorial;
    screen.tutorialOverlay->onClickBtn = [lesson] {
        if (TutorialInGame* t = lesson.Get()) t->OnClickBtn();
    };
    return screen;
}

float BannerRoom::Reserve(float bannerHeight) {
    constexpr float REFERENCE_HEIGHT = 1920, GAP = 8;
    // r / (H + 2r) of the screen is left free at the bottom; it must hold (banner + gap) / H.
    const float needed = bannerHeight + GAP;
    return needed * REFERENCE_HEIGHT / (REFERENCE_HEIGHT - 2 * needed);
}

BannerRoom::BannerRoom(Canvas* canvas, float bannerHeight, std::function<bool()> bannerShown, std::function<float()> moreRoom)
    : canvas(canvas), reference(canvas ? canvas->referenceResolution : Vector2{1080, 1920}), bannerHeight(bannerHeight),
      bannerShown(std::move(bannerShown)), moreRoom(std::move(moreRoom)) {}

void BannerRoom::Update() {
    const float banner = bannerShown && bannerShown() ? bannerHeight : 0;
    const float more = moreRoom ? std::max(0.0f, moreRoom()) : 0;
    const float room = banner + more;
    if (room == applied && Screen::width == width && Screen::height == height) return;
    Fit(room);
}

void BannerRoom::Fit(float room) {
    applied = room;
    width = Screen::width;
    height = Screen::height;
    if (!canvas || width <= 0 || height <= 0) return;
    const Vector2 fitted{reference.x, reference.y + (room > 0 ? 2 * Reserve(room) : 0)};
    canvas->referenceResolution = fitted;
    // The game screen's own rule, for the taller reference: a screen narrower than it keeps
    // its width matched, and has the room below the reference already.
    canvas->matchWidthOrHeight =
        GameScreenMatch(static_cast<float>(width) / static_cast<float>(height), fitted.x / fitted.y);
}

}  // namespace Brackle::Quillory::Main
