// Popup stacking by order, drawing position and the back key, on a model of the popup
// container's children.
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "ui/rules/PopupStack.h"

namespace Brackle::Quillory::Main {
namespace {

// The popup container (children in drawing order) and the open list, driven the way the popup
// manager drives them.
struct PopupScene {
    std::vector<PUType> children;  // every popup created so far, drawn in this order
    // Open popups from bottom to top, sorted by rising order. A popup that closes leaves this list
    // but stays in children.
    std::vector<PopupSlot> active;
    // This and the next list are indexed by the numeric value of PUType, so 32 has to be larger
    // than any kind a test uses.
    std::vector<int> orders = std::vector<int>(32, 0);
    std::vector<bool> backClose = std::vector<bool>(32, true);

    // For a kind that was never created the result is children.size(), which Show uses as its sign
    // to create it.
    int ChildIndex(PUType t) const {
        return static_cast<int>(std::find(children.begin(), children.end(), t) - children.begin());
    }
    // The popup has to be among the children already. The target index counts after the removal:
    // with four children, 3 is the top, and an entry that sat above the moved one is one lower by
    // then.
    void MoveChild(PUType t, int to) {
        children.erase(children.begin() + ChildIndex(t));
        children.insert(children.begin() + to, t);
    }
    void Show(PUType t) {
        for (const auto& a : active)
            if (a.id == t) return;  // already shown
        if (ChildIndex(t) == static_cast<int>(children.size())) children.push_back(t);  // created last
        // Moving one child shifts its siblings, so the indexes stored when the popups opened may
        // be stale. They are refreshed before PlanShow, which compares them with the new popup's
        // own index.
        for (auto& a : active) a.childIndex = ChildIndex(a.id);
        const int order = orders[static_cast<std::size_t>(t)];
        const StackPlacement p = PlanShow(active, order, ChildIndex(t));
        if (p.toTop) MoveChild(t, static_cast<int>(children.size()) - 1);
        else if (p.moveChild) MoveChild(t, p.childIndex);
        // The list index comes from the plan, but the child index is read again here, after the
        // move, so the slot records where the popup ended up.
        active.insert(active.begin() + p.listIndex,
                      PopupSlot{t, order, backClose[static_cast<std::size_t>(t)], ChildIndex(t)});
    }
    // The back key: returns the kind closed, or nothing.
    bool Back(PUType& closed) {
        // A result below 0 means no open popup may be closed this way. Then closed is left
        // untouched, so callers have to test the return value first.
        const int i = BackKeyTarget(active);
        if (i < 0) return false;
        closed = active[static_cast<std::size_t>(i)].id;
        active.erase(active.begin() + i);
        return true;
    }
    std::vector<PUType> ActiveIds() const {
        std::vector<PUType> v;
        for (const auto& a : active) v.push_back(a.id);
        return v;
    }
    // Open popups in the order they are drawn, bottom first.
    std::vector<PUType> DrawnOpen() const {
        // Built from children and not from active, so comparing it with ActiveIds checks that the
        // drawing order and the open list agree.
        std::vector<PUType> v;
        for (PUType c : children)
            if (std::any_of(active.begin(), active.end(), [c](const PopupSlot& a) { return a.id == c; }))
                v.push_back(c);
        return v;
    }
    void Order(PUType t, int order) { orders[static_cast<std::size_t>(t)] = order; }
};

TEST(PopupStack, LowerOrderOpenedLaterDrawsBeneath) {
    PopupScene s;
    s.Order(PUType::PAUSE_MENU, 10);
    s.Order(PUType::GUIDE_MENU, 5);
    s.Show(PUType::PAUSE_MENU);
    // The guide is created last, at child 1 above the pause menu at 0. Its order 5 is lower than
    // 10, so it takes child 0 and list index 0, and the back key still reaches the pause menu
    // first.
    s.Show(PUType::GUIDE_MENU);
    EXPECT_EQ(s.ActiveIds(), (std::vector<PUType>{PUType::GUIDE_MENU, PUType::PAUSE_MENU}));
    EXPECT_EQ(s.DrawnOpen(), s.ActiveIds());
    PUType closed{};
    ASSERT_TRUE(s.Back(closed));
    EXPECT_EQ(closed, PUType::PAUSE_MENU);
}

TEST(PopupStack, EqualOrderLaterOnTop) {
    PopupScene s;
    s.Order(PUType::MENU, 4);
    s.Order(PUType::STAR_BOX, 4);
    s.Show(PUType::STAR_BOX);
    // With equal orders the newcomer goes behind the entries already there, so the menu ends up
    // last in the list and on top.
    s.Show(PUType::MENU);
    EXPECT_EQ(s.ActiveIds(), (std::vector<PUType>{PUType::STAR_BOX, PUType::MENU}));
    EXPECT_EQ(s.DrawnOpen(), s.ActiveIds());
}

TEST(PopupStack, InsertedPopupDrawsDirectlyBeneathTheOneAboveIt) {
    PopupScene s;
    s.Order(PUType::GAME_OVER, 5);
    s.Order(PUType::NEW_BEST, 10);
    s.Order(PUType::RATING_GAME, 7);
    s.Order(PUType::NOTI_TOAST, 1);
    // Created bottom-up before, so the rating popup's object sits below both others.
    s.children = {PUType::RATING_GAME, PUType::NOTI_TOAST};
    s.Show(PUType::GAME_OVER);
    s.Show(PUType::NEW_BEST);
    // NEW_BEST is at child 3 and the rating popup at 0. Taking the rating popup out lowers
    // NEW_BEST to 2, so inserting at 2 puts it directly beneath.
    s.Show(PUType::RATING_GAME);  // from below its place: moves up to just under NEW_BEST
    EXPECT_EQ(s.ActiveIds(), (std::vector<PUType>{PUType::GAME_OVER, PUType::RATING_GAME, PUType::NEW_BEST}));
    EXPECT_EQ(s.DrawnOpen(), s.ActiveIds());
    s.Show(PUType::NOTI_TOAST);  // lowest order: to the bottom of the stack
    EXPECT_EQ(s.ActiveIds().front(), PUType::NOTI_TOAST);
    EXPECT_EQ(s.DrawnOpen(), s.ActiveIds());
}

TEST(PopupStack, PlanFromAboveAndFromBelow) {
    // N at child 4 is directly above the insertion point.
    const std::vector<PopupSlot> active{{PUType::MENU, 1, true, 1}, {PUType::STAR_BOX, 9, true, 4}};
    // Coming from above, the popup takes index 4 itself and pushes its upper neighbour to 5.
    const StackPlacement fromAbove = PlanShow(active, 5, 6);
    EXPECT_EQ(fromAbove.listIndex, 1);
    EXPECT_FALSE(fromAbove.toTop);
    EXPECT_EQ(fromAbove.childIndex, 4);
    EXPECT_TRUE(fromAbove.moveChild);
    // Coming from below, its own removal drops the neighbour from 4 to 3, so the target is 3.
    // Using 4 would place it over the neighbour. A popup already at 3 needs no move.
    const StackPlacement fromBelow = PlanShow(active, 5, 2);
    EXPECT_EQ(fromBelow.childIndex, 3);
    const StackPlacement inPlace = PlanShow(active, 5, 3);
    EXPECT_FALSE(inPlace.moveChild);
    // Order 9 equals the highest one open, which is enough to go to the top.
    EXPECT_TRUE(PlanShow(active, 9, 0).toTop);
    EXPECT_EQ(PlanShow(active, 0, 7).listIndex, 0);
}

TEST(PopupStack, ReopeningWithNothingOpenKeepsItsPosition) {
    // Without open popups there is nothing to be above or beneath, so the child stays where it is.
    const StackPlacement p = PlanShow({}, 3, 2);
    EXPECT_FALSE(p.toTop);
    EXPECT_FALSE(p.moveChild);
    EXPECT_EQ(p.listIndex, 0);
}

TEST(BackKey, SkipsPopupsItMayNotClose) {
    PopupScene s;
    s.Order(PUType::PAUSE_MENU, 1);
    s.Order(PUType::LOADING_AD, 20);
    s.backClose[static_cast<std::size_t>(PUType::LOADING_AD)] = false;
    PUType closed{};
    EXPECT_FALSE(s.Back(closed)) << "nothing open";
    s.Show(PUType::PAUSE_MENU);
    s.Show(PUType::LOADING_AD);
    // The search runs from the top down and passes over the cover, whose flag is false, instead of
    // stopping at it.
    ASSERT_TRUE(s.Back(closed));
    EXPECT_EQ(closed, PUType::PAUSE_MENU) << "the cover does not shield the popup below it";
    EXPECT_FALSE(s.Back(closed)) << "only the cover is left";
    EXPECT_EQ(s.ActiveIds(), (std::vector<PUType>{PUType::LOADING_AD}));
}

TEST(BackKey, KindsItLeavesAlone) {
    // PopupScene sets all its flags to true, so the defaults for the kinds are checked directly
    // here.
    const PUType notClosed[] = {PUType::LOADING_AD, PUType::OUT_OF_SPACE, PUType::NOTI_TOAST, PUType::NEW_VERSION};
    for (PUType t : notClosed) EXPECT_FALSE(DefaultIsBackClose(t)) << PUTypeName(t);
    const PUType closed[] = {PUType::GAME_OVER, PUType::PAUSE_MENU, PUType::CLAIM_ROTATE, PUType::OUT_OF_ROTATE,
                             PUType::STAR_BOX, PUType::NEW_BEST, PUType::MENU};
    for (PUType t : closed) EXPECT_TRUE(DefaultIsBackClose(t)) << PUTypeName(t);
}

TEST(ClosePopupByType, ClosesTheLowestOfTheKind) {
    const std::vector<PopupSlot> active{{PUType::MENU, 1, true, 0}, {PUType::LOADING_AD, 5, false, 1}};
    // The result is an index into the list of open popups, with -1 when none of that kind is open.
    EXPECT_EQ(LowestOfType(active, PUType::LOADING_AD), 1);
    EXPECT_EQ(LowestOfType(active, PUType::STAR_BOX), -1);
}

}  // namespace
}  // namespace Brackle::Quillory::Main
