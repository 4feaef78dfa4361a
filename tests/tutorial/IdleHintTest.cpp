// Phase 10's idle hint on the game screen as the game builds it: lifting a piece hides the hand
// at once, the hint comes back 5 s after the drag ended, and a newly scheduled hint replaces the
// pending one.
#include "session/SessionSceneFixture.h"
#include "tutorial/TutorialOverlay.h"

namespace SessionTests {
namespace {

class IdleHint : public SessionScene {
protected:
    IdleHint() {
        tutorialStep = 10;
        Build();
    }
    bool HandShown() const { return tutorial->Overlay()->IsHandShown(); }
};

TEST_F(IdleHint, OneHintIsPendingAndALiftedPieceHidesIt) {
    ASSERT_EQ(tutorial->CurStep(), 11);
    // A drag while the board is being laid (nothing but the panel stops it) schedules a hint;
    // the step's own, once the board is laid, replaces it.
    DragTo(Slot(1), 0, 0);
    EXPECT_EQ(tutorial->CurStep(), 11) << "off the piece's anchors";
    Seconds(6);
    EXPECT_FALSE(HandShown()) << "the drag's hint was replaced by the step's";
    Seconds(3.5f);
    ASSERT_TRUE(HandShown());

    const E::Vector2 finger = PressAndAim(Slot(1), 0, 0);
    EXPECT_FALSE(HandShown()) << "a lifted piece hides the hint";
    backend->InjectPointerUp(finger.x, finger.y);
    Frames(2);
    Seconds(4.5f);
    EXPECT_FALSE(HandShown());
    Seconds(1);
    EXPECT_TRUE(HandShown()) << "5 s after the drag ended";
}

}  // namespace
}  // namespace SessionTests
