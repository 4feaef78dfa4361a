// The pause button, side menu, settings popup, retry button and the end-of-game chain
// (out-of-space banner, game over, new best), clicked through their templates.
#include "ui/popups/GameOverPopup.h"
#include "ui/popups/MenuPU.h"
#include "ui/popups/NewbestPU.h"
#include "ui/popups/OutOfSpacePU.h"
#include "ui/popups/PausePopup.h"
#include "ui/popups/PopupSceneFixture.h"

namespace PopupTests {
namespace {

using P = PUType;

// Popups and buttons are driven through simulated clicks and close calls, and the outcome is read
// from what the game stub recorded: restarts, ad requests, sounds, grants, tutorial steps. Time
// moves only when a test asks for it, so a check straight after a click covers what happens inside
// the call, while a check after a wait covers tweens and delays. Loops over cases share one scene,
// so recorded values are reset or reassigned per case and CloseAll ends the round. The times
// chosen sit just before and just after the moment a popup changes state.
class MainFlowTest : public PopupScene {};

TEST_F(MainFlowTest, PauseButtonOpensTheMenuUnlessDraggingAndAfterADueAd) {
    struct Case {
        const char* name;
        bool dragging, adDue;
        bool menuAtOnce;
        std::size_t ads;
    } cases[] = {
        {"dragging: ignored", true, true, false, 0},
        {"no ad due", false, false, true, 0},
        {"ad due: the menu follows the ad", false, true, false, 1},
    };
    E::GameObject* pause = BuildPauseButton(Ui(), host);
    Frames(1);
    // Holds the ad's callback in pendingAdCallback instead of running it, so the state between the
    // ad request and its end can be checked.
    game.forceAdRunsCallback = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game.isDrag = c.dragging;
        // The dragging case also has an ad due, so its empty forceAds shows that a drag stops the
        // click before the ad is considered.
        game.forceAdDue = c.adDue;
        game.forceAds.clear();
        Click(pause);
        EXPECT_EQ(IsOpen(P::MENU), c.menuAtOnce);
        // Asserted rather than expected, because the block below indexes forceAds[0].
        ASSERT_EQ(game.forceAds.size(), c.ads);
        if (c.ads) {
            EXPECT_EQ(game.forceAds[0].adToShow, 1);
            EXPECT_EQ(game.forceAds[0].reason, "Pause");
            // Plays the part of the ad ending. Until this call the menu has to stay closed.
            game.pendingAdCallback();
            EXPECT_TRUE(IsOpen(P::MENU));
        }
        CloseAll();
    }
}

TEST_F(MainFlowTest, RetryButtonRestartsAfterADueAd) {
    E::GameObject* retry = BuildRetryButton(Ui(), host);
    Frames(1);
    Click(retry);
    // With no ad due the restart happens inside the click.
    EXPECT_EQ(game.restarts, std::vector<bool>{true});
    EXPECT_TRUE(game.forceAds.empty());

    game.forceAdDue = true;
    game.forceAdRunsCallback = false;
    Click(retry);
    ASSERT_EQ(game.forceAds.size(), 1u);
    EXPECT_EQ(game.forceAds[0].reason, "Reset");
    // Still the single restart from the first click: the second one waits for the ad's callback.
    EXPECT_EQ(game.restarts.size(), 1u);
    game.pendingAdCallback();
    EXPECT_EQ(game.restarts, (std::vector<bool>{true, true}));
}

TEST_F(MainFlowTest, MenuSlidesFromItsWidthPlus55AndItsButtons) {
    auto* menu = Show<MenuPU>(P::MENU);
    const auto& panel = *menu->contentParent->transform();
    // The hidden position clears the panel's own width plus a margin of 55, so a panel 600 wide
    // starts 655 to the left of inPos.
    EXPECT_FLOAT_EQ(menu->outPos.x, menu->inPos.x - (panel.RectSize().x + 55));
    // No frame has run since Show, so the panel must already be placed at outPos and cannot appear
    // at its end position first.
    EXPECT_FLOAT_EQ(panel.LocalPosition().x, menu->outPos.x);
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(panel.LocalPosition().x, menu->inPos.x);
    EXPECT_TRUE(menu->parentCanvasGroup->interactable);

    // This button only raises a toast and leaves the menu open, unlike the settings button below,
    // which replaces the menu.
    Click(menu, "Content/BtnLeaderBoard");
    ASSERT_TRUE(IsOpen(P::NOTI_TOAST));
    EXPECT_EQ(TextOf(popups->GetCreated(P::NOTI_TOAST), "Content/TxtNotiInfo"), "Coming Soon");
    EXPECT_TRUE(IsOpen(P::MENU));

    Click(menu, "Content/BtnSettings");
    EXPECT_TRUE(IsOpen(P::PAUSE_MENU));
    // The menu leaves the open list at once although its panel is still on screen. The slide back
    // to outPos is checked after the wait.
    EXPECT_FALSE(IsOpen(P::MENU));
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(panel.LocalPosition().x, menu->outPos.x);
}

TEST_F(MainFlowTest, SettingsTogglesAndLinks) {
    E::Application::version = "2.3.4";
    game.isVibrateOn = false;
    auto* settings = Show<PausePopup>(P::PAUSE_MENU);
    Seconds(0.4f);
    EXPECT_EQ(TextOf(settings, "Content/TxtVersion"), "Version 2.3.4");
    EXPECT_TRUE(Active(settings, "Content/AndroidBottomButtons"));
    EXPECT_FALSE(Active(settings, "Content/IOSBottomButtons"));
    EXPECT_TRUE(Active(settings, "Content/BtnSound/On"));
    EXPECT_FALSE(Active(settings, "Content/BtnSound/Off"));
    EXPECT_FALSE(Active(settings, "Content/BtnVibrate/On"));
    EXPECT_TRUE(Active(settings, "Content/BtnVibrate/Off"));

    Click(settings, "Content/BtnSound");
    // One click has to reach the game exactly once and swap the On and Off icons in the same call,
    // since no frame runs before the checks.
    EXPECT_EQ(game.sfxSettings, 1);
    EXPECT_FALSE(Active(settings, "Content/BtnSound/On"));
    EXPECT_TRUE(Active(settings, "Content/BtnSound/Off"));
    Click(settings, "Content/BtnVibrate");
    EXPECT_EQ(game.vibrateSettings, 1);
    EXPECT_TRUE(Active(settings, "Content/BtnVibrate/On"));

    Click(settings, "Content/AndroidBottomButtons/BtnPolicy");
    Click(settings, "Content/AndroidBottomButtons/BtnTerms");
    Click(settings, "Content/AndroidBottomButtons/BtnMoreGames");
    // The whole list is compared, so order matters and a link opened twice would fail as well.
    EXPECT_EQ(E::Application::openedUrls,
              (std::vector<std::string>{"https://test/privacy", "https://test/terms", "https://store.test/more"}));

    Click(settings, "Content/BtnGuide");
    EXPECT_EQ(Open(), (std::vector<P>{P::PAUSE_MENU, P::GUIDE_MENU}));
    // The guide has to be gone before the rating button is tried, or the exact list compared below
    // would still contain it.
    popups->ClosePopupByType(P::GUIDE_MENU);
    Seconds(0.4f);
    Click(settings, "Content/BtnRate");
    EXPECT_EQ(Open(), (std::vector<P>{P::PAUSE_MENU, P::RATING_GAME}));
}

TEST_F(MainFlowTest, SettingsResetIsRefusedUntilTheStreakIsUnlocked) {
    auto* settings = Show<PausePopup>(P::PAUSE_MENU);
    Seconds(0.4f);
    // While locked, a reset changes nothing: no restart, the saved game kept and the settings
    // still open. The player just gets the toast.
    game.isStreakUnlock = false;
    Click(settings, "Content/BtnReset");
    EXPECT_TRUE(game.restarts.empty());
    EXPECT_EQ(game.savedGameCleared, 0);
    EXPECT_TRUE(IsOpen(P::PAUSE_MENU));
    EXPECT_EQ(TextOf(popups->GetCreated(P::NOTI_TOAST), "Content/TxtNotiInfo"), "Complete tutorial first");

    game.isStreakUnlock = true;
    Click(settings, "Content/BtnReset");
    // Once unlocked, the same click clears the save, restarts with true and closes the settings,
    // all before another frame.
    EXPECT_EQ(game.savedGameCleared, 1);
    EXPECT_EQ(game.restarts, std::vector<bool>{true});
    EXPECT_FALSE(IsOpen(P::PAUSE_MENU));
}

TEST_F(MainFlowTest, OutOfSpaceBannerTimelineThenGameOver) {
    struct Case {
        int highScore, score;
        // A score equal to the best counts as a high score: 10 against 10 shows the trophy, 10
        // against 12 the normal line.
        bool isHighscore;
    } cases[] = {{10, 10, true}, {12, 10, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score == c.highScore ? "equal to the best" : "below the best");
        game.highScore = c.highScore;
        game.score = c.score;
        game.newMatches.clear();
        auto* banner = Show<OutOfSpacePU>(P::OUT_OF_SPACE);
        // The banner reports a match with false as soon as it is shown, not when it ends.
        EXPECT_EQ(game.newMatches, std::vector<bool>{false});
        const auto& group = *banner->parentCanvasGroup;
        const auto& text = *banner->objText->transform();
        // Input is blocked from the first moment, while the banner is still fully transparent, so
        // the board cannot be tapped during the delay.
        EXPECT_TRUE(group.blocksRaycasts);
        Seconds(0.45f);
        EXPECT_EQ(group.alpha, 0.0f);
        // At 0.45 s neither the fade nor the rise has begun. By 1.55 s both are complete, with the
        // text 150 above its start.
        EXPECT_FLOAT_EQ(text.LocalPosition().y, banner->yStartPos);
        Seconds(1.1f);  // 1.55
        EXPECT_EQ(group.alpha, 1.0f);
        EXPECT_NEAR(text.LocalPosition().y, banner->yStartPos + 150, 0.01);
        Seconds(0.7f);  // 2.25: fading out
        EXPECT_GT(group.alpha, 0.0f);
        EXPECT_LT(group.alpha, 1.0f);
        EXPECT_FALSE(group.interactable);
        EXPECT_TRUE(IsOpen(P::OUT_OF_SPACE));
        Seconds(0.3f);  // 2.55
        EXPECT_FALSE(IsOpen(P::OUT_OF_SPACE));
        // Nobody clicks here: the end of the banner's fade closes it and opens the game over popup
        // by itself.
        ASSERT_TRUE(IsOpen(P::GAME_OVER));
        PopupBase* over = popups->GetCreated(P::GAME_OVER);
        EXPECT_EQ(TextOf(over, "Content/TxtScore"), std::to_string(c.score));
        EXPECT_EQ(Active(over, "Content/Trophy"), c.isHighscore);
        EXPECT_EQ(Active(over, "Content/TxtScoreInfo"), c.isHighscore);
        // The normal line is the opposite of the trophy and the high score line, so the two looks
        // never mix.
        EXPECT_EQ(Active(over, "Content/TxtNormalScoreInfo"), !c.isHighscore);
        CloseAll();
    }
}

TEST_F(MainFlowTest, GameOverOffersNewBestOrStarBoxOnceOpen) {
    struct Case {
        bool newBest, canOpenBox;
        bool newBestOpens;
        // The first case allows both offers and expects no box, which fixes the priority: a new
        // best holds the star box back.
        int boxes;
    } cases[] = {{true, true, true, 0}, {false, true, false, 1}, {false, false, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "new best " << c.newBest << ", box " << c.canOpenBox);
        game.isShowNewBest = c.newBest;
        game.canOpenBox = c.canOpenBox;
        game.starBoxOpened = 0;
        Show<GameOverPopup>(P::GAME_OVER)->SetupUI(false, 5);
        // At 0.2 s the opening is still running and nothing may be offered. By 0.4 s it has
        // finished and the offer has been made.
        Seconds(0.2f);
        EXPECT_FALSE(IsOpen(P::NEW_BEST));
        EXPECT_EQ(game.starBoxOpened, 0);
        Seconds(0.2f);
        EXPECT_EQ(IsOpen(P::NEW_BEST), c.newBestOpens);
        EXPECT_EQ(game.starBoxOpened, c.boxes);
        game.canOpenBox = false;  // the new-best popup's own offer is another test
        CloseAll();
    }
}

TEST_F(MainFlowTest, GameOverClosedWhileOpeningOffersTheBoxOnceNextTime) {
    game.canOpenBox = true;
    // Being rated keeps the rating prompt out of this test, because closing a game over popup can
    // otherwise open it.
    game.isRated = true;
    Show<GameOverPopup>(P::GAME_OVER);
    Seconds(0.1f);
    Back();  // before the opening has finished: nothing is offered
    // Waits well past the time the offer would have come, so one left over from the interrupted
    // opening would show up here.
    Seconds(0.5f);
    EXPECT_EQ(game.starBoxOpened, 0);
    Show<GameOverPopup>(P::GAME_OVER);
    Seconds(0.5f);
    // Exactly one: a leftover offer from the first opening would make it two.
    EXPECT_EQ(game.starBoxOpened, 1);
}

TEST_F(MainFlowTest, GameOverCloseRestartsAtOnceAndTheAdFollowsTheAnimation) {
    game.forceAdDue = true;
    game.isRated = true;
    auto* over = Show<GameOverPopup>(P::GAME_OVER);
    Seconds(0.4f);
    Click(over, "Content/BtnContinue");
    // The restart is recorded within the click and carries false, where the retry and reset
    // buttons pass true.
    EXPECT_EQ(game.restarts, std::vector<bool>{false});
    EXPECT_TRUE(game.forceAds.empty());
    Seconds(0.2f);
    // The ad must not cut into the closing animation. It is still absent at 0.2 s and requested by
    // 0.4 s.
    EXPECT_TRUE(game.forceAds.empty());
    Seconds(0.2f);
    ASSERT_EQ(game.forceAds.size(), 1u);
    EXPECT_EQ(game.forceAds[0].adToShow, 1);
    EXPECT_EQ(game.forceAds[0].reason, "GameOver");
    // No callback is needed, as the new game has already started and nothing waits for the ad.
    EXPECT_FALSE(game.forceAds[0].withCallback);
    // A second close in the same moment (button and back key) starts no second game.
    over->ClosePopup();
    EXPECT_EQ(game.restarts.size(), 1u);
}

TEST_F(MainFlowTest, RatingPromptEveryThirdGameOverWhenTheLastAdIsOldEnough) {
    struct Case {
        const char* name;
        bool rated;
        // The count before this game over, so the prompt needs countBefore + 1 to be a multiple of
        // 3 and the last ad to be at least timeToShowRating old. With 2 the third game over
        // prompts at 100 s but not at 59 s; with 5 the sixth prompts at exactly 60 s.
        int countBefore;
        int secondsSinceAd;
        int increases;
        bool prompt;
    } cases[] = {
        {"rated: nothing counts", true, 2, 1000, 0, false},
        {"2nd game over", false, 1, 1000, 1, false},
        {"3rd game over, ad long ago", false, 2, 100, 1, true},
        {"3rd game over, ad too recent", false, 2, 59, 1, false},
        {"6th game over, exactly the wait", false, 5, 60, 1, true},
    };
    game.timeToShowRating = 60;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game.isRated = c.rated;
        game.gameoverCount = c.countBefore;
        game.increaseGameover = 0;
        // Counted back from NOW, so an age of 59 gives a stamp 59 seconds before it, one short of
        // the wait.
        game.lastAdTimeStamp = static_cast<int>(NOW) - c.secondsSinceAd;
        auto* over = Show<GameOverPopup>(P::GAME_OVER);
        Seconds(0.4f);
        over->ClosePopup();
        // The count and the prompt are both settled inside ClosePopup, without waiting for the
        // closing animation.
        EXPECT_EQ(game.increaseGameover, c.increases);
        EXPECT_EQ(IsOpen(P::RATING_GAME), c.prompt);
        CloseAll();
    }
}

