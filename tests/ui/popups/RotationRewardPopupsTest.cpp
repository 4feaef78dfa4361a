// The out-of-rotations bubble, its rewarded-video button and the claim card.
#include "ui/popups/OutOfRotatePU.h"
#include "ui/popups/PClaimRotate.h"
#include "ui/popups/PopupSceneFixture.h"
#include "ui/popups/RotatedRewardVideo.h"

namespace PopupTests {
namespace {

using P = PUType;

class RotationRewardTest : public PopupScene {
protected:
    // Show creates the popup and Setup then anchors it, so each bubble here has been given its
    // position and side before a test looks at it.
    OutOfRotatePU* OpenBubble(E::Vector3 at = {900, 300, 0}, Side side = Side::Right) {
        auto* bubble = Show<OutOfRotatePU>(P::OUT_OF_ROTATE);
        bubble->Setup(at, side);
        return bubble;
    }
};

TEST_F(RotationRewardTest, BubbleIsPivotedTowardsTheMiddleAndPlacedAtTheButton) {
    struct Case {
        Side side;
        float pivotX;
    } cases[] = {{Side::Left, 0.3f}, {Side::Right, 0.8f}, {Side::Middle, 0.5f}};
    // Each pass opens a fresh bubble and closes it again, so the log count of 3 after the loop
    // means one entry per opening.
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.side));
        auto* bubble = OpenBubble({700, 420, 0}, c.side);
        const auto& panel = *bubble->contentParent->transform();
        EXPECT_FLOAT_EQ(panel.pivot.x, c.pivotX);
        // The position must equal the one given to Setup whichever pivot was chosen: with pivot
        // 0.3 or 0.8 the pivot point itself lands on x = 700, and the panel extends unevenly
        // around it.
        EXPECT_NEAR(panel.Position().x, 700, 0.01);
        EXPECT_NEAR(panel.Position().y, 420, 0.01);
        EXPECT_EQ(bubble->imgArrow->transform()->LocalPosition().x, 0.0f);
        CloseAll();
    }
    EXPECT_EQ(game.outOfRotateLogged, 3);
}

TEST_F(RotationRewardTest, NoAdGrantsNothingAndKeepsTheBubble) {
    auto* bubble = OpenBubble();
    Seconds(0.4f);
    Click(bubble, "Content/BtnWatchAd");
    // The request is recorded even though no ad is available, since rewardedAvailable is not
    // switched on in this test. The failure shows up only as the error popup stacked on the
    // bubble.
    EXPECT_EQ(game.rewardedRequests, std::vector<Brackle::Ads::AdSourceCalled>{Brackle::Ads::AdSourceCalled::OutOfRotate});
    EXPECT_TRUE(game.rotationsGranted.empty());
    EXPECT_EQ(Open(), (std::vector<P>{P::OUT_OF_ROTATE, P::AD_ERROR}));
}

TEST_F(RotationRewardTest, WatchedAdGrantsAtOnceAndTheCardWaitsForATap) {
    game.rewardedAvailable = true;
    auto* bubble = OpenBubble();
    Seconds(0.4f);
    Click(bubble, "Content/BtnWatchAd");
    // Checked straight after the click with no frame in between, so the grant does not depend on
    // the card's animation or on how the card is closed.
    EXPECT_EQ(game.rotationsGranted, std::vector<int>{1});
    // The bubble stays open beneath the claim card.
    ASSERT_EQ(Open(), (std::vector<P>{P::OUT_OF_ROTATE, P::CLAIM_ROTATE}));
    auto* claim = static_cast<PClaimRotate*>(popups->GetCreated(P::CLAIM_ROTATE));
    EXPECT_EQ(claim->txtQuantity->text, "x 1");
    EXPECT_FALSE(claim->goTapToContinue->activeSelf());
    EXPECT_TRUE(claim->goFxBuyRotate->activeSelf());

    Seconds(0.4f);
    EXPECT_GT(claim->transformImgUI->transform()->localScale.x, 1.3f);  // growing past full size
    Click(claim, "BtnTapToContinue");  // still animating: ignored
    EXPECT_TRUE(IsOpen(P::CLAIM_ROTATE));
    // Together with the 0.4 s above this makes 0.95 s, by which time the image has shrunk back
    // from over 1.3 to 1 and the card accepts a tap.
    Seconds(0.55f);
    EXPECT_TRUE(claim->canSkip);
    EXPECT_NEAR(claim->transformImgUI->transform()->localScale.x, 1.0f, 0.01);
    EXPECT_EQ(claim->txtQuantity->color.a, 1.0f);
    EXPECT_TRUE(claim->goTapToContinue->activeSelf());
    EXPECT_FALSE(claim->goFxBuyRotate->activeSelf());
    Seconds(1.5f);  // the hint pulses meanwhile

    Click(claim, "BtnTapToContinue");
    EXPECT_EQ(Open(), std::vector<P>{P::OUT_OF_ROTATE});
    EXPECT_EQ(claim->parentCanvasGroup->alpha, 0.0f);  // hidden at once
    // Still a single entry: the tap only closes the card and grants nothing more.
    EXPECT_EQ(game.rotationsGranted, std::vector<int>{1});
}

TEST_F(RotationRewardTest, BackKeyDuringTheCardAnimationHidesItAndKeepsTheReward) {
    game.rewardedAvailable = true;
    auto* bubble = OpenBubble();
    auto* video = Find(bubble, "Content/BtnWatchAd")->GetComponent<RotatedRewardVideo>();
    // Changed before the handler runs, because both the card's text and the granted amount are
    // taken from this field.
    video->rotateRewarded = 3;
    Seconds(0.4f);
    video->OnClickBuy();
    auto* claim = static_cast<PClaimRotate*>(popups->GetCreated(P::CLAIM_ROTATE));
    EXPECT_EQ(claim->txtQuantity->text, "x 3");
    // At 0.2 s a tap would still be ignored, as the previous test shows for 0.4 s, but the back
    // key closes the card regardless.
    Seconds(0.2f);
    Back();
    EXPECT_EQ(Open(), std::vector<P>{P::OUT_OF_ROTATE});
    EXPECT_EQ(claim->parentCanvasGroup->alpha, 0.0f);
    EXPECT_EQ(game.rotationsGranted, std::vector<int>{3});
    // Nothing of the card goes on behind the scenes.
    Seconds(1.5f);
    // 1.7 s after the card appeared is well past the 0.95 s at which an open card shows its hint,
    // so a still running animation would be caught here.
    EXPECT_FALSE(claim->goTapToContinue->activeSelf());
}

}  // namespace
}  // namespace PopupTests
