// The toast queue, the guide's reveal, the tutorial-complete popup, the rating prompt, the
// new-version and ad-unavailable notices.
#include "ui/popups/AdErrorPopup.h"
#include "ui/popups/GuidePopup.h"
#include "ui/popups/NewVersionPU.h"
#include "ui/popups/NotiToast.h"
#include "ui/popups/PopupSceneFixture.h"
#include "ui/popups/RatingPopup.h"
#include "ui/popups/TutorialPopup.h"

namespace PopupTests {
namespace {

using P = PUType;

// Notices are opened directly or through the toast helper, and their texts, icons, alpha and open
// state are compared at chosen times. Nothing animates between two waits, so the waits in a test
// add up to a timeline, and several checks sit right beside the moment a reveal, clip or toast
// ends. Two tests also close a popup halfway and open it again, to show that a half-played
// animation leaves nothing behind. Store links, ratings and review results are read from the
// application's recorded links and the game stub.
class NoticeTest : public PopupScene {
protected:
    // The cast is unchecked and relies on NOTI_TOAST being created as a NotiToast. The test calls
    // this only after a first ShowNotiToast.
    NotiToast* Toast() { return static_cast<NotiToast*>(popups->GetCreated(P::NOTI_TOAST)); }
    std::string OnScreen() { return Toast()->txtNotiInfo->text; }
};

TEST_F(NoticeTest, ToastsPlayInTurnAndDropDuplicates) {
    ShowNotiToast("one");
    ShowNotiToast("two");
    ShowNotiToast("one");  // on screen: dropped
    ShowNotiToast("three");
    ShowNotiToast("two");  // queued: dropped
    // The message on screen stays at the front of the list while it plays, so one list is enough
    // to catch both kinds of duplicate: five calls leave three entries.
    EXPECT_EQ(Toast()->listNoti, (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_FALSE(Toast()->parentCanvasGroup->blocksRaycasts);  // taps reach the game

    const char* expected[] = {"one", "two", "three"};
    for (const char* text : expected) {
        SCOPED_TRACE(text);
        // A pass lasts 0.1 + 1.85 + 0.05 = 2.0 s, the time of one message, so the next pass begins
        // with the next message.
        Seconds(0.1f);
        EXPECT_EQ(OnScreen(), text);
        EXPECT_TRUE(IsOpen(P::NOTI_TOAST));
        Seconds(1.85f);  // still this message at 1.95 s
        EXPECT_EQ(OnScreen(), text);
        // Almost faded out at 1.95 s, yet the text must not change before the message's time is
        // up.
        EXPECT_LT(Toast()->txtNotiInfo->color.a, 0.2f);
        Seconds(0.05f);
    }
    Seconds(0.1f);
    EXPECT_FALSE(IsOpen(P::NOTI_TOAST));
    EXPECT_FALSE(Toast()->isPlayingAnim);

    // After the toast has closed the same message shows again, from the start of its rise.
    ShowNotiToast("one");
    EXPECT_TRUE(IsOpen(P::NOTI_TOAST));
    EXPECT_EQ(OnScreen(), "one");
    // The last message ended raised and faded, so position and alpha both have to be put back
    // before the text is shown again.
    EXPECT_FLOAT_EQ(Toast()->txtNotiInfo->transform()->LocalPosition().y, Toast()->yStartPos);
    EXPECT_EQ(Toast()->txtNotiInfo->color.a, Toast()->startingColor.a);
}

TEST_F(NoticeTest, GuideRevealsEachEntryAndBecomesInteractableLast) {
    auto* guide = Show<GuidePopup>(P::GUIDE_MENU);
    // Asserted because the checks below index entry 3, and the 3.25 s reveal time depends on there
    // being four entries.
    ASSERT_EQ(guide->tilesObjs.size(), 4u);  // the authored guide
    // Entry g shows the current theme's picture of tile value g + 1.
    for (std::size_t g = 0; g < guide->listGroups.size(); ++g)
        for (const auto& tile : guide->listGroups[g].tiles) EXPECT_EQ(tile->imgIcon->sprite, "icon" + std::to_string(g));
    EXPECT_EQ(guide->tilesObjs[0]->alpha, 0.0f);
    EXPECT_EQ(guide->btnOK->transform()->localScale.x, 0.0f);

    Seconds(0.8f);
    EXPECT_EQ(guide->tilesObjs[0]->alpha, 0.0f);  // the first entry starts at 0.8 s
    Seconds(0.4f);
    // At 1.2 s the first entry is fully visible and the last has not begun, so the entries appear
    // in turn, not together.
    EXPECT_EQ(guide->tilesObjs[0]->alpha, 1.0f);
    EXPECT_EQ(guide->tilesObjs[3]->alpha, 0.0f);
    Seconds(2.0f);  // 3.2 s
    EXPECT_FALSE(guide->parentCanvasGroup->interactable);
    int shown = 0;
    // Attached at 3.2 s, just before the reveal ends, so a count of one shows that the event fires
    // with the end of the reveal.
    guide->onShowPopup.Add([&] { ++shown; });
    Seconds(0.1f);  // 3.3 s: 1.45 + 0.45 x 4 = 3.25
    EXPECT_TRUE(guide->parentCanvasGroup->interactable);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(guide->txtObjs[3]->color.a, 1.0f);

    int closed = 0;
    guide->onCloseEvent.Add([&] { ++closed; });
    Click(guide, "Content/BtnOK");
    Seconds(0.4f);
    EXPECT_EQ(closed, 1);
}

TEST_F(NoticeTest, GuideClosedDuringItsRevealRevealsFullyNextTime) {
    auto* guide = Show<GuidePopup>(P::GUIDE_MENU);
    Seconds(1.0f);  // the first text is fading in
    Back();
    Frames(2);
    Show<GuidePopup>(P::GUIDE_MENU);  // during the close, the text still half faded
    Seconds(3.5f);
    // If the reopened guide took the half-faded colour as its full one, the first text would stay
    // pale.
    for (const auto& text : guide->txtObjs) EXPECT_EQ(text->color.a, 1.0f);
    EXPECT_TRUE(guide->parentCanvasGroup->interactable);
}

TEST_F(NoticeTest, SetUpTileKeepsThePictureForValuesBelowOne) {
    auto* guide = Show<GuidePopup>(P::GUIDE_MENU);
    TileTutUI& tile = *guide->listGroups[0].tiles[0];
    tile.imgIcon->sprite = "before";
    // Values below one have no picture, as the index is the value minus one: 5 gives icon4, while
    // 0 would give -1.
    for (int v : {0, -2}) {
        tile.SetUpTile(v);
        EXPECT_EQ(tile.imgIcon->sprite, "before");
    }
    tile.SetUpTile(5);
    EXPECT_EQ(tile.imgIcon->sprite, "icon4");
}

TEST_F(NoticeTest, TutorialCompleteLetsTheBackgroundCloseOnlyAfterItsClip) {
    std::vector<std::string> events;
    // Declared before Show because the callback captures it by reference. The callback runs at
    // closing, when the pointer has long been set.
    TutorialPopup* done = nullptr;
    done = Show<TutorialPopup>(P::TUTORIAL_COMPLETE, [&] {
        events.push_back(done->objText->activeSelf() ? "opener, text shown" : "opener, text hidden");
    });
    ASSERT_NE(done->btnCloseBG, nullptr);
    EXPECT_FALSE(done->btnCloseBG->interactable);
    // Opening takes 0.3 s and the clip 0.8 s, so the clip ends at 1.1 s. This check falls at 1.0 s
    // and the next at 1.2 s.
    Seconds(0.3f + 0.7f);  // opened, clip (0.8 s) still playing
    EXPECT_FALSE(done->btnCloseBG->interactable);
    EXPECT_FALSE(done->objText->activeSelf());
    Seconds(0.2f);
    EXPECT_TRUE(done->btnCloseBG->interactable);
    EXPECT_TRUE(done->objText->activeSelf());

    done->ClosePopup();
    Seconds(0.4f);
    // The opener's callback runs before the popup's own hiding step.
    EXPECT_EQ(events, std::vector<std::string>{"opener, text shown"});
    EXPECT_FALSE(done->objText->activeSelf());
    EXPECT_EQ(done->canvasGroupContent->alpha, 0.0f);

    // Closed while its clip plays: the next opening starts again from a hidden text.
    Show<TutorialPopup>(P::TUTORIAL_COMPLETE);
    Seconds(0.5f);
    Back();
    // Runs well beyond the point where the interrupted clip would have ended, so a late step that
    // shows the text would be caught.
    Seconds(1.5f);
    EXPECT_FALSE(done->objText->activeSelf());
    Show<TutorialPopup>(P::TUTORIAL_COMPLETE);
    Seconds(0.5f);
    EXPECT_FALSE(done->objText->activeSelf());
    EXPECT_FALSE(done->btnCloseBG->interactable);
}

// A review service that answers as told.
struct FakeReview : IReviewClient {
    bool requestOk = true, launchOk = true;
    int launches = 0;
    // Answers before returning, as does the launch below, so the whole review flow finishes inside
    // the click and can be checked without running frames.
    void RequestReviewFlow(std::function<void(bool, const ReviewInfo&)> done) override { done(requestOk, ReviewInfo{"t"}); }
    void LaunchReviewFlow(const ReviewInfo&, std::function<void(bool)> done) override {
        ++launches;
        done(launchOk);
    }
};

TEST_F(NoticeTest, RatingNowOpensTheStorePageOnceClosed) {
    auto* rating = Show<RatingPopup>(P::RATING_GAME);
    Seconds(0.4f);
    Click(rating, "Content/BtnRate");
    EXPECT_EQ(game.rated, 1);
    // The rating is recorded with the click, but the store page waits until the popup has finished
    // closing.
    EXPECT_TRUE(E::Application::openedUrls.empty());
    Seconds(0.4f);
    EXPECT_EQ(E::Application::openedUrls, std::vector<std::string>{"https://store.test/quillory"});
}

TEST_F(NoticeTest, InAppReviewOutcomes) {
    struct Case {
        const char* name;
        bool requestOk, launchOk;
        int rated;
        bool staysOpen;
        // Expected showAdOnPause calls. A false is recorded once the request has succeeded, even
        // if the launch then fails; a failed request records nothing.
        std::vector<bool> adOnPause;
    } cases[] = {
        {"request fails: the prompt stays", false, true, 0, true, {}},
        {"review done", true, true, 1, false, {false}},
        {"review flow failed: closed unrated", true, false, 0, false, {false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game.rated = 0;
        game.showAdOnPause.clear();
        // Set again for each case, so the client made by the click answers with that case's
        // results.
        SetReviewClientFactory([&c] {
            auto r = std::make_unique<FakeReview>();
            r->requestOk = c.requestOk;
            r->launchOk = c.launchOk;
            return r;
        });
        auto* rating = Show<RatingPopup>(P::RATING_GAME);
        Seconds(0.4f);
        Click(rating, "Content/BtnStars");
        EXPECT_EQ(game.rated, c.rated);
        EXPECT_EQ(IsOpen(P::RATING_GAME), c.staysOpen);
        EXPECT_EQ(game.showAdOnPause, c.adOnPause);
        CloseAll();
    }
}

TEST_F(NoticeTest, NewVersionNoticeTextsAndStoreLinks) {
    auto* notice = Show<NewVersionPU>(P::NEW_VERSION);
    notice->ShowContentDownload(true);
    EXPECT_EQ(notice->txtTitleNewVersion->text, "New Version");
    EXPECT_EQ(notice->txtContent->text, "New version has come! Please go app store to update the game.");
    Seconds(0.4f);
    Click(notice, "Content/BtnUpdate");
    Click(notice, "Content/BtnLinkGame");
    EXPECT_EQ(E::Application::openedUrls,
              (std::vector<std::string>{"https://store.test/quillory", "https://store.test/quillory"}));
    // Following either link does not dismiss the notice.
    EXPECT_TRUE(IsOpen(P::NEW_VERSION));
}

TEST_F(NoticeTest, AdErrorNoticeFollowsReachability) {
    struct Case {
        E::NetworkReachability reach;
        const char* text;
        bool noNetworkIcon;
    } cases[] = {
        {E::NetworkReachability::NotReachable, "No internet connection", true},
        {E::NetworkReachability::ReachableViaCarrierDataNetwork, "Loading ad...", false},
        {E::NetworkReachability::ReachableViaLocalAreaNetwork, "Loading ad...", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Set before opening, because the text and icons are checked without a frame in between.
        E::Application::internetReachability = c.reach;
        auto* notice = Show<AdErrorPopup>(P::AD_ERROR);
        EXPECT_EQ(notice->txtNoti->text, c.text);
        EXPECT_EQ(notice->objIconNoNetwork->activeSelf(), c.noNetworkIcon);
        // Exactly one of the two icons shows. Mobile data and local network count alike as online.
        EXPECT_EQ(notice->objIconNoAd->activeSelf(), !c.noNetworkIcon);
        CloseAll();
    }
    // The reachability is a static value that outlives this test, so the last case's setting is
    // replaced explicitly.
    E::Application::internetReachability = E::NetworkReachability::ReachableViaLocalAreaNetwork;
}

}  // namespace
}  // namespace PopupTests