class NewBestTest : public PopupScene {
protected:
    // Opening takes two calls. Show by itself already lists the popup and records OPEN_NEWBEST, as
    // the test of a repeated request checks; the fade and the opening clip are tested after
    // RealShowPopup has run too.
    NewbestPU* OpenNewBest() {
        auto* nb = Show<NewbestPU>(P::NEW_BEST);
        nb->RealShowPopup();
        return nb;
    }
};

TEST_F(NewBestTest, RewardIsGrantedOnOpeningAndButtonsFollowTheTutorial) {
    struct Case {
        const char* name;
        NextStepCondition condition;
        int granted;
        bool claimButtons;
    } cases[] = {
        {"normal game", NextStepCondition::NONE, 100, true},
        {"tutorial step", NextStepCondition::OPEN_NEWBEST, 30, false},
    };
    game.highScore = 4321;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The pending tutorial step picks the reward: 30 while the tutorial waits for this popup,
        // otherwise 100. The label follows the granted amount, as in "x30".
        game.curPassCondition = c.condition;
        game.rotationsGranted.clear();
        game.completedSteps.clear();
        auto* nb = OpenNewBest();
        // Granted before any click or frame, so leaving without claiming loses nothing and
        // BtnClaim has nothing to add.
        EXPECT_EQ(game.rotationsGranted, std::vector<int>{c.granted});
        // The step is reported in a normal game too, not just when the tutorial waits for it.
        EXPECT_EQ(game.completedSteps, std::vector<NextStepCondition>{NextStepCondition::OPEN_NEWBEST});
        EXPECT_EQ(TextOf(nb, "Content/TxtScore"), "4321");
        EXPECT_EQ(TextOf(nb, "Content/Reward/TxtReward"), "x" + std::to_string(c.granted));
        EXPECT_EQ(Active(nb, "Content/BtnClaim"), c.claimButtons);
        EXPECT_EQ(Active(nb, "Content/BtnClaimDouble"), c.claimButtons);
        EXPECT_EQ(Active(nb, "Content/BtnTut"), !c.claimButtons);
        CloseAll();
    }
}

