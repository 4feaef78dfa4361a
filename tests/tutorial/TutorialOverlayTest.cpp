/*
 * Drives the tutorial layer through real frames and injected pointer events, then reads its effect
 * from the layer's views, click counters and the tween manager. A test calls BuildOverlay after
 * SetUp has made the canvas, and creates the game buttons it needs before that call, so the layer
 * goes on top of them. Two coordinate systems meet here: world points start at the canvas corner,
 * so its centre is (540, 960), while Tap and GameButton count from that centre. Much of the
 * checking depends on time, so the waits are chosen to fall just before or just after a fade, a
 * shrink or a delay ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/AssetRoot.h"
#include "common/EngineFixture.h"
#include "platform/engine/Button.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Image.h"
#include "platform/engine/Time.h"
#include "platform/engine/tween/TweenManager.h"
#include "tutorial/TutorialOverlay.h"

namespace Brackle::Quillory::Main {
namespace {

namespace E = Brackle::Engine;

// The layer over a 1080 x 1920 screen, one reference unit per pixel, started (bounds computed).
class TutorialOverlayTest : public CommonTests::EngineFixture {
protected:
    static constexpr float SCREEN_H = 1920;
    E::GameObject* canvas = nullptr;
    // Null until BuildOverlay runs; the helpers Box, TextAlpha and Hand dereference it without a
    // check, so call them after that.
    TutorialOverlay* overlay = nullptr;

    void SetUp() override {
        SetAssetRoot(QUILLORY_ASSET_DIR);
        canvas = E::GameObject::Create("Canvas");
        canvas->AddComponent<E::Canvas>();
        Frames(1);
    }
    // The time scale is a static that outlives the fixture, and the pause test sets it to 0.
    // Without this reset a later test in the same process would start with the game paused.
    void TearDown() override { E::Time::timeScale = 1; }
    // Kept out of SetUp so that a test can add game buttons to the canvas first. The extra frame
    // lets the new layer start before anything is asked of it.
    void BuildOverlay() {
        overlay = BuildTutorialOverlay(canvas);
        Frames(1);
    }
    // Rounds up, so a fraction of a frame counts as a whole one: 0.35 s is 21 frames and 0.05 s is
    // 3.
    void Seconds(float s) { Frames(static_cast<int>(std::ceil(s * 60.0f))); }
    // A game button at a centre-relative position, built under the overlay's layer.
    E::Button* GameButton(const std::string& name, E::Vector2 pos, int& clicks) {
        E::GameObject* g = E::GameObject::Create(name, canvas);
        g->transform()->sizeDelta = {200, 100};
        g->transform()->anchoredPosition = pos;
        g->AddComponent<E::Image>();
        auto* b = g->AddComponent<E::Button>();
        // The counter is captured by reference, so the caller's int has to stay alive for as long
        // as the button can be tapped.
        b->onClick.Subscribe([&clicks] { ++clicks; });
        return b;
    }
    void Tap(E::Vector2 centreRelative) {
        // Pointer positions count y downwards from the top, canvas positions upwards, hence the
        // flip: Tap({0, 300}) lands at x 540, y 1920 - 1260 = 660. Press and release each get a
        // frame of their own, so both are processed.
        const float x = 540 + centreRelative.x, y = SCREEN_H - (960 + centreRelative.y);
        backend.InjectPointerDown(x, y);
        Frames(1);
        backend.InjectPointerUp(x, y);
        Frames(1);
    }
    E::RectTransform& Box() { return *overlay->views.rectContext; }
    float TextAlpha() { return overlay->views.contextCanvasGroup->alpha; }
    E::RectTransform& Hand() { return *overlay->views.handObject->transform(); }
};

TEST_F(TutorialOverlayTest, TextBoxKeepsInsideTheCanvasOnEachAxisAlone) {
    BuildOverlay();
    // ((1080, 1920) - (100, 100) - (700, 240)) / 2
    ASSERT_EQ(overlay->BorderPosContext(), (E::Vector2{140, 790}));
    struct Case {
        E::Vector3 world;
        E::Vector2 offset;
        TutorialPointer pointer;
        E::Vector3 local;
        bool top, bot;
    };
    // The offset is added before the limit is applied, and the last clamped row depends on that
    // order: 1000 - 540 = 460, less 300 is 160, held at 140. Limiting first would give 140 - 300 =
    // -160, held at -140. In the row with offset {-30, 2000} y is held at 790 while x keeps its
    // -30, so one axis does not disturb the other.
    const Case cases[] = {
        {{540, 960, 0}, {0, 0}, TutorialPointer::TOP, {0, 0, 0}, true, false},
        {{540, 960, 0}, {100, -300}, TutorialPointer::BOT, {100, -300, 0}, false, true},
        {{540, 960, 0}, {500, 0}, TutorialPointer::NONE, {140, 0, 0}, false, false},
        {{540, 960, 0}, {-30, 2000}, TutorialPointer::TOP, {-30, 790, 0}, true, false},
        {{0, 1900, 0}, {0, 0}, TutorialPointer::BOT, {-140, 790, 0}, false, true},
        {{1000, 100, 0}, {-300, 0}, TutorialPointer::TOP, {140, -790, 0}, true, false},
        // Depth is never limited.
        {{540, 960, 5000}, {0, 0}, TutorialPointer::NONE, {0, 0, 5000}, false, false},
    };
    // The rows share one overlay and the text is not hidden between them, so each call also has to
    // undo the pointer and position left by the row before.
    for (const Case& c : cases) {
        overlay->SetupContent(true, c.world, c.offset, false, "Put the group here", c.pointer);
        const E::Vector3 got = Box().LocalPosition();
        EXPECT_NEAR(got.x, c.local.x, 0.01f) << c.world.x << "," << c.world.y << " + " << c.offset.x;
        EXPECT_NEAR(got.y, c.local.y, 0.01f) << c.world.x << "," << c.world.y << " + " << c.offset.y;
        EXPECT_NEAR(got.z, c.local.z, 0.01f);
        EXPECT_EQ(overlay->views.imgTopContext->activeSelf(), c.top);
        EXPECT_EQ(overlay->views.imgBotContext->activeSelf(), c.bot);
    }
    EXPECT_EQ(overlay->Text(), "Put the group here");
    EXPECT_TRUE(overlay->IsTextShowing());
}

// A box held inside the canvas still points at its target: the pointer slides along its edge.
TEST_F(TutorialOverlayTest, TheClampedBoxsPointerStaysOverItsTarget) {
    BuildOverlay();
    struct Case {
        float targetX;
        float pointerWorldX;  // where the pointer stands
    };
    // The box reaches 540 +- 140 +- 350; the pointer keeps 30 from its ends.
    for (const Case c : {Case{540, 540}, Case{150, 150}, Case{20, 120}, Case{930, 930}, Case{1075, 960}}) {
        for (const TutorialPointer p : {TutorialPointer::TOP, TutorialPointer::BOT}) {
            overlay->SetupContent(true, {c.targetX, 1500, 0}, {0, -260}, false, "Put the group here", p);
            E::GameObject* pointer = p == TutorialPointer::TOP ? overlay->views.imgTopContext : overlay->views.imgBotContext;
            EXPECT_NEAR(pointer->transform()->Position().x, c.pointerWorldX, 0.5f) << c.targetX;
        }
    }
}

TEST_F(TutorialOverlayTest, TextBoxHidesAtOnceOrShrinksThenDisappears) {
    BuildOverlay();
    const E::Vector3 centre{540, 960, 0};
    overlay->SetupContent(true, centre, {}, false, "Rotate again", TutorialPointer::BOT);
    EXPECT_EQ(TextAlpha(), 1);
    EXPECT_EQ(Box().localScale.x, 1);

    // With the animation flag off, the text is gone within the call itself; no frame runs before
    // the checks.
    overlay->SetupContent(false, centre, {}, false, "", TutorialPointer::NONE);
    EXPECT_EQ(TextAlpha(), 0);
    EXPECT_FALSE(overlay->IsTextShowing());

    overlay->SetupContent(true, centre, {}, true, "Perfect!", TutorialPointer::BOT);
    EXPECT_EQ(Box().localScale.x, 0);
    Seconds(0.35f);
    EXPECT_FLOAT_EQ(Box().localScale.x, 1);
    overlay->SetupContent(false, centre, {}, true, "", TutorialPointer::NONE);
    // The two waits bracket the end of the shrink: after 0.25 s the box is smaller but still
    // opaque, after 0.35 s its alpha is 0. Alpha drops at the end and does not fade along with the
    // scale.
    Seconds(0.25f);
    EXPECT_EQ(TextAlpha(), 1);
    EXPECT_LT(Box().localScale.x, 1);
    Seconds(0.1f);
    EXPECT_EQ(TextAlpha(), 0);
    EXPECT_FALSE(overlay->IsTextShowing());

    // A new text shown while the old one still shrinks stays on screen.
    overlay->SetupContent(true, centre, {}, true, "Put the group here", TutorialPointer::TOP);
    Seconds(0.35f);
    overlay->SetupContent(false, centre, {}, true, "", TutorialPointer::NONE);
    Seconds(0.2f);
    overlay->SetupContent(true, centre, {}, true, "Match to destroy the obstacle", TutorialPointer::TOP);
    // The earlier hide was 0.2 s old when the new text came, so its end would fall well inside
    // this half second. If its completion were still pending, it would set alpha to 0 under the
    // new text.
    Seconds(0.5f);
    EXPECT_EQ(TextAlpha(), 1);
    EXPECT_FLOAT_EQ(Box().localScale.x, 1);
    EXPECT_EQ(overlay->Text(), "Match to destroy the obstacle");
}

TEST_F(TutorialOverlayTest, ButtonTakesTapsOnlyAfterTwoSeconds) {
    BuildOverlay();
    int clicks = 0;
    overlay->onClickBtn = [&clicks] { ++clicks; };
    overlay->SetupCanvas(true, false);
    overlay->SetupBtn(true);
    EXPECT_TRUE(overlay->views.btnTutorial->gameObject()->activeInHierarchy());
    // 1.8 s is 108 frames and the tap adds 2, so the button is tried at frame 110 of the 120 that
    // make up its delay. The 12 frames waited further down bring it to 122, just past the limit.
    Seconds(1.8f);
    Tap({0, 0});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(overlay->views.objTapToContinue->activeInHierarchy());

    Seconds(0.2f);
    EXPECT_TRUE(overlay->IsButtonClickable());
    EXPECT_TRUE(overlay->views.objTapToContinue->activeInHierarchy());
    Tap({0, 0});
    // A tap far from the centre counts as well, so the button is not confined to the middle of the
    // screen.
    Tap({300, -500});
    EXPECT_EQ(clicks, 2);

    overlay->SetupBtn(false);
    EXPECT_FALSE(overlay->views.btnTutorial->gameObject()->activeInHierarchy());
    EXPECT_FALSE(overlay->views.objTapToContinue->activeInHierarchy());
    // Shown again, it waits its two seconds again.
    overlay->SetupBtn(true);
    Seconds(1.0f);
    // One second after being shown again, the button must still refuse. The clickable state
    // reached the first time may not survive SetupBtn(false).
    Tap({0, 0});
    EXPECT_EQ(clicks, 2);
}

TEST_F(TutorialOverlayTest, RaisedObjectsAloneTakeTapsThroughThePanel) {
    int boardClicks = 0, otherClicks = 0;
    E::Button* board = GameButton("Board", {0, 300}, boardClicks);
    E::Button* other = GameButton("Other", {0, -300}, otherClicks);
    BuildOverlay();
    overlay->SetupCanvas(true, false);
    // Gives the panel time to come up; from then on it swallows taps meant for the buttons below
    // it.
    Seconds(0.4f);
    Tap({0, 300});
    Tap({0, -300});
    EXPECT_EQ(boardClicks + otherClicks, 0);

    overlay->SetParentForComponent(true, board->gameObject(), 2);
    overlay->SetParentForComponent(true, board->gameObject(), 3);  // replaces the first
    Frames(1);
    // Raising works through a Canvas put on the object itself. One Canvas with order 3 shows that
    // the second call left no leftover of the first, which would otherwise survive the lowering.
    const auto layers = board->gameObject()->GetComponents<E::Canvas>();
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_EQ(layers[0]->sortingOrder, 3);
    // Lowering what was never raised changes nothing.
    overlay->SetParentForComponent(false, other->gameObject(), 0);
    Frames(1);
    EXPECT_TRUE(overlay->IsRaised(board->gameObject()));
    EXPECT_FALSE(overlay->IsRaised(other->gameObject()));
    EXPECT_TRUE(other->gameObject()->GetComponents<E::Canvas>().empty());
    Tap({0, 300});
    Tap({0, -300});
    EXPECT_EQ(boardClicks, 1);
    EXPECT_EQ(otherClicks, 0);

    // The hidden text box and hand lie over the raised object and let the tap through.
    overlay->SetupContent(true, {540, 1260, 0}, {}, false, "Put the group here", TutorialPointer::TOP);
    overlay->SetupContent(false, {}, {}, false, "", TutorialPointer::NONE);
    // World y 1260 is 960 + 300, the centre of the board button, so the box and the hand are
    // placed exactly where the next tap lands.
    overlay->SetHandStart({540, 1260, 0});
    overlay->PlayHandAnim(HandBehavior::Click);
    overlay->StopHandAnim();
    Tap({0, 300});
    EXPECT_EQ(boardClicks, 2);

    // The blocker stops raised objects too.
    overlay->SetBlocker(true);
    Tap({0, 300});
    EXPECT_EQ(boardClicks, 2);
    overlay->SetBlocker(false);

    overlay->SetParentForComponent(false, board->gameObject(), 0);
    Frames(1);
    // Once its Canvas is gone, the button is back beneath the panel, and the same tap that counted
    // before is swallowed again.
    EXPECT_TRUE(board->gameObject()->GetComponents<E::Canvas>().empty());
    Tap({0, 300});
    EXPECT_EQ(boardClicks, 2);

    // Off in its ending form, the panel lets everything through.
    overlay->SetupCanvas(false, true);
    // The second argument makes the difference: after SetupCanvas(false, false) the panel fades
    // but goes on catching touches, as the pause test checks at its end.
    Seconds(0.7f);
    Tap({0, -300});
    EXPECT_EQ(otherClicks, 1);
}

TEST_F(TutorialOverlayTest, SecondDragRestartsTheOneHandTravel) {
    BuildOverlay();
    const E::Vector3 start{200, 400, 0}, end{800, 1400, 0};
    overlay->SetHandStart(start);
    overlay->SetHandEnd(end);
    const float duration = overlay->DurationHandDrag();
    // A trip longer than 0.5 s keeps the 0.05 s added near the end of the test below a tenth of
    // the way, so the hand can still be close to its start.
    ASSERT_GT(duration, 0.5f);
    auto& tweens = E::TweenManager::Shared();

    overlay->PlayHandAnim(HandBehavior::Drag);
    EXPECT_TRUE(overlay->IsHandShown());
    // Counted with one drag running. An equal count after the second PlayHandAnim shows that the
    // old travel was stopped and not left running beside the new one.
    const std::size_t running = tweens.ActiveCount();
    Seconds(duration * 0.5f);
    const E::Vector3 halfway = Hand().Position();
    EXPECT_GT(E::Vector3::Distance(halfway, start), 10.0f);

    Seconds(duration * 0.3f);
    overlay->PlayHandAnim(HandBehavior::Drag);
    EXPECT_EQ(Hand().Position(), start);
    EXPECT_EQ(tweens.ActiveCount(), running);
    // The restart came at 0.8 of the first trip. Half a duration later the hand must be back at
    // the halfway point measured earlier, which a resumed trip would have long passed.
    Seconds(duration * 0.5f);
    EXPECT_LT(E::Vector3::Distance(Hand().Position(), halfway), 0.5f);

    // At the end it jumps back to the start and goes again.
    Seconds(duration * 0.5f + 0.05f);
    EXPECT_LT(E::Vector3::Distance(Hand().Position(), start), 10.0f);

    overlay->PlayHandAnim(HandBehavior::Click);
    Seconds(duration);
    // Switching to Click has to end the drag too: a whole trip's time later the hand has not left
    // the start.
    EXPECT_EQ(Hand().Position(), start);
    overlay->StopHandAnim();
    EXPECT_FALSE(overlay->views.handObject->activeSelf());
}

TEST_F(TutorialOverlayTest, EverythingRunsOnRealTimeWhileTheGameIsPaused) {
    BuildOverlay();
    int clicks = 0;
    overlay->onClickBtn = [&clicks] { ++clicks; };
    E::Time::timeScale = 0;
    overlay->SetupCanvas(true, false);
    overlay->SetupContent(true, {540, 960, 0}, {}, true, "Tap here to rotate the block", TutorialPointer::BOT);
    overlay->SetupBtn(true);
    overlay->SetHandStart({200, 400, 0});
    overlay->SetHandEnd({800, 1400, 0});
    overlay->PlayHandAnim(HandBehavior::Drag);
    Seconds(0.35f);
    EXPECT_EQ(overlay->views.canvasGroup->alpha, 1);
    EXPECT_EQ(overlay->views.panelTutorial->color, overlay->settings.activeColor);
    EXPECT_FLOAT_EQ(Box().localScale.x, 1);
    Seconds(0.5f);
    EXPECT_GT(Hand().Position().y, 500.0f);
    // Together with the waits above this makes 0.35 + 0.5 + 1.2 = 2.05 s, just past the button's
    // two seconds, although the scaled clock has stood still throughout.
    Seconds(1.2f);
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);

    overlay->SetupCanvas(false, false);
    // The layer fades out in two stages, first the group's alpha and then the panel's colour, so
    // at this point one is 0 while the other has not got there yet.
    Seconds(0.35f);
    EXPECT_EQ(overlay->views.canvasGroup->alpha, 0);
    EXPECT_GT(overlay->views.panelTutorial->color.a, 0.0f);  // the panel's colour waits
    Seconds(0.35f);
    EXPECT_EQ(overlay->views.panelTutorial->color.a, 0.0f);
    EXPECT_TRUE(overlay->IsPanelCatchingTouch());
}

}  // namespace
}  // namespace Brackle::Quillory::Main
