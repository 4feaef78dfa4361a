#pragma once
// The tutorial's presentation: a layer over the game screen with a dark panel that hides and
// blocks everything except the objects a step raises above it, a full-screen touch blocker, a
// text box with a pointer, a tap-to-continue button and a hand that shows a drag or a tap. The
// script (TutorialInGame) drives it; it knows nothing of the script. Every fade, pop, delay and
// hand travel runs on unscaled real time.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/engine/Component.h"
#include "platform/engine/Backend.h"
#include "platform/engine/MathTypes.h"
#include "platform/engine/Object.h"
#include "platform/engine/tween/AnimationCurve.h"
#include "platform/engine/tween/Tween.h"

namespace Brackle::Engine {
class Animation;
class Button;
class GameObject;
class Canvas;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace Brackle::Engine

namespace Brackle::Quillory::Main {

// Where the text box's pointer sits.
enum class TutorialPointer : int { TOP = 0, NONE = 1, BOT = 2 };
enum class HandBehavior : int { Drag = 0, Click = 1 };

struct TutorialOverlaySettings {
    float panelFadeDur = 0.3f;
    float delayFadeBG = 0.3f;
    float contextScaleDur = 0.3f;
    float btnDelayActive = 2.0f;
    float offsetXContext = 100;
    float offsetYContext = 100;
    Brackle::Engine::Color activeColor{0.02f, 0.03f, 0.10f, 0.72f};
};

// The parts of the layer the overlay drives; the view builder fills them.
struct TutorialOverlayViews {
    Brackle::Engine::CanvasGroup* canvasGroup = nullptr;  // the whole layer
    Brackle::Engine::RectTransform* rectCanvas = nullptr;
    Brackle::Engine::Image* panelTutorial = nullptr;
    // The panel keeps its own opacity group so its touch catching does not depend on the
    // layer's; the layer's opacity is copied into it.
    Brackle::Engine::CanvasGroup* panelGroup = nullptr;
    Brackle::Engine::Image* imgStopTouch = nullptr;
    Brackle::Engine::CanvasGroup* contextCanvasGroup = nullptr;
    Brackle::Engine::RectTransform* rectContext = nullptr;
    Brackle::Engine::Text* txtContent = nullptr;
    Brackle::Engine::GameObject* imgTopContext = nullptr;
    Brackle::Engine::GameObject* imgBotContext = nullptr;
    Brackle::Engine::Button* btnTutorial = nullptr;
    Brackle::Engine::GameObject* objTapToContinue = nullptr;
    Brackle::Engine::GameObject* handObject = nullptr;
    Brackle::Engine::Animation* handAnim = nullptr;
    std::string dragAnim, clickAnim;  // clip names on handAnim
};

class TutorialOverlay : public Brackle::Engine::Component {
public:
    // Drawing orders inside the layer: above every raised object (the script raises at 2 and
    // 3), so the text box and the hand stay on top and the blocker stops touches to raised
    // objects too.
    static constexpr int CONTEXT_ORDER = 10;
    static constexpr int HAND_ORDER = 11;
    static constexpr int BLOCKER_ORDER = 12;

    TutorialOverlaySettings settings;
    TutorialOverlayViews views;
    // Easing of the hand's travel from start to end, over normalised time.
    Brackle::Engine::AnimationCurve handCurve;

    // Raise an object above the overlay at this sort order, with its own touch handling, or
    // lower it again (lowering an object never raised changes nothing).
    void SetParentForComponent(bool isOn, Brackle::Engine::GameObject* object, int inSortOrder);
    bool IsRaised(const Brackle::Engine::GameObject* object) const;
    // Overlay on or off; `isEnd` is the ending form, after which the panel stops catching touches.
    void SetupCanvas(bool isOn, bool isEnd);
    // Show the text box at a world position plus a local offset (clamped to the canvas), or hide it.
    void SetupContent(bool isOn, Brackle::Engine::Vector3 worldPos, Brackle::Engine::Vector2 offset, bool isAnim,
                      const std::string& content, TutorialPointer direction);
    // Tap-to-continue button; clickable only `btnDelayActive` seconds after it shows.
    void SetupBtn(bool isOn);
    void PlayHandAnim(HandBehavior handBehavior);
    void StopHandAnim();
    void SetHandStart(Brackle::Engine::Vector3 worldPos) { startHandPos = worldPos; }
    void SetHandEnd(Brackle::Engine::Vector3 worldPos) { endHandPos = worldPos; }
    Brackle::Engine::Vector3 HandStart() const { return startHandPos; }
    Brackle::Engine::Vector3 HandEnd() const { return endHandPos; }
    // The whole layer's opacity, set at once (the phase-10 hint shows and hides it this way).
    void SetLayerAlpha(float alpha);
    // The full-screen blocker: on, no touch reaches anything.
    void SetBlocker(bool on);
    // Whether the dark panel itself catches touches.
    void SetPanelCatchTouch(bool on);

    // What the simulator and the tests read.
    bool IsTextShowing() const { return textShowing; }
    const std::string& Text() const { return text; }
    bool IsButtonShown() const { return buttonShown; }
    bool IsButtonClickable() const { return buttonClickable; }
    bool IsBlockerOn() const { return blockerOn; }
    bool IsPanelCatchingTouch() const { return panelCatchTouch; }
    bool IsHandShown() const { return handShown; }
    // What the shown hand does: a drag from HandStart to HandEnd, or a tap at HandStart.
    HandBehavior ShownHandBehavior() const { return shownHandBehavior; }
    // Limits of the text box's local position, from the canvas and box sizes.
    Brackle::Engine::Vector2 BorderPosContext() const { return borderPosContext; }
    // Seconds of one hand travel: the drag clip's length.
    float DurationHandDrag() const { return durationHandDrag; }

    // Called when the tap-to-continue button is clicked while clickable.
    std::function<void()> onClickBtn;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // The drawing layer given to a raised object. This engine draws and hit-tests a canvas
    // with its own sort order as one unit, so the canvas is also the object's touch handling.
    struct OrderTransform {
        Brackle::Engine::ObjectRef<Brackle::Engine::Canvas> canvas;
        int sortOrder = 0;
    };
    void ComputeBorders();
    void SetAlphaNow(float alpha);
    void SetPointer(TutorialPointer direction);
    void AimPointer(float dx);
    // How far the pointer keeps from the ends of the box's edge.
    static constexpr float POINTER_CORNER_MARGIN = 30;
    void HideTextNow();
    void ClickBtn();
    static void Lower(OrderTransform& entry);

    Brackle::Engine::Vector3 startHandPos{};
    Brackle::Engine::Vector3 endHandPos{};
    Brackle::Engine::Vector2 borderPosContext{};
    bool bordersReady = false;
    float durationHandDrag = 0;
    std::string text;
    bool textShowing = false;
    bool buttonShown = false;
    bool buttonClickable = false;
    bool blockerOn = false;
    bool panelCatchTouch = false;
    bool handShown = false;
    HandBehavior shownHandBehavior = HandBehavior::Click;
    std::unordered_map<const Brackle::Engine::GameObject*, OrderTransform> parentDic;
    Brackle::Engine::Tween layerTween, panelTween, contextTween, btnTween, tapPulseTween, handTween;
};

// Builds the tutorial layer ("Tutorial", with its button "Tutorial/BtnTutorial", text box
// "Tutorial/Context" and hand "Tutorial/Hand") as the last child of `root`, so it draws over
// everything built before it that is not raised; build it before the popups so they draw over it.
TutorialOverlay* BuildTutorialOverlay(Brackle::Engine::GameObject* root);

}  // namespace Brackle::Quillory::Main