TEST_F(NewBestTest, FadesInAfterTheExplosionAndWaitsForItsClip) {
    auto* nb = OpenNewBest();
    const auto& group = *nb->parentCanvasGroup;
    const float clip = 0.6f;  // the authored opening clip
    Seconds(0.9f);
    // Sound, explosion and fade all hold back at 0.9 s and have started by 1.1 s.
    EXPECT_EQ(group.alpha, 0.0f);
    EXPECT_TRUE(game.sounds.empty());
    EXPECT_FALSE(nb->explosionEffect->activeSelf());
    Seconds(0.2f);
    EXPECT_EQ(game.sounds, std::vector<Sound>{Sound::NEW_BEST});
    EXPECT_TRUE(nb->explosionEffect->activeSelf());
    EXPECT_GT(group.alpha, 0.0f);
    // 0.9 + 0.2 + 0.35 = 1.45 s, shortly before the clip ends. The next 0.2 s passes its end, and
    // input must open only then.
    Seconds(clip - 0.25f);  // 1.45
    EXPECT_FALSE(group.interactable);
    Seconds(0.2f);
    EXPECT_TRUE(group.interactable);
    EXPECT_EQ(group.alpha, 1.0f);
}

TEST_F(NewBestTest, ClaimDoubleWithoutAnAdKeepsThePopupAndGrantsNothingMore) {
    auto* nb = OpenNewBest();
    // Long enough for the popup to accept input, which the previous test places between 1.45 s and
    // 1.65 s.
    Seconds(2);
    Click(nb, "Content/BtnClaimDouble");
    EXPECT_EQ(game.rewardedRequests, std::vector<Brackle::Ads::AdSourceCalled>{Brackle::Ads::AdSourceCalled::NewBestPU});
    // Still the single 100 from the opening: a failed request pays nothing and leaves the popup
    // open under the error notice.
    EXPECT_EQ(game.rotationsGranted, std::vector<int>{100});
    EXPECT_EQ(Open(), (std::vector<P>{P::NEW_BEST, P::AD_ERROR}));
    popups->ClosePopupByType(P::AD_ERROR);
    Seconds(0.4f);

    game.rewardedAvailable = true;
    Click(nb, "Content/BtnClaimDouble");
    // With an ad available the same button adds a second 100 and closes the popup.
    EXPECT_EQ(game.rotationsGranted, (std::vector<int>{100, 100}));
    EXPECT_FALSE(nb->IsNowActive());
}

