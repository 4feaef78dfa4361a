#pragma once
// The pause button of the game screen: opens the side menu (after a forced ad when one is due).
#include "platform/engine/Component.h"
#include "ui/popups/PopupHostHolder.h"

namespace Brackle::Quillory::Main {

class PauseButton : public Brackle::Engine::Component, public PopupHostHolder {
public:
    void Awake() override;
    void OnClickPause();
};

}  // namespace Brackle::Quillory::Main
