/*
 * Builds the tutorial layer and then runs it: fades, raised objects, the text box, the tap button
 * and the hand. BuildTutorialOverlay creates the node tree inactive, hands the parts over in views
 * and activates the layer, which lets Awake put everything into its off state. From then on
 * callers switch the parts one by one, in no fixed order, except that the hand's start and end
 * must be set before PlayHandAnim. Motion lives in a handful of tween handles, and a method that
 * starts a tween kills the old one on that handle first, so two never fight over one value. The
 * flags behind the query methods are set beside the view changes, and null view parts are skipped.
 */
#include "tutorial/TutorialOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/Animation.h"
#include "platform/engine/Button.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Device.h"
#include "platform/engine/Image.h"
#include "platform/engine/Log.h"
#include "platform/engine/Text.h"
#include "platform/engine/tween/TweenManager.h"
#include "platform/engine/tween/TweenShortcuts.h"
#include "widgets/ViewKit.h"

namespace Brackle::Quillory::Main {

using namespace Brackle::Engine;
namespace TS = Brackle::Engine::TweenShortcuts;

namespace {
constexpr Color DEACTIVE_COLOR{0, 0, 0, 0};
}  // namespace

// Runs when the builder activates the layer, so views must be filled by then: the click
// subscription and the clip lookup happen only here.
void TutorialOverlay::Awake() {
    if (views.btnTutorial) views.btnTutorial->onClick.Subscribe([this] { ClickBtn(); });
    // The travel tween takes its duration from the drag clip, which keeps the two loops in step.
    // With no clip of that name the duration stays 0.
    if (views.handAnim)
        for (const AnimationClip& clip : views.handAnim->clips)
            if (clip.name == views.dragAnim) durationHandDrag = clip.length;
    // Created off: nothing shows and only the switches the script turns on catch touches.
    SetAlphaNow(0);
    if (views.canvasGroup) {
        views.canvasGroup->blocksRaycasts = false;
        views.canvasGroup->interactable = false;
    }
    // SetupCanvas fades from the panel's current colour, so the first fade-in has to begin at
    // fully clear.
    if (views.panelTutorial) views.panelTutorial->color = DEACTIVE_COLOR;
    SetPanelCatchTouch(false);
    SetBlocker(false);
    HideTextNow();
    SetupBtn(false);
    StopHandAnim();
}

// Sizes are measured again here even if SetupContent already needed them earlier.
void TutorialOverlay::Start() { ComputeBorders(); }

// Gives the largest distance the box's centre may move from the middle on each axis. With a canvas
// 1080 wide, a box of 700 and an offset of 100, x is (1080 - 100 - 700) / 2 = 140, which leaves 50
// units free at either side.
void TutorialOverlay::ComputeBorders() {
    // Leaving bordersReady false makes the next SetupContent try again.
    if (!views.rectCanvas || !views.rectContext) return;
    bordersReady = true;
    const Vector2 canvas = views.rectCanvas->RectSize();
    const Vector2 box = views.rectContext->RectSize();
    borderPosContext = (canvas - Vector2{settings.offsetXContext, settings.offsetYContext} - box) * 0.5f;
}

void TutorialOverlay::OnDestroy() {
    // The tween callbacks hold this or pointers into the layer, so none may run after the overlay
    // is gone.
    for (Tween* t : {&layerTween, &panelTween, &contextTween, &btnTween, &tapPulseTween, &handTween}) t->Kill();
    // Raised objects go with the screen the overlay belongs to.
    parentDic.clear();
}

// ---- Raising.

void TutorialOverlay::Lower(OrderTransform& entry) {
    if (Canvas* canvas = entry.canvas.Get()) {
        // Off at once; the component itself goes at the end of the frame.
        canvas->SetEnabled(false);
        Destroy(canvas);
    }
    // The entry may stay in the map, so it must not keep pointing at the canvas just destroyed.
    entry.canvas.Reset();
}

// Keeps one live canvas per object. The map key is the object's address and the entry remembers
// the canvas added here, so lowering removes that canvas and no other.
void TutorialOverlay::SetParentForComponent(bool isOn, GameObject* object, int inSortOrder) {
    if (!object) return;
    auto it = parentDic.find(object);
    if (!isOn) {
        if (it == parentDic.end()) return;
        Lower(it->second);
        parentDic.erase(it);
        return;
    }
    // Raising an object again replaces its canvas, which is how its sort order changes. The old
    // one is switched off first because it lingers until the end of the frame.
    if (it != parentDic.end()) Lower(it->second);
    auto* canvas = object->AddComponent<Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = inSortOrder;
    parentDic[object] = OrderTransform{canvas, inSortOrder};
}

bool TutorialOverlay::IsRaised(const GameObject* object) const {
    auto it = parentDic.find(object);
    // An entry outlives an object destroyed while raised; its canvas tells.
    return it != parentDic.end() && it->second.canvas.Alive();
}

// ---- Layer and panel.

void TutorialOverlay::SetAlphaNow(float alpha) {
    if (views.canvasGroup) views.canvasGroup->alpha = alpha;
    // The panel's group ignores its parent groups, so the layer's opacity reaches it only through
    // this copy.
    if (views.panelGroup) views.panelGroup->alpha = alpha;
}

void TutorialOverlay::SetLayerAlpha(float alpha) {
    // A fade still running would overwrite the value on its next step. Touch handling is left as
    // it was.
    layerTween.Kill();
    SetAlphaNow(alpha);
}

// Touch switches change at once while the opacity and the panel colour follow over time. Turning
// off without isEnd leaves the panel's touch catching as it stands, so the screen can stay blocked
// between steps; when isOn is true, isEnd has no effect.
void TutorialOverlay::SetupCanvas(bool isOn, bool isEnd) {
    TweenManager& tm = TweenManager::Shared();
    layerTween.Kill();
    panelTween.Kill();
    if (views.canvasGroup) {
        CanvasGroup* group = views.canvasGroup;
        // Starting from the current alpha lets a fade reversed halfway continue without a jump.
        // Going through SetAlphaNow keeps the panel's group in step.
        layerTween = tm.To([group] { return group->alpha; }, [this](float a) { SetAlphaNow(a); }, isOn ? 1.0f : 0.0f,
                           settings.panelFadeDur)
                         .SetTarget(this)
                         .SetUpdate(true);
        group->blocksRaycasts = isOn;
        group->interactable = isOn;
    }
    if (isOn) SetPanelCatchTouch(true);
    else if (isEnd) SetPanelCatchTouch(false);
    if (views.panelTutorial) {
        // On the way out the colour waits for delayFadeBG. With the defaults the layer's opacity
        // reaches 0 at 0.3 s and the colour clears from 0.3 s to 0.6 s.
        panelTween = isOn ? TS::DOColor(tm, *views.panelTutorial, settings.activeColor, settings.panelFadeDur)
                          : TS::DOColor(tm, *views.panelTutorial, DEACTIVE_COLOR, settings.panelFadeDur)
                                .SetDelay(settings.delayFadeBG);
        panelTween.SetUpdate(true);
    }
}

void TutorialOverlay::SetBlocker(bool on) {
    blockerOn = on;
    if (views.imgStopTouch) views.imgStopTouch->raycastTarget = on;
}

void TutorialOverlay::SetPanelCatchTouch(bool on) {
    panelCatchTouch = on;
    if (views.panelTutorial) views.panelTutorial->raycastTarget = on;
}

// ---- Text box.

void TutorialOverlay::SetPointer(TutorialPointer direction) {
    // NONE matches neither test, so both pointers go off.
    if (views.imgTopContext) views.imgTopContext->SetActive(direction == TutorialPointer::TOP);
    if (views.imgBotContext) views.imgBotContext->SetActive(direction == TutorialPointer::BOT);
}

// A box held inside the canvas may no longer stand over its target: the pointer slides along
// the box's edge (as far as the box's rounded corners allow) to stay over it.
void TutorialOverlay::AimPointer(float dx) {
    const float half = views.rectContext ? views.rectContext->RectSize().x * 0.5f : 0;
    for (GameObject* pointer : {views.imgTopContext, views.imgBotContext}) {
        if (!pointer) continue;
        RectTransform* t = pointer->transform();
        // With a box of 700 and a pointer of 80 the reach is 350 - 40 - 30 = 280 either way, so a
        // dx of 400 stops at 280. The floor of 0 keeps the clamp's bounds in order for a narrow
        // box.
        const float reach = std::max(0.0f, half - t->RectSize().x * 0.5f - POINTER_CORNER_MARGIN);
        Vector3 p = t->LocalPosition();
        p.x = std::clamp(dx, -reach, reach);
        t->SetLocalPosition(p);
    }
}

// Leaves the stored text and the box's scale alone; the next SetupContent sets both.
void TutorialOverlay::HideTextNow() {
    contextTween.Kill();
    if (views.contextCanvasGroup) views.contextCanvasGroup->alpha = 0;
    textShowing = false;
}

// Showing places the box over the target, shifts it by the offset, holds it inside the borders and
// turns the pointer back towards the target. An animated hide keeps textShowing true until the
// shrink ends.
void TutorialOverlay::SetupContent(bool isOn, Vector3 worldPos, Vector2 offset, bool isAnim, const std::string& content,
                                   TutorialPointer direction) {
    // A pop or shrink still running must not finish over the new state.
    contextTween.Kill();
    RectTransform* box = views.rectContext;
    if (!isOn) {
        if (!isAnim || !box) {
            HideTextNow();
            return;
        }
        // A pop cut short may have left the box part-grown, so the shrink begins from full size.
        box->localScale = {1, 1, 1};
        contextTween = TS::DOScale(TweenManager::Shared(), *box, 0.0f, settings.contextScaleDur)
                           .SetEase(Ease::InBack)
                           .SetUpdate(true)
                           .OnComplete([this] { HideTextNow(); });
        return;
    }
    text = content;
    textShowing = true;
    if (views.contextCanvasGroup) views.contextCanvasGroup->alpha = 1;
    if (views.txtContent) views.txtContent->SetText(content);
    SetPointer(direction);
    if (!box) return;
    // A text asked for in the frame the layer was made in, before it started.
    if (!bordersReady) ComputeBorders();
    // Setting the world position and reading back the local one converts the target into the space
    // the borders are measured in.
    box->SetPosition(worldPos);
    Vector3 local = box->LocalPosition();
    // Taken before the offset and the clamp, so the pointer can find the real target. With a
    // border of 140, a target at 300 and no offset, the box stops at 140 and the pointer moves
    // 160.
    const float targetX = local.x;
    local.x = std::clamp(local.x + offset.x, -borderPosContext.x, borderPosContext.x);
    local.y = std::clamp(local.y + offset.y, -borderPosContext.y, borderPosContext.y);
    box->SetLocalPosition(local);
    AimPointer(targetX - local.x);
    if (isAnim) {
        box->localScale = {0, 0, 0};
        contextTween = TS::DOScale(TweenManager::Shared(), *box, 1.0f, settings.contextScaleDur)
                           .SetEase(Ease::OutBack)
                           .SetUpdate(true);
    } else {
        box->localScale = {1, 1, 1};
    }
}

// ---- Button.

void TutorialOverlay::SetupBtn(bool isOn) {
    btnTween.Kill();
    tapPulseTween.Kill();
    buttonShown = isOn;
    buttonClickable = false;
    if (views.btnTutorial) {
        // The button is active from the start, though it does not answer clicks until the delay
        // has passed.
        views.btnTutorial->interactable = false;
        views.btnTutorial->gameObject()->SetActive(isOn);
    }
    if (views.objTapToContinue) views.objTapToContinue->SetActive(false);
    if (!isOn) return;
    btnTween = TweenManager::Shared()
                   .DelayedCall(settings.btnDelayActive,
                                [this] {
                                    buttonClickable = true;
                                    if (views.btnTutorial) views.btnTutorial->interactable = true;
                                    if (GameObject* tap = views.objTapToContinue) {
                                        tap->SetActive(true);
                                        // A slow breath invites the tap without shouting.
                                        RectTransform& t = *tap->transform();
                                        // The pulse runs from the current scale to 1.08, so a size
                                        // left over from an earlier pulse would shift its range.
                                        t.localScale = {1, 1, 1};
                                        tapPulseTween = TS::DOScale(TweenManager::Shared(), t, 1.08f, 0.6f)
                                                            .SetEase(Ease::InOutSine)
                                                            .SetLoops(-1, LoopType::Yoyo)
                                                            .SetUpdate(true);
                                    }
                                },
                                true)
                   .SetTarget(this);
}

void TutorialOverlay::ClickBtn() {
    // This flag holds back early clicks whatever the button's own state is.
    if (!buttonClickable) return;
    if (onClickBtn) onClickBtn();
}

// ---- Hand.

void TutorialOverlay::PlayHandAnim(HandBehavior handBehavior) {
    GameObject* hand = views.handObject;
    if (!hand) return;
    hand->SetAsLastSibling();
    handTween.Kill();
    if (views.handAnim) views.handAnim->Stop();
    RectTransform* t = hand->transform();
    t->SetPosition(startHandPos);
    const std::string* clip = &views.clickAnim;
    if (handBehavior == HandBehavior::Drag) {
        clip = &views.dragAnim;
        // A copy, so a later SetHandEnd takes effect only at the next call.
        const Vector3 end = endHandPos;
        // The path in screen pixels (y down) with the screen's size, so a check that drives the
        // real window can follow it at the window's own scale.
        const float h = static_cast<float>(Screen::height);
        Debug::Log("Tutorial hand: drag from " + std::to_string(std::lround(startHandPos.x)) + "," +
                   std::to_string(std::lround(h - startHandPos.y)) + " to " + std::to_string(std::lround(end.x)) + "," +
                   std::to_string(std::lround(h - end.y)) + " on " + std::to_string(Screen::width) + "x" +
                   std::to_string(Screen::height));
        handTween = TweenManager::Shared()
                        .To([t] { return t->Position(); }, [t](Vector3 p) { t->SetPosition(p); }, end,
                            durationHandDrag)
                        .SetTarget(t)
                        .SetLoops(-1, LoopType::Restart)
                        .SetUpdate(true);
        if (!handCurve.Empty()) handTween.SetEase(handCurve);
        else handTween.SetEase(Ease::InOutSine);
    }
    // The hand is active before Play, since an animation on an inactive object would not run.
    hand->SetActive(true);
    if (views.handAnim) views.handAnim->Play(*clip);
    handShown = true;
    shownHandBehavior = handBehavior;
}

void TutorialOverlay::StopHandAnim() {
    handTween.Kill();
    if (views.handAnim) views.handAnim->Stop();
    if (views.handObject) views.handObject->SetActive(false);
    handShown = false;
}

// ---- The view.

namespace {

using namespace ViewKit;

constexpr Vector2 BOX_SIZE{700, 240};
constexpr Vector2 POINTER_SIZE{80, 50};
// The pointer overlaps the box's border so the two read as one bubble.
constexpr float POINTER_OVERLAP = 10;
constexpr Color INK{0.23f, 0.17f, 0.31f, 1};
constexpr Color SHADOW{0, 0, 0, 0.22f};
constexpr Color WHITE{1, 1, 1, 1};
constexpr Color CLEAR{1, 1, 1, 0};
constexpr const char* DRAG_CLIP = "HandDrag";
constexpr const char* CLICK_CLIP = "HandClick";

void RaiseInLayer(GameObject* g, int order) {
    auto* canvas = g->AddComponent<Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = order;
}

AnimationTrack Track(AnimProperty property, std::string path, std::vector<Keyframe> keys) {
    AnimationTrack t;
    t.property = property;
    t.path = std::move(path);
    t.keys = std::move(keys);
    return t;
}

// The finger hovers in, presses on the piece, is carried along by the travel, lifts and fades.
AnimationClip DragClip() {
    // The times fit HandTravelCurve over 1.8 s: the press is done at 0.35 s, the travel runs from
    // about 0.4 s to 1.35 s, then the finger lifts. Alpha is 0 at both ends, which hides the jump
    // back to the start.
    AnimationClip c;
    c.name = DRAG_CLIP;
    c.length = 1.8f;
    c.loop = true;
    const std::vector<Keyframe> scale{{0, 1.1f}, {0.2f, 1.1f}, {0.35f, 0.92f}, {1.35f, 0.92f}, {1.5f, 1.1f}};
    // The single-key tracks hold Icon's height and Ring's alpha at 0, clearing whatever the click
    // clip left there.
    c.tracks = {Track(AnimProperty::Alpha, "Icon", {{0, 0}, {0.15f, 1}, {1.55f, 1}, {1.8f, 0}}),
                Track(AnimProperty::ScaleX, "Icon", scale), Track(AnimProperty::ScaleY, "Icon", scale),
                Track(AnimProperty::PositionY, "Icon", {{0, 0}}), Track(AnimProperty::Alpha, "Ring", {{0, 0}})};
    return c;
}

// A tap: the finger comes down, a soft ring spreads from the touch point, the finger lifts.
AnimationClip ClickClip() {
    AnimationClip c;
    c.name = CLICK_CLIP;
    c.length = 1.0f;
    c.loop = true;
    const std::vector<Keyframe> press{{0, 1}, {0.25f, 0.88f}, {0.4f, 0.88f}, {0.7f, 1}};
    const std::vector<Keyframe> ring{{0, 0.3f}, {0.25f, 0.3f}, {0.75f, 1.3f}};
    // The constant alpha brings the icon back if the drag clip was stopped while it was faded.
    c.tracks = {Track(AnimProperty::Alpha, "Icon", {{0, 1}}),
                Track(AnimProperty::PositionY, "Icon", {{0, 28}, {0.25f, 0}, {0.4f, 0}, {0.7f, 28}}),
                Track(AnimProperty::ScaleX, "Icon", press),
                Track(AnimProperty::ScaleY, "Icon", press),
                Track(AnimProperty::Alpha, "Ring", {{0, 0}, {0.25f, 0.9f}, {0.75f, 0}}),
                Track(AnimProperty::ScaleX, "Ring", ring),
                Track(AnimProperty::ScaleY, "Ring", ring)};
    return c;
}

// Still while the finger presses and lifts, a smooth glide in between.
AnimationCurve HandTravelCurve() {
    // Keys are time, value and two tangents. Zero tangents make the ends flat, so the hand eases
    // out of rest at 0.22 and into rest at 0.75 of the travel.
    return AnimationCurve{{0, 0, 0, 0}, {0.22f, 0, 0, 0}, {0.75f, 1, 0, 0}, {1, 1, 0, 0}};
}

}  // namespace

TutorialOverlay* BuildTutorialOverlay(GameObject* root) {
    GameObject* layer = Cover(root, "Tutorial");
    // Built inactive so the overlay wakes with every part in place.
    layer->SetActive(false);
    TutorialOverlayViews v;
    v.canvasGroup = layer->AddComponent<CanvasGroup>();
    v.rectCanvas = layer->transform();

    GameObject* panel = Cover(layer, "Panel");
    v.panelTutorial = panel->AddComponent<Image>();
    v.panelGroup = panel->AddComponent<CanvasGroup>();
    // Without this the panel would stop catching touches whenever the layer's group does.
    v.panelGroup->ignoreParentGroups = true;

    GameObject* context = Node(layer, "Context", BOX_SIZE);
    v.rectContext = context->transform();
    v.contextCanvasGroup = context->AddComponent<CanvasGroup>();
    RaiseInLayer(context, TutorialOverlay::CONTEXT_ORDER);
    const std::string box = Art("art/tutorial_textbox.svg");
    const std::string pointer = Art("art/tutorial_pointer.svg");
    Picture(context, "Shadow", box, BOX_SIZE, {0, -10})->color = SHADOW;
    Picture(context, "Box", box, BOX_SIZE);
    // Half the box plus half the pointer less the overlap: 120 + 25 - 10 = 135 from the box's
    // centre.
    const float pointerY = BOX_SIZE.y * 0.5f + POINTER_SIZE.y * 0.5f - POINTER_OVERLAP;
    Image* top = Picture(context, "PointerTop", pointer, POINTER_SIZE, {0, pointerY});
    // One picture serves both edges; the top one is turned over.
    top->transform()->localEulerAngles.z = 180;
    v.imgTopContext = top->gameObject();
    v.imgBotContext = Picture(context, "PointerBot", pointer, POINTER_SIZE, {0, -pointerY})->gameObject();
    // Leaves 40 units free at each side and 20 above and below.
    v.txtContent = Label(context, "Text", "", 46, INK, {BOX_SIZE.x - 80, BOX_SIZE.y - 40}, {0, 0}, true);
    v.txtContent->wrap = true;

    GameObject* btn = Cover(layer, "BtnTutorial");
    btn->AddComponent<Image>()->color = CLEAR;  // the whole screen takes the tap
    v.btnTutorial = btn->AddComponent<Button>();
    v.btnTutorial->transition = false;

    GameObject* tap = Node(layer, "TapToContinue", {560, 100});
    tap->transform()->anchorMin = tap->transform()->anchorMax = {0.5f, 0};
    tap->transform()->anchoredPosition = {0, 120};
    Picture(tap, "Bg", Art("art/toast_bg.svg"), {560, 100});
    Label(tap, "Text", "Tap to continue", 44, WHITE, {520, 90}, {0, 0}, true);
    v.objTapToContinue = tap;

    GameObject* blocker = Cover(layer, "Blocker");
    v.imgStopTouch = blocker->AddComponent<Image>();
    auto* blockerGroup = blocker->AddComponent<CanvasGroup>();
    // Awake and SetupCanvas switch off raycasts on the layer's group; ignoring it lets the blocker
    // work while the layer is off.
    blockerGroup->ignoreParentGroups = true;
    blockerGroup->alpha = 0;  // never drawn, only hit
    RaiseInLayer(blocker, TutorialOverlay::BLOCKER_ORDER);

    // A zero-sized root, so placing the hand places one point, the one the icon's pivot is matched
    // to.
    GameObject* hand = Node(layer, "Hand", {0, 0});
    RaiseInLayer(hand, TutorialOverlay::HAND_ORDER);
    Image* ring = Picture(hand, "Ring", Art("art/glow.svg"), {150, 150});
    // Invisible until the click clip drives its alpha.
    ring->color.a = 0;
    Image* icon = Picture(hand, "Icon", Art("art/hand_pointer.svg"), {128, 160});
    // The fingertip of the picture is the hand's position.
    icon->transform()->pivot = {50.0f / 128.0f, 1.0f - 10.0f / 160.0f};
    v.handObject = hand;
    v.handAnim = hand->AddComponent<Animation>();
    // The travel tween ignores time scale too; on scaled time the clip would drift away from it.
    v.handAnim->useUnscaledTime = true;
    v.handAnim->AddClip(DragClip());
    v.handAnim->AddClip(ClickClip());
    v.dragAnim = DRAG_CLIP;
    v.clickAnim = CLICK_CLIP;

    auto* overlay = layer->AddComponent<TutorialOverlay>();
    // Has to come before SetActive, because Awake reads the views.
    overlay->views = v;
    overlay->handCurve = HandTravelCurve();
    layer->SetActive(true);
    return overlay;
}

}  // namespace Brackle::Quillory::Main