TEST_F(NewBestTest, ClosingShrinksThenLeavesTheListAndOffersTheStarBox) {
    game.canOpenBox = true;
    auto* nb = OpenNewBest();
    bool boxBeforeCallback = false, stepBeforeCallback = false;
    // Records what is already done when the close event fires. Checks at the end of the test could
    // not tell whether the box and the step came before it.
    nb->onCloseEvent.Add([&] {
        boxBeforeCallback = game.starBoxOpened == 1;
        stepBeforeCallback = !game.completedSteps.empty() && game.completedSteps.back() == NextStepCondition::CLOSE_NEWBEST;
    });
    Seconds(2);
    Click(nb, "Content/BtnClaim");
    // IsNowActive turns false with the click, while IsOpen stays true until the fade ends, so the
    // two are not interchangeable.
    EXPECT_FALSE(nb->IsNowActive());
    EXPECT_FALSE(nb->explosionEffect->activeSelf());
    Seconds(0.7f);
    EXPECT_TRUE(IsOpen(P::NEW_BEST));  // in the open list until its fade has ended
    EXPECT_EQ(game.starBoxOpened, 0);
    EXPECT_EQ(nb->objBanner->transform()->localScale.x, 0.0f);
    Seconds(0.2f);
    EXPECT_FALSE(IsOpen(P::NEW_BEST));
    EXPECT_EQ(game.starBoxOpened, 1);
    EXPECT_TRUE(boxBeforeCallback);
    EXPECT_TRUE(stepBeforeCallback);
    EXPECT_FALSE(nb->parentCanvasGroup->blocksRaycasts);
}

