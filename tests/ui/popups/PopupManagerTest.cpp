// The popup manager on the real templates: stacking by order with the container's child
// indices, reuse of a kind's popup, the back key, close bookkeeping and the template rules.
#include <typeinfo>

#include "platform/engine/Log.h"
#include "ui/popups/PopupSceneFixture.h"
#include "ui/popups/GameOverPopup.h"
#include "ui/popups/GuidePopup.h"
#include "ui/popups/NewbestPU.h"
#include "ui/popups/NotiToast.h"
#include "ui/popups/OutOfRotatePU.h"
#include "ui/popups/RatingPopup.h"

namespace PopupTests {
namespace {

// Adds control over stacking order to the popup scene. The tests compare two views of the same
// state: Open(), the manager's list from bottom to top, and DrawnOpen(), which must list the same
// popups in the same sequence.
class PopupManagerTest : public PopupScene {
protected:
    // Writes the order in both places it is held. The stacking cases reuse popups made by earlier
    // ones, so changing the configuration alone would leave MENU at 1 from one case when a later
    // one wants 5.
    void SetOrder(PUType type, int order) {
        for (auto& row : popups->puConfigs.configs)
            if (row.type == type) row.order = order;
        // A popup already created keeps the order it was created with.
        if (PopupBase* p = popups->GetCreated(type)) p->order = order;
    }
};

// One action of a stacking case: open the kind, or close it and let its animation end. Up and Down
// build the two forms, which keeps the table readable.
struct Step {
    bool open;
    PUType type;
};
constexpr Step Up(PUType t) { return {true, t}; }
constexpr Step Down(PUType t) { return {false, t}; }

// Each case lists an order for every kind it opens, because orders set by an earlier case stay in
// force.
struct StackCase {
    const char* name;
    std::vector<std::pair<PUType, int>> orders;
    std::vector<Step> steps;
    std::vector<PUType> expected;  // open list after the steps, bottom first
};

TEST_F(PopupManagerTest, StackingFollowsOrderAndDrawingMatchesTheList) {
    using P = PUType;
    // To trace the third case: MENU (1) and PAUSE_MENU (3) are open when GUIDE_MENU (2) arrives,
    // so it goes above the first and below the second. With equal orders the newcomer goes on top,
    // as the second case shows.
    const StackCase cases[] = {
        {"lower order opened later goes beneath", {{P::PAUSE_MENU, 10}, {P::GUIDE_MENU, 5}},
         {Up(P::PAUSE_MENU), Up(P::GUIDE_MENU)}, {P::GUIDE_MENU, P::PAUSE_MENU}},
        {"equal order: the later one on top", {{P::RATING_GAME, 7}, {P::AD_ERROR, 7}},
         {Up(P::RATING_GAME), Up(P::AD_ERROR)}, {P::RATING_GAME, P::AD_ERROR}},
        {"between two open popups", {{P::MENU, 1}, {P::PAUSE_MENU, 3}, {P::GUIDE_MENU, 2}},
         {Up(P::MENU), Up(P::PAUSE_MENU), Up(P::GUIDE_MENU)}, {P::MENU, P::GUIDE_MENU, P::PAUSE_MENU}},
        {"below every open popup", {{P::GUIDE_MENU, 1}, {P::PAUSE_MENU, 5}, {P::RATING_GAME, 6}},
         {Up(P::PAUSE_MENU), Up(P::RATING_GAME), Up(P::GUIDE_MENU)},
         {P::GUIDE_MENU, P::PAUSE_MENU, P::RATING_GAME}},
        // Reopened popups keep child indices from earlier stackings: the insertion must use
        // the index of the popup above, minus one when the mover sits below it.
        {"reopened popups with stale child indices", {{P::MENU, 5}, {P::PAUSE_MENU, 9}, {P::GUIDE_MENU, 7}},
         {Up(P::MENU), Up(P::PAUSE_MENU), Up(P::GUIDE_MENU), Down(P::MENU), Down(P::PAUSE_MENU),
          Down(P::GUIDE_MENU), Up(P::GUIDE_MENU), Up(P::PAUSE_MENU), Up(P::MENU)},
         {P::MENU, P::GUIDE_MENU, P::PAUSE_MENU}},
        {"a high popup closed and reopened above", {{P::MENU, 5}, {P::PAUSE_MENU, 9}, {P::GUIDE_MENU, 7}},
         {Up(P::PAUSE_MENU), Up(P::MENU), Up(P::GUIDE_MENU), Down(P::PAUSE_MENU), Up(P::PAUSE_MENU)},
         {P::MENU, P::GUIDE_MENU, P::PAUSE_MENU}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Orders change while nothing is open, since every case ends with CloseAll; no popup on
        // screen has its order altered under it.
        for (const auto& [type, order] : c.orders) SetOrder(type, order);
        for (const Step& s : c.steps) {
            if (s.open) {
                ASSERT_NE(Show(s.type), nullptr);
            } else {
                popups->ClosePopupByType(s.type);
                // Long enough for the closing animation to end, so the next step does not meet a
                // popup that is still shrinking.
                Seconds(0.5f);
            }
            // Compared after every step, because a wrong child index in the middle of a case could
            // be hidden by a later step that moves the same popup again.
            EXPECT_EQ(DrawnOpen(), Open());
        }
        EXPECT_EQ(Open(), c.expected);
        // Closes the popups but does not discard them. They enter the next case with the child
        // indices they have now, so the cases also exercise reuse.
        CloseAll();
    }
}

TEST_F(PopupManagerTest, ReopeningAloneKeepsTheDrawingPosition) {
    Show(PUType::PAUSE_MENU);
    Show(PUType::RATING_GAME);
    Seconds(0.5f);
    PopupBase* settings = popups->GetCreated(PUType::PAUSE_MENU);
    const int index = settings->gameObject()->GetSiblingIndex();
    popups->ClosePopupByType(PUType::RATING_GAME);
    popups->ClosePopupByType(PUType::PAUSE_MENU);
    Seconds(0.5f);
    Show(PUType::PAUSE_MENU);
    // With no other popup open there is nothing to be placed above or below, so the child index
    // must stay as it was before both were closed.
    EXPECT_EQ(settings->gameObject()->GetSiblingIndex(), index);
}

TEST_F(PopupManagerTest, AKindAlreadyShownIsReturnedUnchanged) {
    int first = 0, second = 0;
    auto* guide = Show<GuidePopup>(PUType::GUIDE_MENU, [&] { ++first; });
    // Waits until the panel has reached its full scale; only then would a repeated opening
    // animation show up as a smaller scale one frame after the second request.
    Seconds(4);
    ASSERT_EQ(guide->contentParent->transform()->localScale.x, 1.0f);
    EXPECT_EQ(Show<GuidePopup>(PUType::GUIDE_MENU, [&] { ++second; }), guide);
    Frames(1);
    // Not re-animated: the panel stays at full size and the root stays usable.
    EXPECT_EQ(guide->contentParent->transform()->localScale.x, 1.0f);
    EXPECT_TRUE(guide->parentCanvasGroup->interactable);
    EXPECT_EQ(Open(), std::vector<PUType>{PUType::GUIDE_MENU});
    guide->ClosePopup();
    Seconds(0.5f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);  // the second request's callback was dropped
}

// Describes one press of the back key, with both lists running from bottom to top. A kind missing
// from the second list is the one the key closed.
struct BackCase {
    const char* name;
    std::vector<PUType> open;
    std::vector<PUType> left;  // after one press of the back key
};

TEST_F(PopupManagerTest, BackKeyClosesTheHighestClosablePopup) {
    using P = PUType;
    // The search runs from the top down and passes over kinds that refuse the key. With GAME_OVER
    // under NOTI_TOAST, the toast refuses, so GAME_OVER closes and the toast stays. One press
    // closes at most one popup: of MENU, PAUSE_MENU and GUIDE_MENU only the last goes.
    const BackCase cases[] = {
        {"nothing open: only the sound", {}, {}},
        {"the top popup", {P::MENU, P::PAUSE_MENU, P::GUIDE_MENU}, {P::MENU, P::PAUSE_MENU}},
        {"a toast above does not shield the popup beneath", {P::GAME_OVER, P::NOTI_TOAST}, {P::NOTI_TOAST}},
        {"the loading cover over the claim popup", {P::CLAIM_ROTATE, P::LOADING_AD}, {P::LOADING_AD}},
        {"none may close", {P::OUT_OF_SPACE, P::NEW_VERSION, P::LOADING_AD},
         {P::OUT_OF_SPACE, P::NEW_VERSION, P::LOADING_AD}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (P t : c.open) {
            PopupBase* p = Show(t);
            ASSERT_NE(p, nullptr);
            if (t == P::NOTI_TOAST) static_cast<NotiToast*>(p)->SetText("Hello");
        }
        Seconds(0.4f);
        // Drops whatever was recorded while the popups opened, so the comparison below covers the
        // key press alone: one back sound, whether or not a popup closed.
        game.sounds.clear();
        Back();
        EXPECT_EQ(game.sounds, std::vector<Sound>{Sound::BACK_SFX});
        EXPECT_EQ(Open(), c.left);
        CloseAll();
    }
}

// Separates two notifications that are easy to confuse: onCloseAllPU fires inside the call that
// closes the last open popup, while a popup's own callback waits for its closing animation.
TEST_F(PopupManagerTest, LastCloseAnnouncesAtOnceAndCallbacksFollowTheAnimation) {
    std::vector<std::string> events;
    const auto allClosed = popups->onCloseAllPU.Connect([&] { events.push_back("all closed"); });
    Show(PUType::RATING_GAME, [&] { events.push_back("rating closed"); });
    Show(PUType::PAUSE_MENU, [&] { events.push_back("settings closed"); });
    Seconds(0.5f);

    popups->ClosePopupByType(PUType::RATING_GAME);  // another stays open: no announcement
    Seconds(0.5f);
    EXPECT_EQ(events, std::vector<std::string>{"rating closed"});

    events.clear();
    popups->ClosePopupByType(PUType::PAUSE_MENU);
    // No frame has run since the close call, so the announcement must have been made inside it.
    EXPECT_EQ(events, std::vector<std::string>{"all closed"});
    // The waits bracket the end of the animation: nothing new after 0.25 s, the popup's callback
    // by 0.35 s.
    Seconds(0.25f);
    EXPECT_EQ(events.size(), 1u);
    Seconds(0.1f);
    EXPECT_EQ(events, (std::vector<std::string>{"all closed", "settings closed"}));

    // A close of a popup that is no longer open announces again, and nothing else.
    popups->ClosePopup(popups->GetCreated(PUType::PAUSE_MENU));
    EXPECT_EQ(events.back(), "all closed");
    // Two events were there before, so the announcement is the only addition; the callback of the
    // finished close is not run a second time.
    EXPECT_EQ(events.size(), 3u);
}

TEST_F(PopupManagerTest, RequestDuringCloseAnimationFinishesItFirst) {
    int firstClosed = 0, secondClosed = 0;
    auto* rating = Show<RatingPopup>(PUType::RATING_GAME, [&] { ++firstClosed; });
    Seconds(0.5f);
    rating->ClosePopup();
    // Stops inside the closing animation, which takes more than 0.25 s. The assertion after it
    // makes sure the close is really unfinished when the new request comes.
    Seconds(0.1f);
    ASSERT_EQ(firstClosed, 0);

    EXPECT_EQ(Show<RatingPopup>(PUType::RATING_GAME, [&] { ++secondClosed; }), rating);
    EXPECT_EQ(firstClosed, 1);  // the old close ran to its end before the new opening
    EXPECT_EQ(secondClosed, 0);
    // Longer than the rest of the old close would have taken. Had its animation survived the new
    // request, it would by now have hidden the reopened popup, and the checks on alpha, raycasts
    // and scale would fail.
    Seconds(0.5f);
    EXPECT_TRUE(rating->IsNowActive());
    EXPECT_EQ(rating->parentCanvasGroup->alpha, 1.0f);
    EXPECT_TRUE(rating->parentCanvasGroup->blocksRaycasts);
    EXPECT_TRUE(rating->parentCanvasGroup->interactable);
    EXPECT_EQ(rating->contentParent->transform()->localScale.x, 1.0f);
    EXPECT_EQ(firstClosed, 1);

    rating->ClosePopup();
    Seconds(0.4f);
    // The second callback belongs to the second opening and runs when that one closes; the count
    // of the first stays at 1 from the forced finish.
    EXPECT_EQ(secondClosed, 1);
    EXPECT_EQ(rating->parentCanvasGroup->alpha, 0.0f);
    EXPECT_FALSE(rating->parentCanvasGroup->blocksRaycasts);
}

TEST_F(PopupManagerTest, BackgroundButtonClosesThePopup) {
    Show(PUType::PAUSE_MENU);
    // Lets the opening animation end before the background is pressed.
    Seconds(0.5f);
    // A corner of the dim background, outside the panel.
    backend.InjectPointerDown(20, 20);
    Frames(1);
    backend.InjectPointerUp(20, 20);
    Frames(1);
    // Two frames after the press began, the list is already empty: a popup leaves it when its
    // close starts, not when the animation ends.
    EXPECT_TRUE(Open().empty());
}

TEST_F(PopupManagerTest, TemplatesCarryTheirKindAndBackKeyRule) {
    using P = PUType;
    // Pairs each kind with whether the back key may close it. The four kinds marked false are the
    // ones the back key test leaves standing. A kind that gets a template needs a row here as
    // well.
    const std::pair<P, bool> kinds[] = {
        {P::GAME_OVER, true},     {P::PAUSE_MENU, true},   {P::GUIDE_MENU, true},    {P::TUTORIAL_COMPLETE, true},
        {P::NEW_VERSION, false},  {P::NOTI_TOAST, false},  {P::RATING_GAME, true},   {P::CLAIM_ROTATE, true},
        {P::NEW_BEST, true},      {P::AD_ERROR, true},     {P::OUT_OF_ROTATE, true}, {P::OUT_OF_SPACE, false},
        {P::LOADING_AD, false},   {P::MENU, true},
    };
    for (const auto& [type, backClose] : kinds) {
        SCOPED_TRACE(PUTypeName(type));
        // Nothing is closed between rows, so the popups pile up and each request must still return
        // its own kind from among those already open.
        PopupBase* p = Show(type);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->Id(), type);
        EXPECT_EQ(p->IsBackClose(), backClose);
        EXPECT_EQ(p->order, PopupOrderFromAssets(type));
        EXPECT_EQ(popups->GetCreated(type), p);
    }
}

TEST_F(PopupManagerTest, MissingRowAndWrongClass) {
    // The star box's template belongs to the star box; without it there is no row.
    EXPECT_EQ(Show(PUType::STAR_BOX), nullptr);
    EXPECT_TRUE(Open().empty());
    // The template exists but holds another class. The popup is created before the type check
    // throws, which is why GetCreated finds it afterwards, inactive and missing from the open
    // list.
    EXPECT_THROW(Show<GameOverPopup>(PUType::RATING_GAME), std::bad_cast);
    EXPECT_TRUE(Open().empty());  // refused before anything was shown
    ASSERT_NE(popups->GetCreated(PUType::RATING_GAME), nullptr);
    EXPECT_FALSE(popups->GetCreated(PUType::RATING_GAME)->IsNowActive());
    // The failed request must not spoil the created popup: asked for by its right class, it opens
    // normally.
    EXPECT_NE(Show<RatingPopup>(PUType::RATING_GAME), nullptr);
    EXPECT_EQ(Open(), std::vector<PUType>{PUType::RATING_GAME});
}

// Handed no host, the popups and the game-screen buttons act as a game with none of the
// managers loaded: nothing reaches the recorder, the lost commands are logged, and the ad
// answers let the player go on.
TEST_F(PopupManagerTest, WithoutAHostThePopupsActAsAGameWithNoManagersLoaded) {
    using P = PUType;
    // Starts capturing before the host is removed, so that no warning from the steps below is
    // missed.
    E::LogCapture log;
    popups->SetHost(nullptr);
    // The buttons take their host separately from the manager, so each of them has to be given
    // null as well.
    E::GameObject* pause = BuildPauseButton(Ui(), nullptr);
    E::GameObject* retry = BuildRetryButton(Ui(), nullptr);
    Frames(1);

    Click(pause);
    EXPECT_TRUE(IsOpen(P::MENU)) << "not dragging and no ad due";
    CloseAll();
    Click(retry);

    auto* bubble = Show<OutOfRotatePU>(P::OUT_OF_ROTATE);
    Seconds(0.4f);
    Click(bubble, "Content/BtnWatchAd");
    // The bubble stays open beneath the error, so the player returns to it once the error is
    // closed.
    EXPECT_EQ(Open(), (std::vector<P>{P::OUT_OF_ROTATE, P::AD_ERROR})) << "no ad policy: no video";
    CloseAll();

    auto* best = Show<NewbestPU>(P::NEW_BEST);
    // With no host to ask for a score, the text falls back to 0, and the popup offers its claim
    // button instead of the tutorial one.
    EXPECT_EQ(TextOf(best, "Content/TxtScore"), "0");
    EXPECT_TRUE(Active(best, "Content/BtnClaim")) << "no tutorial step waits";
    EXPECT_FALSE(Active(best, "Content/BtnTut"));
    CloseAll();

    std::vector<std::string> lost;
    // Keeps only warnings with the popups' own prefix, so log lines from other parts of the engine
    // cannot upset the exact comparison.
    for (const auto& [type, line] : log.Entries())
        if (type == E::LogType::Warning && line.starts_with("Popups: ")) lost.push_back(line);
    EXPECT_EQ(lost, (std::vector<std::string>{"Popups: no InGameState in the loaded scenes",
                                              "Popups: no UserDataManager in the loaded scenes"}));
    // The recorder still exists but is no longer connected. If any of its lists had an entry, some
    // popup or button would have kept the old host.
    EXPECT_TRUE(game.restarts.empty());
    EXPECT_TRUE(game.rewardedRequests.empty());
    EXPECT_TRUE(game.rotationsGranted.empty());
    EXPECT_TRUE(game.sounds.empty());
    EXPECT_EQ(game.outOfRotateLogged, 0);
}

}  // namespace
}  // namespace PopupTests
