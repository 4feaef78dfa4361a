// The lesson that waits for the first new best, on a profile that has no best yet: the popup
// waits for a score above 0, and the first piece put down is one.
#include "session/SessionSceneFixture.h"

namespace SessionTests {
namespace {

class FirstBest : public SessionScene {
protected:
    FirstBest() {
        tutorialStep = 14;
        Build();
    }
};

TEST_F(FirstBest, AProfileWithoutABestGetsThePopupOnlyAfterAMove) {
    ASSERT_EQ(tutorial->CurStep(), 15);
    Seconds(2);
    EXPECT_FALSE(IsOpen(PUType::NEW_BEST)) << "a score of 0 is no new best";
    EXPECT_EQ(tutorial->CurPassCondition(), NextStepCondition::OPEN_NEWBEST);
    DragTo(Slot(0), 0, 0);
    Seconds(1);
    EXPECT_TRUE(IsOpen(PUType::NEW_BEST));
    EXPECT_EQ(tutorial->CurStep(), 16);
}

}  // namespace
}  // namespace SessionTests
