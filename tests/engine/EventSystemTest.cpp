/*
 * Drives pointer and back-key events through whole runtime frames and checks which object receives
 * them. A test builds boxes and buttons under the canvas made in SetUp and queues events in the
 * fake backend; they are dispatched when runtime.Tick() polls that queue, and the outcome is read
 * from counters or logs filled by the handlers. Layout positions are relative to the canvas
 * centre, while the backend's Pointer takes world points, where that centre is (540, 960) and y
 * points up. RaycastTop asks the hit test directly, with no event or tick in between.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/FakeBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/UI.h"

namespace Brackle::Engine {
namespace {

// Keeps the callbacks as text in the order they arrive, so one comparison checks both which ones
// ran and their sequence.
class Dragger : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    std::vector<std::string> log;
    void OnBeginDrag(PointerEventData&) override { log.push_back("begin"); }
    void OnDrag(PointerEventData&) override { log.push_back("drag"); }
    void OnEndDrag(PointerEventData&) override { log.push_back("end"); }
};

// A 1080×1920 screen: one reference unit per pixel.
class EventSystemTest : public ::testing::Test {
protected:
    Testing::FakeBackend backend;
    Runtime runtime{backend};
    GameObject* canvas = nullptr;

    // The canvas goes through one frame before the test body adds anything to it.
    void SetUp() override {
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        runtime.Tick();
    }
    // The position is the offset of the box's centre from its parent's centre. The Image is what
    // makes the box a target: with it disabled, or with its raycastTarget off, the hit test passes
    // through to what lies below.
    GameObject* Box(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size) {
        GameObject* g = GameObject::Create(name, parent);
        g->transform()->anchoredPosition = pos;
        g->transform()->sizeDelta = size;
        g->AddComponent<Image>();
        return g;
    }
    // The handler keeps a reference to the caller's counter, so that variable must outlive the
    // last tap on the button. At 200×100 the button reaches 100 units to either side of its
    // position and 50 up and down.
    Button* ButtonAt(const std::string& name, GameObject* parent, Vector2 pos, int& clicks) {
        auto* b = Box(name, parent, pos, {200, 100})->AddComponent<Button>();
        b->onClick.Subscribe([&clicks] { ++clicks; });
        return b;
    }
    // Centre-relative world point of the canvas (centre = 540, 960).
    void Tap(Vector2 p) {
        // Press and release are queued together and handled in one frame. Tap({0, 300}) gives the
        // world point (540, 1260), which the backend stores as pixel y 1920 − 1260 = 660.
        backend.Pointer(InputEventType::PointerDown, 540 + p.x, 960 + p.y);
        backend.Pointer(InputEventType::PointerUp, 540 + p.x, 960 + p.y);
        runtime.Tick();
    }
};

// The threshold is inclusive: a move of 9 gives no drag callbacks at all, a move of exactly 10
// gives the full sequence. A single move event is enough for both "begin" and "drag".
TEST_F(EventSystemTest, DragStartsOnlyAtTheThreshold) {
    struct Case {
        float distance;
        bool drags;
    };
    for (Case c : {Case{9, false}, Case{10, true}, Case{40, true}}) {
        GameObject* piece = Box("piece", canvas, {0, 0}, {200, 200});
        auto* d = piece->AddComponent<Dragger>();
        backend.Pointer(InputEventType::PointerDown, 540, 960);
        backend.Pointer(InputEventType::PointerMove, 540 + c.distance, 960);
        backend.Pointer(InputEventType::PointerUp, 540 + c.distance, 960);
        runtime.Tick();
        const std::vector<std::string> expected =
            c.drags ? std::vector<std::string>{"begin", "drag", "end"} : std::vector<std::string>{};
        EXPECT_EQ(d->log, expected) << "distance " << c.distance;
        // Removed at once so that the next case's piece, placed at the same spot, does not share
        // the centre with this one.
        DestroyImmediate(piece);
    }
    // The move below covers 40 units, a distance that did drag in the loop above, so the changed
    // threshold alone makes the difference.
    runtime.Events().dragThreshold = 50;
    auto* d = Box("piece", canvas, {0, 0}, {200, 200})->AddComponent<Dragger>();
    backend.Pointer(InputEventType::PointerDown, 540, 960);
    backend.Pointer(InputEventType::PointerMove, 580, 960);
    backend.Pointer(InputEventType::PointerUp, 580, 960);
    runtime.Tick();
    EXPECT_TRUE(d->log.empty());
}

TEST_F(EventSystemTest, RaisedCanvasAboveABlockingOverlayGetsTheTap) {
    int raisedClicks = 0, otherClicks = 0, overlayClicks = 0;
    Button* raised = ButtonAt("raised", canvas, {0, 300}, raisedClicks);
    ButtonAt("other", canvas, {0, -300}, otherClicks);
    // Covers the whole screen and is created after both buttons, which makes it the last sibling
    // and so the topmost.
    GameObject* overlay = Box("overlay", canvas, {0, 0}, {1080, 1920});
    overlay->AddComponent<Button>()->onClick.Subscribe([&] { ++overlayClicks; });

    Tap({0, 300});
    EXPECT_EQ(raisedClicks, 0);  // the overlay is drawn last and takes it
    EXPECT_EQ(overlayClicks, 1);

    // A canvas of its own with order 10 lifts this button above the overlay. "other" has none and
    // stays covered, so of the next two taps one reaches the raised button and the other brings
    // the overlay's count from 1 to 2.
    auto* cv = raised->gameObject()->AddComponent<Canvas>();
    cv->overrideSorting = true;
    cv->sortingOrder = 10;
    Tap({0, 300});
    Tap({0, -300});
    EXPECT_EQ(raisedClicks, 1);
    EXPECT_EQ(otherClicks, 0);
    EXPECT_EQ(overlayClicks, 2);

    // A group that does not block makes the overlay transparent to hits.
    overlay->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    // Still drawn beneath the overlay, "other" is reached because the hit test now skips the
    // overlay.
    Tap({0, -300});
    EXPECT_EQ(otherClicks, 1);
}

// The pointer goes 400 units up while the button ends 50 above its centre, so the release lands
// outside. The exit is reported once, for the move, and the release adds no second one.
TEST_F(EventSystemTest, PressThatLeavesTheButtonMakesNoClick) {
    int clicks = 0;
    ButtonAt("b", canvas, {0, 0}, clicks);
    struct Exit : Component, IPointerExitHandler {
        int exits = 0;
        void OnPointerExit(PointerEventData&) override { ++exits; }
    };
    // Relies on the canvas being the scene's first root object, since the button is looked up
    // beneath it.
    auto* exit = runtime.Scenes().GetActiveScene()->RootObjects().front()->Find("b")->AddComponent<Exit>();
    backend.Pointer(InputEventType::PointerDown, 540, 960);
    backend.Pointer(InputEventType::PointerMove, 540, 960 + 400);
    backend.Pointer(InputEventType::PointerUp, 540, 960 + 400);
    runtime.Tick();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(exit->exits, 1);
    // A normal tap afterwards shows that the abandoned press leaves no state behind that would
    // block the next click.
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
}

// The group sits on the canvas, not on the button, so the button has to take the state of its
// ancestors into account. Setting the flag back is enough to make it clickable again, with no
// rebuild of the button.
TEST_F(EventSystemTest, NonInteractableGroupDisablesButtonsBelowIt) {
    int clicks = 0;
    Button* b = ButtonAt("b", canvas, {0, 0}, clicks);
    auto* group = canvas->AddComponent<CanvasGroup>();
    group->interactable = false;
    Tap({0, 0});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(b->IsInteractable());
    group->interactable = true;
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, HandlerMayDestroyTheObjectItIsOn) {
    int clicks = 0;
    Button* b = ButtonAt("b", canvas, {0, 0}, clicks);
    GameObject* g = b->gameObject();
    // Runs after the counting handler from ButtonAt, while the button's own click event is still
    // being delivered. The lambda holds a plain pointer, so it must not run twice; the second tap
    // below finds no button and leaves the count at 1.
    b->onClick.Subscribe([g] { DestroyImmediate(g); });
    ObjectRef<GameObject> ref(g);
    Tap({0, 0});  // exit/enter and up events still follow; ASan reports any stale pointer
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(ref.Alive());
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
}

// The hit test reuses the last frame's draw list while nothing it reads has changed; any
// change made between frames, or by an earlier event of the same frame, must be seen.
TEST_F(EventSystemTest, HitTestSeesEveryChangeSinceTheLastFrame) {
    // The changes are lambdas without captures, which convert to plain function pointers; what
    // they need comes in as the two boxes.
    struct Case {
        const char* change;
        void (*apply)(GameObject* top, GameObject* bottom);
        const char* hit;  // at the centre, where both boxes lie
    };
    // The boxes are 300 wide, so they reach 150 to either side of the centre. Moving top by 400
    // puts it at 250 to 550, and a pivot of 1.5 puts it at −450 to −150; both uncover bottom.
    // Moving the parent takes both boxes away, hence "none".
    const Case cases[] = {
        {"nothing", [](GameObject*, GameObject*) {}, "top"},
        {"moved away", [](GameObject* top, GameObject*) { top->transform()->anchoredPosition = {400, 0}; }, "bottom"},
        {"parent moved",
         [](GameObject* top, GameObject*) { top->parent()->transform()->anchoredPosition = {0, 700}; }, "none"},
        {"pivot moved", [](GameObject* top, GameObject*) { top->transform()->pivot = {1.5f, 0.5f}; }, "bottom"},
        {"deactivated", [](GameObject* top, GameObject*) { top->SetActive(false); }, "bottom"},
        {"graphic off", [](GameObject* top, GameObject*) { top->GetComponent<Image>()->SetEnabled(false); }, "bottom"},
        {"not a target", [](GameObject* top, GameObject*) { top->GetComponent<Image>()->raycastTarget = false; }, "bottom"},
        {"group lets hits through",
         [](GameObject* top, GameObject*) { top->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, "bottom"},
        {"sibling order", [](GameObject* top, GameObject*) { top->SetAsFirstSibling(); }, "bottom"},
        {"raised",
         [](GameObject*, GameObject* bottom) {
             auto* cv = bottom->AddComponent<Canvas>();
             cv->overrideSorting = true;
             cv->sortingOrder = 5;
         },
         "bottom"},
        {"destroyed", [](GameObject* top, GameObject*) { DestroyImmediate(top); }, "bottom"},
    };
    for (const Case& c : cases) {
        GameObject* holder = GameObject::Create("holder", canvas);
        GameObject* bottom = Box("bottom", holder, {0, 0}, {300, 300});
        GameObject* top = Box("top", holder, {0, 0}, {300, 300});
        // This frame produces the draw list that the hit test may reuse. The assertion after it
        // makes sure that top is hit before the change, so a "bottom" result can only come from
        // the change.
        runtime.Tick();
        ASSERT_EQ(runtime.Events().RaycastTop({540, 960}), top) << c.change;
        c.apply(top, bottom);
        // Asked without another tick: a frame in between would refresh the list and hide a missed
        // change.
        GameObject* hit = runtime.Events().RaycastTop({540, 960});
        EXPECT_EQ(hit ? hit->name : "none", c.hit) << c.change;
        // Takes the remaining boxes along, so the next case starts with an empty centre.
        DestroyImmediate(holder);
    }

    // A raised canvas's order changed on a canvas that was already raised.
    GameObject* low = Box("low", canvas, {0, 0}, {300, 300});
    GameObject* high = Box("high", canvas, {0, 0}, {300, 300});
    auto* lowCanvas = low->AddComponent<Canvas>();
    lowCanvas->overrideSorting = true;
    lowCanvas->sortingOrder = 1;
    runtime.Tick();
    ASSERT_EQ(runtime.Events().RaycastTop({540, 960}), low);
    // With order 1 the earlier sibling wins over high; at −1 it must drop beneath it, although no
    // canvas was added or removed.
    lowCanvas->sortingOrder = -1;
    EXPECT_EQ(runtime.Events().RaycastTop({540, 960}), high);
}

// Within one frame, an earlier event's handler moves what a later event hits.
TEST_F(EventSystemTest, LaterEventOfAFrameSeesWhatAnEarlierOneMoved) {
    int clicks = 0;
    Button* b = ButtonAt("b", canvas, {0, 0}, clicks);
    // The first click lifts the button by 500, so it now spans 450 to 550 above the centre. Of the
    // three taps queued for this frame, the second misses it and the third, at the new place,
    // hits.
    b->onClick.Subscribe([b] { b->transform()->anchoredPosition = {0, 500}; });
    backend.Pointer(InputEventType::PointerDown, 540, 960);
    backend.Pointer(InputEventType::PointerUp, 540, 960);
    backend.Pointer(InputEventType::PointerDown, 540, 960);
    backend.Pointer(InputEventType::PointerUp, 540, 960);
    backend.Pointer(InputEventType::PointerDown, 540, 960 + 500);
    backend.Pointer(InputEventType::PointerUp, 540, 960 + 500);
    runtime.Tick();
    EXPECT_EQ(clicks, 2);  // the second tap at the old place found nothing
}

TEST_F(EventSystemTest, BackKeyIsDownForOneFrame) {
    int events = 0;
    auto conn = Input::onBackPressed().Connect([&] { ++events; });
    struct Watch : Component {
        int seen = 0;
        // Adds 1 for a frame in which the key counts as down, so a key still down in the second
        // frame would make the total 2.
        void Update() override { seen += Input::GetKeyDown(KeyCode::Escape); }
    };
    auto* w = GameObject::Create("w")->AddComponent<Watch>();
    backend.Event(InputEventType::Back);
    runtime.Tick();
    runtime.Tick();
    EXPECT_EQ(w->seen, 1);
    EXPECT_EQ(events, 1);
}

}  // namespace
}  // namespace Brackle::Engine
