#pragma once
// "How to play": one entry per tile kind, each with pictures of the current theme's tiles,
// revealed one after another.
#include <vector>

#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Image.h"
#include "platform/engine/Text.h"
#include "ui/popups/AnimPopupBase.h"
#include "ui/popups/PopupHostHolder.h"

namespace Brackle::Quillory::Main {

// One tile picture of the guide.
class TileTutUI : public Brackle::Engine::Component, public PopupHostHolder {
public:
    Brackle::Engine::ObjectRef<Brackle::Engine::Image> imgIcon;

    // value > 0: the current theme's picture of tile value `value`; otherwise unchanged.
    void SetUpTile(int value);
};

struct ListTileTut {
    std::vector<Brackle::Engine::ObjectRef<TileTutUI>> tiles;
};

class GuidePopup : public AnimPopupBase {
public:
    std::vector<ListTileTut> listGroups;
    std::vector<Brackle::Engine::ObjectRef<Brackle::Engine::CanvasGroup>> tilesObjs;
    std::vector<Brackle::Engine::ObjectRef<Brackle::Engine::Text>> txtObjs;
    Brackle::Engine::ObjectRef<Brackle::Engine::GameObject> btnOK;
    float delayFromOpenPopup = 0.5f;
    float scaleObjDuration = 0.35f;
    float textDelay = 0.1f;
    float btnDelay = 0.3f;

    void ShowPopup() override;

private:
    // The texts' authored colour, taken at the first opening: a later opening may find the
    // texts half faded by a close during the reveal.
    Brackle::Engine::Color textColor{1, 1, 1, 1};
    bool isGetTextColor = false;
};

}  // namespace Brackle::Quillory::Main
