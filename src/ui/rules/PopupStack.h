#pragma once
// Popup stacking and the back key: where a popup being shown goes among the open ones (by its
// drawing order; a later popup goes above open ones of the same order) and which child index
// it takes so it draws right beneath the one above it; which open popup the back key closes;
// which kinds the back key leaves alone by default.
#include <cstdint>
#include <span>

namespace Brackle::Quillory::Main {

// Popup kinds; 3, 6, 15 and 16 are reserved.
enum class PUType : std::int32_t {
    GAME_OVER = 0,
    PAUSE_MENU = 1,
    GUIDE_MENU = 2,
    TUTORIAL_COMPLETE = 4,
    NEW_VERSION = 5,
    NOTI_TOAST = 7,
    RATING_GAME = 8,
    CLAIM_ROTATE = 9,
    NEW_BEST = 10,
    AD_ERROR = 11,
    OUT_OF_ROTATE = 12,
    OUT_OF_SPACE = 13,
    LOADING_AD = 14,
    MENU = 17,
    STAR_BOX = 18,
};

const char* PUTypeName(PUType type);

// The back key does not close the loading cover, the out-of-space banner, the toast or the
// new-version notice; every other kind is closed by it unless its template says otherwise.
bool DefaultIsBackClose(PUType type);

// What the stacking rules need to know of one open popup.
struct PopupSlot {
    PUType id = PUType::GAME_OVER;
    int order = 0;
    bool isBackClose = true;
    int childIndex = 0;  // its current index among the popup container's children
};

struct StackPlacement {
    int listIndex = 0;       // where the popup goes in the open list (bottom 0)
    bool toTop = false;      // top of the list: make it the container's last child
    bool moveChild = false;  // not at the top: move it to `childIndex`
    int childIndex = 0;
};

// Placement of a popup of `order` whose object is at `currentChildIndex`, among `active`
// (bottom first). With nothing open it keeps its drawing position.
StackPlacement PlanShow(std::span<const PopupSlot> active, int order, int currentChildIndex);

// The open popup the back key closes: the highest with isBackClose; -1 when none may close.
int BackKeyTarget(std::span<const PopupSlot> active);

// The lowest open popup of a kind (ClosePopupByType); -1 when none is open.
int LowestOfType(std::span<const PopupSlot> active, PUType type);

}  // namespace Brackle::Quillory::Main
