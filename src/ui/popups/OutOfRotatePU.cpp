// The out-of-rotations bubble: pivoted towards the screen's middle so it stays on screen.
#include "ui/popups/OutOfRotatePU.h"


namespace Brackle::Quillory::Main {

using namespace Brackle::Engine;

// The pivot is the share of the panel's width left of the given point: with 0.3 on the left side,
// 70% of the bubble reaches right, towards the middle.
void OutOfRotatePU::Setup(Vector3 position, Side side) {
    if (!contentParent) return;
    RectTransform& tr = *contentParent->transform();
    switch (side) {
        case Side::Left: tr.pivot.x = xSideLeftPivot; break;
        case Side::Right: tr.pivot.x = xSideRightPivot; break;
        case Side::Middle: tr.pivot.x = 0.5f; break;
    }
    // Applied after the pivot, so the point is matched to this side's pivot.
    tr.SetPosition(position);
    if (imgArrow) {
        RectTransform& arrow = *imgArrow->transform();
        Vector3 p = arrow.LocalPosition();
        // Only x is zeroed; the arrow's own y and z are kept.
        p.x = 0;
        arrow.SetLocalPosition(p);
    }
}

void OutOfRotatePU::ShowPopup() {
    AnimPopupBase::ShowPopup();
    Host().LogOutOfRotateClick();
}

}  // namespace Brackle::Quillory::Main
