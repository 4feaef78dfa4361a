#pragma once
// Builders of the session's views and managers, laid out on the 1080 x 1920 reference canvas
// from the authored content. Objects are named after what they are so the simulator can
// address them by path ("ScoreHeader/TxtScore", "StarBox/BtnBox", "StarBoxPopup/BtnClaim").
#include <functional>

#include "platform/engine/GameObject.h"
#include "platform/engine/MathTypes.h"
#include "session/SessionContent.h"
#include "session/SessionLinks.h"
#include "ui/popups/PopupManager.h"

namespace Brackle::Quillory::Main {

class DisplayRotate;
class IRotateButton;
class InGameState;
class RotateBtn;
class ScoreManager;
class StarBoxManager;
class ThemeManager;

// The controller on `host`; `canvasRect` is the interface canvas (for factorScreenDif).
InGameState* AddInGameState(Brackle::Engine::GameObject* host, Brackle::Engine::RectTransform* canvasRect,
                            const SessionLinksPtr& links = {});
// The theme manager on `host`, set up with the authored themes. Add it before the board is
// built: the board's tiles ask it for their looks when they are created.
ThemeManager* AddThemeManager(Brackle::Engine::GameObject* host, const SessionContent& content);

// "ScoreHeader" under `parent` (anchored at the top of the canvas): the score "TxtScore", the
// best score "HighScore" (crown + "TxtHighScore"), the streak group "Streak" (ring
// "StreakCircle", countdown bar "StreakProgress", "TxtStreak", particles) and the ScoreManager.
ScoreManager* BuildScoreHeader(Brackle::Engine::GameObject* parent, const SessionContent& content,
                               Brackle::Engine::Vector2 localPos = {0, -170}, const SessionLinksPtr& links = {});

// "StarBox" under `parent` at local (x, y): background, box picture, progress bar and text,
// collect particles, the button "BtnBox" and the StarBoxManager.
StarBoxManager* BuildStarBox(Brackle::Engine::GameObject* parent, const SessionContent& content,
                             Brackle::Engine::Vector2 localPos = {0, 0}, const SessionLinksPtr& links = {});

// The star box popup template ("StarBoxPopup") as the last child of `parent`.
PopupBase* BuildStarBoxPU(Brackle::Engine::GameObject* parent, const SessionContent& content);
// The same as a popup template for puConfigs.SetPrefab(PUType::STAR_BOX, ...); copies `content`.
PopupPrefab MakeStarBoxPUPrefab(const SessionContent& content);

// A rotate button "RotateBtn" under a piece's frame (the tray's RotateBtnBuilder); slot 0 is on
// the left, 1 in the middle, 2 on the right.
RotateBtn* BuildRotateBtn(Brackle::Engine::GameObject* pieceFrame, int slot, const SessionContent& content,
                          const SessionLinksPtr& links = {});
std::function<IRotateButton*(Brackle::Engine::GameObject*, int)> MakeRotateBtnBuilder(
    const SessionContent& content, const SessionLinksPtr& links = {});

// "DisplayRotate" under `parent`: rotate icon and the total.
// `links`: the screen's, whose controller's total the counter shows (none: it shows nothing).
DisplayRotate* BuildDisplayRotate(Brackle::Engine::GameObject* parent, const SessionContent& content,
                                  Brackle::Engine::Vector2 localPos = {0, 0}, const SessionLinksPtr& links = {});

}  // namespace Brackle::Quillory::Main
