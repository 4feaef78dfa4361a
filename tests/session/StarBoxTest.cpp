// The star box through its components: a tap on a full box opens every box the stars pay for
// and credits the rolled reward once (with its arrival effect), the popup opens, shows the
// reward and claims it; the double claim adds it once more only for a watched video. A box
// that cannot open answers with the toast; a full box pumps instead of jumping.
#include "SessionSceneFixture.h"

#include "platform/engine/Animation.h"
#include "platform/engine/Button.h"
#include "platform/engine/CanvasGroup.h"
#include "session/ObjReward.h"
#include "ui/popups/StarBoxPU.h"
#include "ui/popups/NotiToast.h"

namespace SessionTests {
namespace {

using StarBox = SessionScene;

TEST_F(StarBox, ThirtyFiveStarsOpenBothBoxesAndTheRewardIsCreditedOnce) {
    Build();
    starBox->starBoxStarsNeed = {10, 20};
    starBox->SetCurStarBox(0);
    profile->DataModel().rotateItem = 0;
    starBox->AddStar(35);
    ASSERT_TRUE(starBox->CanOpenBox());

    Click(starBox->btnBox->gameObject());
    ASSERT_TRUE(IsOpen(PUType::STAR_BOX));
    EXPECT_EQ(starBox->StarCount(), 5) << "10 and 20 paid, 5 left on the repeating last box";
    EXPECT_EQ(starBox->CurStarBox(), 1);
    EXPECT_EQ(profile->DataModel().starCount, 5);
    EXPECT_EQ(profile->DataModel().curStarBox, 1);
    EXPECT_EQ(starBox->txtProgress->text, "5/20");

    auto* popup = dynamic_cast<StarBoxPU*>(popups->GetCreated(PUType::STAR_BOX));
    ASSERT_NE(popup, nullptr);
    const int r = popup->rotate;
    EXPECT_GE(r, 6) << "two rolls of 3..7";
    EXPECT_LE(r, 14);
    EXPECT_EQ(popup->coin, 0);
    EXPECT_EQ(profile->DataModel().rotateItem, r) << "credited once, by the popup";
    EXPECT_EQ(profile->tempRotateClaimed, r) << "shown arriving when the popups close";

    Seconds(0.5f);
    Click(popup->objTapToContinue.Get());
    EXPECT_FALSE(popup->objTapToContinue->activeSelf());
    Seconds(3);
    ASSERT_EQ(popup->objRewards.size(), 1u) << "rotations only, no coins";
    EXPECT_EQ(popup->objRewards[0]->txtAmount->text, std::string("x").append(std::to_string(r)));
    EXPECT_FLOAT_EQ(popup->imgBtnDouble->alpha, 1.0f);
    EXPECT_TRUE(popup->imgBtnVideo->interactable);

    Click(popup->btnClaimDouble->gameObject());
    EXPECT_TRUE(IsOpen(PUType::STAR_BOX)) << "no video was watched: the popup stays";
    EXPECT_EQ(profile->DataModel().rotateItem, r);

    popup->ClaimDoubleReward({});  // as a watched video reports it
    EXPECT_EQ(profile->DataModel().rotateItem, 2 * r);
    Seconds(1.5f);
    EXPECT_FALSE(IsOpen(PUType::STAR_BOX));
    EXPECT_TRUE(popup->objRewards.empty());
    EXPECT_EQ(profile->tempRotateClaimed, 0) << "the arrival effect took both credits";
}

TEST_F(StarBox, ABoxThatCannotOpenNamesTheStarsItNeeds) {
    Build();
    starBox->starBoxStarsNeed = {10, 20};
    starBox->SetCurStarBox(0);
    starBox->SetStarCount(0);
    starBox->AddStar(4);
    Click(starBox->btnBox->gameObject());
    EXPECT_FALSE(IsOpen(PUType::STAR_BOX));
    ASSERT_TRUE(IsOpen(PUType::NOTI_TOAST));
    auto* toast = dynamic_cast<NotiToast*>(popups->GetCreated(PUType::NOTI_TOAST));
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->txtNotiInfo->text, "Collect 10 stars to open box");
    EXPECT_EQ(starBox->StarCount(), 4);
}

TEST_F(StarBox, AStarJumpsTheBoxUntilItIsFullThenItPumps) {
    Build();
    starBox->starBoxStarsNeed = {10, 20};
    starBox->SetCurStarBox(0);
    starBox->SetStarCount(0);
    E::Animation& anim = *starBox->boxAnim;
    struct Step {
        int add;
        const char* clip;
    };
    const Step steps[] = {{4, starBox->animClipJumpBox.c_str()},
                          {6, starBox->animClipPumpBox.c_str()},
                          {1, starBox->animClipPumpBox.c_str()}};
    for (const Step& s : steps) {
        starBox->AddStar(s.add);
        Frames(1);
        EXPECT_TRUE(anim.IsPlaying(s.clip)) << starBox->StarCount() << " stars";
    }
    EXPECT_EQ(profile->DataModel().starCount, 11);
}

}  // namespace
}  // namespace SessionTests