TEST_F(NewBestTest, RequestedAgainWhileFadingOutFinishesTheCloseFirst) {
    auto* nb = OpenNewBest();
    Seconds(2);
    Click(nb, "Content/BtnClaim");
    Seconds(0.3f);
    // Attached in the middle of the fade, so it counts the close that the next Show has to
    // complete.
    int closed = 0;
    nb->onCloseEvent.Add([&] { ++closed; });
    ASSERT_TRUE(IsOpen(P::NEW_BEST));  // still fading out

    // The same instance is reused. Its unfinished close runs to the end inside Show, which puts
    // CLOSE_NEWBEST between the two opening steps.
    EXPECT_EQ(Show<NewbestPU>(P::NEW_BEST), nb);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(game.completedSteps, (std::vector<NextStepCondition>{NextStepCondition::OPEN_NEWBEST,
                                                                    NextStepCondition::CLOSE_NEWBEST,
                                                                    NextStepCondition::OPEN_NEWBEST}));
    // Listed once: the old entry was removed before the new one was added.
    EXPECT_EQ(Open(), std::vector<P>{P::NEW_BEST});
    nb->RealShowPopup();
    Seconds(2);
    EXPECT_EQ(nb->parentCanvasGroup->alpha, 1.0f);
    EXPECT_TRUE(nb->parentCanvasGroup->interactable);
    EXPECT_EQ(nb->objBanner->transform()->localScale.x, 1.0f);  // the opening clip restored it
    EXPECT_EQ(nb->objTrophy->transform()->localScale.x, 1.0f);
}

TEST_F(MainFlowTest, ANewBestChainEndsWithTheStarBox) {
    // Equal scores make this a high score. Both offers are allowed, so the order in which they
    // appear is what gets tested.
    game.highScore = game.score = 77;
    game.isShowNewBest = true;
    game.canOpenBox = true;
    Show(P::OUT_OF_SPACE);
    // Just past 2.55 s, by which time the banner has given way to game over.
    Seconds(2.6f);
    ASSERT_TRUE(IsOpen(P::GAME_OVER));
    Seconds(0.35f);
    ASSERT_TRUE(IsOpen(P::NEW_BEST));
    EXPECT_EQ(game.starBoxOpened, 0);  // the new best comes first
    Seconds(2);
    Back();
    // Covers the whole closing fade, since the star box is offered only when the new best popup
    // has left the list.
    Seconds(1);
    EXPECT_EQ(game.starBoxOpened, 1);
    EXPECT_EQ(Open(), std::vector<P>{P::GAME_OVER});
}

}  // namespace
}  // namespace PopupTests
