#pragma once
// The game screen: the tutorial, the themes and the session controller, the score header, the
// pause button, the star box, the rotation counter, the board and the tray, the effects and
// the popups, built under one root and wired to one another. The game scene builds it on its
// canvas; the session's scene tests build the same screen on theirs.
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MathTypes.h"
#include "session/SessionContent.h"

namespace Brackle::Engine {
class Canvas;
}

namespace Brackle::Quillory::Main {

class CreateGroupZone;
class DisplayRotate;
class EffectManager;
class GameWiring;
class HolderBar;
class InGameState;
class PopupManager;
class ScoreManager;
class StarBoxManager;
class ThemeManager;
class TutorialInGame;
class TutorialOverlay;
struct BoardContent;
struct PiecesContent;

// Where the parts sit in the root's space, and which optional parts there are.
struct GameScreenLayout {
    Brackle::Engine::Vector2 header{0, -170};
    Brackle::Engine::Vector2 starBox{0, 0};
    float starBoxScale = 1.0f;
    Brackle::Engine::Vector2 rotateCounter{0, 0};
    Brackle::Engine::Vector2 boardTop{0, 0};  // the board hangs downward from its top edge
    Brackle::Engine::Vector2 tray{0, 0};
    // The star box and the rotation counter belong to the header, which is held at the top
    // edge: on a taller screen they stay beside it.
    bool holdAtTop = false;
    bool pauseButton = true;
    bool effects = true;  // the rotation counter and the effects layer
    bool bonusInfo = true;
};

// Where the game scene places them on the 1080 x 1920 reference canvas (centre origin, y up):
// the score in the middle of the header with the streak ring on its right; the pause button
// and under it the star box (a little smaller than built, so both fit beside the score) on the
// left; the rotation counter under the streak ring; the board in the middle and the tray, with
// the rotate buttons on the lower edge of its slots, at the bottom.
GameScreenLayout GameSceneLayout();

struct GameScreen {
    GameWiring* wiring = nullptr;
    TutorialInGame* tutorial = nullptr;
    TutorialOverlay* tutorialOverlay = nullptr;
    ThemeManager* themes = nullptr;
    InGameState* state = nullptr;
    ScoreManager* score = nullptr;
    StarBoxManager* starBox = nullptr;
    DisplayRotate* rotateCounter = nullptr;
    HolderBar* board = nullptr;
    CreateGroupZone* tray = nullptr;
    EffectManager* effects = nullptr;
    PopupManager* popups = nullptr;
};

GameScreen BuildGameScreen(Brackle::Engine::GameObject* root, const BoardContent& board, const PiecesContent& pieces,
                           const SessionContent& session, const GameScreenLayout& layout);

// Keeps the game screen clear of a banner along the bottom edge: while `bannerShown` answers
// true the canvas is fitted to a reference that is taller by BANNER_RESERVE at each end, so the
// whole screen (the tray's rotate buttons too) shrinks into the room above the banner. The
// canvas and its children keep their coordinates, so drags and drops work as before.
class BannerRoom : public Brackle::Engine::Component {
public:
    // Reference units at each end: the bottom one covers `bannerHeight` of the banner's own
    // canvas, plus a small gap, at whichever side the canvas is matched to.
    static float Reserve(float bannerHeight);

    // `moreRoom`: reference units wanted below everything else besides the banner's (a bar
    // shown for a while along the bottom edge), 0 while none is.
    BannerRoom(Brackle::Engine::Canvas* canvas, float bannerHeight, std::function<bool()> bannerShown,
               std::function<float()> moreRoom = {});
    void Update() override;
    bool IsMakingRoom() const { return applied > 0; }

private:
    void Fit(float room);

    Brackle::Engine::Canvas* canvas;
    Brackle::Engine::Vector2 reference;
    float bannerHeight;
    std::function<bool()> bannerShown;
    std::function<float()> moreRoom;
    float applied = 0;  // the units kept free at the bottom, banner and more together
    int width = 0, height = 0;
};

}  // namespace Brackle::Quillory::Main
