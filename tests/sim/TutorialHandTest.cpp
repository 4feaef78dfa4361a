// The tutorial's hand played literally: every guided placement is done by a finger that presses
// where the hand starts and lets go where the hand ends, never by aiming at the anchor. A piece
// rides above the finger, so a hand that ends on the target cell drops it too high.
#include <fstream>

#include "TutorialPlayer.h"

namespace SimTests {
namespace {

// Waits for the hand to show a drag, then follows it once; true when the step moved on.
void FollowTheHand(TutorialRun& run, int step) {
    json hand = nullptr;
    for (double t = 0; t < 12 && (hand.is_null() || hand.at("gesture") != "drag"); t += 0.1) {
        run.Advance(0.1);
        hand = run.Tut().at("hand");
    }
    ASSERT_FALSE(hand.is_null()) << "step " << step << " shows no drag";
    ASSERT_EQ(hand.at("gesture"), "drag") << step;
    ASSERT_EQ(run.Step(), step);
    run.sim->Ok({{"cmd", "drag"}, {"from", hand.at("from")}, {"to", hand.at("to")}});
    EXPECT_GT(run.Step(), step) << "the drag the hand shows in step " << step << " was refused";
}

TEST(SimTutorialHand, EveryGuidedPlacementLandsWhereTheHandLetsGo) {
    {
        // Phase 0 and the phase-10 hints of a new player.
        TutorialRun run(ScratchDir("_new"));
        run.sim->Ok({{"cmd", "until"}, {"popup", "GUIDE_MENU"}, {"timeout", 5}});
        run.Advance(1);
        run.ClickToClose("GUIDE_MENU", "GuidePopup/BtnClose");
        for (int step : {2, 4, 6, 8}) {
            run.WaitStep(step);
            FollowTheHand(run, step);
        }
        run.WaitStep(10);
        run.sim->Ok({{"cmd", "until"}, {"popup", "TUTORIAL_COMPLETE"}, {"timeout", 5}});
        run.Advance(1.5);
        run.ClickToClose("TUTORIAL_COMPLETE", "TutorialCompletePopup/BtnContinue");
        for (int step : {11, 12, 13}) {
            run.WaitStep(step);
            FollowTheHand(run, step);
        }
        EXPECT_EQ(run.Step(), 15);
    }
    {
        // The rotation lesson's placement, after its three turns.
        TutorialRun run(ScratchDir("_rotate"), 17);
        run.Advance(5);
        for (int turn = 0; turn < 3; ++turn) run.sim->Ok({{"cmd", "rotate"}, {"slot", 1}});
        run.WaitStep(22, 2);
        FollowTheHand(run, 22);
    }
    {
        // The obstacle lesson's two placements.
        const auto started = RunIntoTheObstacleLesson(ScratchDir("_obstacle"));
        TutorialRun& run = *started;
        ASSERT_EQ(run.Step(), 27);
        run.Advance(2.3);
        run.TapTutorialButton();
        FollowTheHand(run, 28);
        run.WaitStep(29, 2);
        FollowTheHand(run, 29);
        EXPECT_EQ(run.Step(), 30);
    }
}

}  // namespace
}  // namespace SimTests
