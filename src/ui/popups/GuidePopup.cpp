// The guide's reveal: panel and root first, then each entry's tiles and text in turn, then the
// OK button; interactable once the button is in.
#include "ui/popups/GuidePopup.h"

#include "platform/engine/tween/TweenManager.h"
#include "platform/engine/tween/TweenShortcuts.h"

namespace Brackle::Quillory::Main {

using namespace Brackle::Engine;
using namespace Brackle::Engine::TweenShortcuts;

// Values count from 1 and the host's tile index from 0, so value 3 asks for TileIcon(2). An empty
// answer keeps the picture already set.
void TileTutUI::SetUpTile(int value) {
    if (value <= 0 || !imgIcon) return;
    std::string icon = Host().TileIcon(value - 1);
    if (!icon.empty()) imgIcon->SetSprite(std::move(icon));
}

void GuidePopup::ShowPopup() {
    isNowActive = true;
    auto& tm = TweenManager::Shared();
    // Drops whatever still runs under this popup's id: a close in mid-reveal leaves delayed tweens
    // that would otherwise play into the new one.
    tm.Kill(TweenId());
    if (!isGetTextColor && !txtObjs.empty() && txtObjs.front()) {
        isGetTextColor = true;
        textColor = txtObjs.front()->color;
    }

    // A group's position gives its tile value: group 0 shows value 1. This is redone on each
    // opening, so a theme changed in between is picked up.
    for (std::size_t g = 0; g < listGroups.size(); ++g)
        for (auto& tile : listGroups[g].tiles)
            if (tile) tile->SetUpTile(static_cast<int>(g) + 1);

    const Vector3 zero{0, 0, 0};
    // Tiles and texts are paired by index; a text beyond the last tile entry is neither hidden nor
    // revealed.
    for (std::size_t i = 0; i < tilesObjs.size(); ++i) {
        if (tilesObjs[i]) {
            tilesObjs[i]->alpha = 0;
            tilesObjs[i]->transform()->localScale = zero;
        }
        if (i < txtObjs.size() && txtObjs[i]) {
            Color c = textColor;
            c.a = 0;
            txtObjs[i]->color = c;
            txtObjs[i]->transform()->localScale = zero;
        }
    }
    if (btnOK) btnOK->transform()->localScale = zero;

    if (contentParent) {
        RectTransform& tr = *contentParent->transform();
        tr.localScale = zero;
        DOScale(tm, tr, 1.0f, durationAnim).SetEase(Ease::OutBack).SetId(TweenId());
    }
    // FadeInRoot is not used here because it would allow input after durationAnim, long before the
    // OK button is in.
    if (parentCanvasGroup) {
        SetRoot(0, true, false);
        DOFade(tm, *parentCanvasGroup, 1.0f, durationAnim).SetId(TweenId());
    }
    // With the default times the first tiles start at 0.3 + 0.5 = 0.8 and their text at 0.9; each
    // further entry comes 0.45 later. After two entries t is 1.7, so the button starts at 2.0 and
    // input opens at 2.35.
    float t = durationAnim + delayFromOpenPopup;
    for (std::size_t i = 0; i < tilesObjs.size(); ++i) {
        if (tilesObjs[i]) {
            CanvasGroup& g = *tilesObjs[i];
            DOFade(tm, g, 1.0f, scaleObjDuration).SetDelay(t).SetId(TweenId());
            DOScale(tm, *g.transform(), 1.0f, scaleObjDuration).SetEase(Ease::OutBack).SetDelay(t).SetId(TweenId());
        }
        if (i < txtObjs.size() && txtObjs[i]) {
            Text& txt = *txtObjs[i];
            // Fades to the authored alpha rather than to 1, so a translucent text stays
            // translucent.
            DOFade(tm, txt, textColor.a, scaleObjDuration).SetDelay(t + textDelay).SetId(TweenId());
            DOScale(tm, *txt.transform(), 1.0f, scaleObjDuration)
                .SetEase(Ease::OutBack)
                .SetDelay(t + textDelay)
                .SetId(TweenId());
        }
        t += scaleObjDuration + textDelay;
    }
    auto opened = [this] {
        SetCanInteract(true);
        FireOnShow();
    };
    if (btnOK)
        DOScale(tm, *btnOK->transform(), 1.0f, scaleObjDuration)
            .SetEase(Ease::OutBack)
            .SetDelay(t + btnDelay)
            .SetId(TweenId())
            .OnComplete(opened);
    else
        tm.DelayedCall(t + btnDelay + scaleObjDuration, opened).SetId(TweenId());
}

}  // namespace Brackle::Quillory::Main
