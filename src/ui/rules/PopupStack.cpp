// Popup stacking order, child index and back-key choice.
#include "ui/rules/PopupStack.h"

namespace Brackle::Quillory::Main {

// Without a default case, compilers that check enum switches can point out a kind added without a
// name. A reserved number cast to PUType, such as 3, matches no case and gets the empty string.
const char* PUTypeName(PUType type) {
    switch (type) {
        case PUType::GAME_OVER: return "GAME_OVER";
        case PUType::PAUSE_MENU: return "PAUSE_MENU";
        case PUType::GUIDE_MENU: return "GUIDE_MENU";
        case PUType::TUTORIAL_COMPLETE: return "TUTORIAL_COMPLETE";
        case PUType::NEW_VERSION: return "NEW_VERSION";
        case PUType::NOTI_TOAST: return "NOTI_TOAST";
        case PUType::RATING_GAME: return "RATING_GAME";
        case PUType::CLAIM_ROTATE: return "CLAIM_ROTATE";
        case PUType::NEW_BEST: return "NEW_BEST";
        case PUType::AD_ERROR: return "AD_ERROR";
        case PUType::OUT_OF_ROTATE: return "OUT_OF_ROTATE";
        case PUType::OUT_OF_SPACE: return "OUT_OF_SPACE";
        case PUType::LOADING_AD: return "LOADING_AD";
        case PUType::MENU: return "MENU";
        case PUType::STAR_BOX: return "STAR_BOX";
    }
    return "";
}

// A newly added kind falls into the default and can be closed by the back key until it is listed
// here.
bool DefaultIsBackClose(PUType type) {
    switch (type) {
        case PUType::LOADING_AD:
        case PUType::OUT_OF_SPACE:
        case PUType::NOTI_TOAST:
        case PUType::NEW_VERSION:
            return false;
        default:
            return true;
    }
}

// Scans from the top for the first popup whose order is not higher and goes right above it. With
// open orders 0, 5, 5, a popup of order 3 gets list index 1, while one of order 5 gets 3 and so
// goes to the top. This relies on `active` already being sorted by order.
StackPlacement PlanShow(std::span<const PopupSlot> active, int order, int currentChildIndex) {
    StackPlacement p;
    const int n = static_cast<int>(active.size());
    if (n == 0) {
        p.listIndex = 0;
        p.toTop = false;  // the only one shown: its drawing position does not matter
        p.childIndex = currentChildIndex;
        return p;
    }
    // Stays 0 when every open popup has a higher order, which puts the new one at the bottom.
    int insert = 0;
    for (int i = n - 1; i >= 0; --i) {
        if (active[static_cast<std::size_t>(i)].order <= order) {
            insert = i + 1;
            break;
        }
    }
    p.listIndex = insert;
    if (insert == n) {
        // childIndex keeps its default 0 here and means nothing; toTop alone tells the caller
        // where to draw.
        p.toTop = true;
        return p;
    }
    // Taking the popup out of its old place shifts later siblings down by one. If the popup above
    // sits at 4, one coming from 2 must go to 3, but one coming from 7 takes 4 and pushes the
    // other up.
    const int k = active[static_cast<std::size_t>(insert)].childIndex;
    p.childIndex = currentChildIndex < k ? k - 1 : k;
    p.moveChild = p.childIndex != currentChildIndex;
    return p;
}

// Popups that refuse the key are passed over, so a toast on top does not keep the menu beneath it
// from closing.
int BackKeyTarget(std::span<const PopupSlot> active) {
    for (int i = static_cast<int>(active.size()) - 1; i >= 0; --i)
        if (active[static_cast<std::size_t>(i)].isBackClose) return i;
    return -1;
}

int LowestOfType(std::span<const PopupSlot> active, PUType type) {
    for (std::size_t i = 0; i < active.size(); ++i)
        if (active[i].id == type) return static_cast<int>(i);
    return -1;
}

}  // namespace Brackle::Quillory::Main
